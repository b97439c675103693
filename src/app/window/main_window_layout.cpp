// SPDX-License-Identifier: MIT
// The main window's layout files and undo.
#include <QByteArray>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <exception>
#include <string_view>
#include <variant>

#include "files/layout_files.h"
#include "toolkit/texts.h"
#include "window/layout_dialogs.h"
#include "window/main_window.h"
#include "window/window_commands.h"

namespace fieldlab::app {

namespace {

// Runs the layout file commands of the main window: open, save, save as, and the question about
// unsaved changes. The session holds the layout, its name and its modified state; the methods here
// ask for paths, pass UTF-8 text to the session and return false when the user cancels or a step
// fails. That result matters, because opening another layout and closing the window both go ahead
// only once KeepChangesBeforeLeaving() returns true. SetUpLayoutCommands() has to run before the
// first title update, which builds on the plain title kept there.
std::string Utf8(const QString& text) {
  return text.toStdString();
}

}  // namespace

void Tfrm::SetUpLayoutCommands() {
  // Taken before UpdateTitle() puts a file name in front; read later, it would carry that name
  // into each new title.
  plain_title_ = windowTitle();

  WindowCommands::Targets targets;
  targets.open = [this] { OpenLayout(); };
  targets.save = [this] { SaveLayout(); };
  targets.save_as = [this] { SaveLayoutAs(); };
  targets.export_picture = [this] { ExportPicture(); };
  targets.copy_picture = [this] { CopyPicture(); };
  targets.print_picture = [this] { PrintPicture(); };
  targets.measurements = [this] { ShowMeasurementsWindow(); };
  targets.task = [this] { ShowTaskBox(); };
  targets.has_task = [this] { return !session_.TaskText().empty(); };
  targets.undo = [this] { session_.Undo(); };
  targets.redo = [this] { session_.Redo(); };
  targets.can_undo = [this] { return session_.CanUndo(); };
  targets.can_redo = [this] { return session_.CanRedo(); };
  targets.history_undoes_text = [this](const QLineEdit* edit) {
    return edit == fa1 && session_.UndoPutsBackBusText(Utf8(fa1->text()));
  };
  commands_ = std::make_unique<WindowCommands>(*this, std::move(targets));
}

void Tfrm::Refresh() {
  UpdateTitle();
  // Refresh() may come before SetUpLayoutCommands(), while there are no commands yet.
  if (commands_) commands_->UpdateEnabled();
}

LayoutDialogs& Tfrm::FileQuestions() {
  // A set of dialogs already in place is used as it is and not owned here; otherwise the Qt ones
  // are made on first use and kept for later calls.
  if (!layout_dialogs_) {
    own_layout_dialogs_ = std::make_unique<QtLayoutDialogs>();
    layout_dialogs_ = own_layout_dialogs_.get();
  }
  return *layout_dialogs_;
}

bool Tfrm::OpenLayout() {
  // Asked before the file dialog, so Cancel leaves the current layout untouched. OpenLayoutFile()
  // itself does not ask.
  if (!KeepChangesBeforeLeaving()) return false;
  const QString folder =
      LayoutFile().isEmpty() ? QDir::currentPath() : QFileInfo(LayoutFile()).absolutePath();
  const QString path = FileQuestions().OpenFileName(this, folder);
  if (path.isEmpty()) return false;
  return OpenLayoutFile(path);
}

bool Tfrm::OpenLayoutFile(const QString& path) {
  std::variant<QByteArray, QString> read = ReadLayoutBytes(path);
  if (const QString* why = std::get_if<QString>(&read)) {
    dialogs_->ShowError(Utf8(*why));
    return false;
  }
  // The string_view passed on below borrows these bytes, so the variant must outlive the call.
  const QByteArray& bytes = std::get<QByteArray>(read);
  if (!session_.OpenLayout(Utf8(QFileInfo(path).absoluteFilePath()),
                           std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
    return false;
  }
  q1Click();
  return true;
}

bool Tfrm::SaveLayout() {
  if (LayoutFile().isEmpty()) return SaveLayoutAs();
  return session_.SaveLayout(session_.LayoutName());
}

bool Tfrm::SaveLayoutAs() {
  const QString suggested =
      LayoutFile().isEmpty() ? QDir::current().filePath(Text("схема.fieldlab")) : LayoutFile();
  const QString path = FileQuestions().SaveFileName(this, suggested);
  if (path.isEmpty()) return false;
  return session_.SaveLayout(Utf8(QFileInfo(path).absoluteFilePath()));
}

bool Tfrm::KeepChangesBeforeLeaving() {
  if (!session_.LayoutModified()) return true;
  switch (FileQuestions().AskSaveChanges(this, LayoutFile())) {
    case LayoutDialogs::SaveChanges::Save:
      return SaveLayout();
    case LayoutDialogs::SaveChanges::Discard:
      return true;
    case LayoutDialogs::SaveChanges::Cancel:
      return false;
  }
  // Reached only by a value outside the enumeration; it counts as Cancel, so nothing is lost.
  return false;
}

void Tfrm::UpdateTitle() {
  // Until a file is opened or saved the title stays as it always was.
  if (LayoutFile().isEmpty()) return;
  // The top-level window: on a scaled screen the window may sit in a scrolling frame.
  for (QWidget* titled : {static_cast<QWidget*>(this), window()}) {
    // Qt shows its modified mark in place of "[*]", so the title needs the placeholder for
    // setWindowModified() to have a visible effect.
    titled->setWindowTitle(QFileInfo(LayoutFile()).fileName() + Text("[*] — ") + plain_title_);
    titled->setWindowModified(session_.LayoutModified());
  }
}

void Tfrm::closeEvent(QCloseEvent* event) {
  if (KeepChangesBeforeLeaving()) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace fieldlab::app
