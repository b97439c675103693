// SPDX-License-Identifier: MIT
// The main window's layout files and undo.
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSaveFile>
#include <QToolButton>
#include <QUndoStack>
#include <exception>
#include <string_view>
#include <variant>

#include "app/grid_history.h"
#include "app/layout_dialogs.h"
#include "app/layout_files.h"
#include "app/main_window.h"
#include "app/texts.h"
#include "app/window_commands.h"
#include "layout/layout_file.h"

namespace fieldlab::app {

namespace {

std::string Utf8(const QString& text) {
  return text.toStdString();
}

QString Quoted(const QString& path) {
  return Text("«") + QFileInfo(path).fileName() + Text("»");
}

}  // namespace

void Tfrm::SetUpLayoutCommands() {
  plain_title_ = windowTitle();
  history_ = std::make_unique<GridHistory>(
      state_.FixedPotential, [this] { return Utf8(fa1->text()); },
      [this](const GridSide& side) { RestoreFromHistory(side); });

  WindowCommands::Targets targets;
  targets.open = [this] { OpenLayout(); };
  targets.save = [this] { SaveLayout(); };
  targets.save_as = [this] { SaveLayoutAs(); };
  targets.export_picture = [this] { ExportPicture(); };
  targets.copy_picture = [this] { CopyPicture(); };
  targets.print_picture = [this] { PrintPicture(); };
  targets.history = &history_->Stack();
  targets.history_undoes_text = [this](const QLineEdit* edit) {
    return edit == fa1 && history_->UndoesFa1Text(Utf8(fa1->text()));
  };
  commands_ = std::make_unique<WindowCommands>(*this, std::move(targets));

  // The history's stack is the context of these connections: they end with it, before the
  // window tears down its controls (which still signals, a focus leaving an edit box).
  QUndoStack* const context = &history_->Stack();
  // Connected after fa1Change, so that a reset by fa1 starts from the text before the change.
  connect(fa1, &QLineEdit::textChanged, context,
          [this] { history_->Fa1Changed(Utf8(fa1->text())); });
  auto end_typing = [this] { history_->EndFa1Typing(); };
  connect(fa1, &QLineEdit::editingFinished, context, end_typing);
  connect(q1, &QToolButton::clicked, context, end_typing);

  // Whatever a layout file holds may have changed.
  auto refresh = [this] { UpdateTitle(); };
  for (QLineEdit* edit : {fa1, e1, ed}) connect(edit, &QLineEdit::textChanged, context, refresh);
  for (QCheckBox* box : {cct, cc, cc1, ccm, ccs, ccn}) {
    connect(box, &QCheckBox::toggled, context, refresh);
    connect(box, &QCheckBox::clicked, context, end_typing);
  }
  connect(rb1, &QRadioButton::toggled, context, refresh);
  connect(rb1, &QRadioButton::toggled, context, end_typing);
  connect(Button4, &QToolButton::clicked, context, refresh);
  connect(context, &QUndoStack::indexChanged, context, refresh);
}

QUndoStack& Tfrm::History() {
  return history_->Stack();
}

LayoutDialogs& Tfrm::FileQuestions() {
  if (!layout_dialogs_) {
    own_layout_dialogs_ = std::make_unique<QtLayoutDialogs>();
    layout_dialogs_ = own_layout_dialogs_.get();
  }
  return *layout_dialogs_;
}

layout::Layout Tfrm::CurrentLayout() const {
  return layout::Layout{GatherControls(), colours_, state_.FixedPotential};
}

void Tfrm::PutLayout(const layout::Layout& layout) {
  history_->Quietly([&] {
    ShowControls(layout.controls);
    colours_ = layout.colours;
    state_.FixedPotential = layout.fixed;
  });
}

void Tfrm::RestoreFromHistory(const GridSide& side) {
  if (side.whole) {
    PutLayout(*side.whole);
  } else {
    if (side.fa1) fa1->setText(QString::fromStdString(*side.fa1));
    state_.FixedPotential = side.fixed;
  }
  InputChanged();
  q1Click();
}

bool Tfrm::OpenLayout() {
  if (!KeepChangesBeforeLeaving()) return false;
  const QString folder =
      layout_file_.isEmpty() ? QDir::currentPath() : QFileInfo(layout_file_).absolutePath();
  const QString path = FileQuestions().OpenFileName(this, folder);
  if (path.isEmpty()) return false;
  const std::optional<layout::Layout> opened = ReadLayoutFile(path);
  if (!opened) return false;

  const layout::Layout before = CurrentLayout();
  PutLayout(*opened);
  // As the controls hold it, which is what a save writes again.
  const layout::Layout now = CurrentLayout();
  history_->RecordOpen(before, now);
  layout_file_ = QFileInfo(path).absoluteFilePath();
  saved_layout_ = now;
  UpdateTitle();
  InputChanged();
  q1Click();
  return true;
}

std::optional<layout::Layout> Tfrm::ReadLayoutFile(const QString& path) {
  std::variant<layout::Layout, QString> read = app::ReadLayoutFile(path);
  if (const QString* why = std::get_if<QString>(&read)) {
    dialogs_->ShowError(Utf8(*why));
    return std::nullopt;
  }
  return std::get<layout::Layout>(std::move(read));
}

bool Tfrm::SaveLayout() {
  if (layout_file_.isEmpty()) return SaveLayoutAs();
  return WriteLayoutFile(layout_file_);
}

bool Tfrm::SaveLayoutAs() {
  const QString suggested =
      layout_file_.isEmpty() ? QDir::current().filePath(Text("схема.fieldlab")) : layout_file_;
  const QString path = FileQuestions().SaveFileName(this, suggested);
  if (path.isEmpty()) return false;
  return WriteLayoutFile(path);
}

bool Tfrm::WriteLayoutFile(const QString& path) {
  auto refuse = [&](const QString& why, const QString& detail) {
    QString text = Text("Схема не сохранена в ") + Quoted(path) + Text(": ") + why;
    // A write cut short by a full disk leaves no cause of its own.
    if (!detail.isEmpty() && detail != QStringLiteral("Unknown error")) {
      text += Text(" (") + detail + Text(")");
    }
    dialogs_->ShowError(Utf8(text + Text("; прежний файл не изменён")));
    return false;
  };
  const layout::Layout now = CurrentLayout();
  std::string text;
  try {
    text = layout::WriteLayout(now);
  } catch (const std::exception& error) {
    return refuse(QString::fromUtf8(error.what()), {});
  }
  // A new file renamed over the old one: a failed save leaves the old file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    return refuse(Text("файл не создаётся: папки нет, она только для чтения или файл защищён "
                       "от записи"),
                  file.errorString());
  }
  const qint64 size = static_cast<qint64>(text.size());
  // The flush is asked for by itself: commit would rename a file whose last write failed
  // (a full disk) over the old one.
  if (file.write(text.data(), size) != size || !file.flush() || !file.commit()) {
    if (file.error() == QFileDevice::RenameError) {
      return refuse(Text("прежний файл не удалось заменить новым"), file.errorString());
    }
    return refuse(Text("запись не удалась: нет места на диске или сбой носителя"),
                  file.errorString());
  }
  layout_file_ = QFileInfo(path).absoluteFilePath();
  saved_layout_ = now;
  UpdateTitle();
  return true;
}

bool Tfrm::LayoutModified() const {
  return saved_layout_ && !layout::SameLayout(CurrentLayout(), *saved_layout_);
}

bool Tfrm::KeepChangesBeforeLeaving() {
  if (!LayoutModified()) return true;
  switch (FileQuestions().AskSaveChanges(this, layout_file_)) {
    case LayoutDialogs::SaveChanges::Save:
      return SaveLayout();
    case LayoutDialogs::SaveChanges::Discard:
      return true;
    case LayoutDialogs::SaveChanges::Cancel:
      return false;
  }
  return false;
}

void Tfrm::UpdateTitle() {
  // Until a file is opened or saved the title stays as it always was.
  if (layout_file_.isEmpty()) return;
  // The top-level window: on a scaled screen the window may sit in a scrolling frame.
  for (QWidget* titled : {static_cast<QWidget*>(this), window()}) {
    titled->setWindowTitle(QFileInfo(layout_file_).fileName() + Text("[*] — ") + plain_title_);
    titled->setWindowModified(LayoutModified());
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
