// SPDX-License-Identifier: MIT
#include "window/layout_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "platform/dialogs.h"
#include "toolkit/application_setup.h"
#include "toolkit/texts.h"

namespace fieldlab::app {

// Asks the questions of the layout commands with Qt's own widgets. Opening and saving each run a
// modal FileDialog from the stack and hand back the chosen path, or an empty string on cancel.
// FileDialog puts its overwrite question before the base class accepts, and AskSaveChanges turns a
// message box's answer into a SaveChanges value.
QString LayoutFileFilter() {
  return Text("Схемы fieldlab (*.fieldlab)");
}

// Answering No returns without reaching the base class, so the dialog stays open for another name.
// A folder, a new name or a dialog for opening skips the question.
void FileDialog::accept() {
  const QString chosen = selectedFiles().value(0);
  const QFileInfo info(chosen);
  if (acceptMode() == AcceptSave && !chosen.isEmpty() && info.exists() && !info.isDir() &&
      !testOption(DontConfirmOverwrite)) {
    // The toolkit's own words, translated as its dialog has them.
    QMessageBox question(
        QMessageBox::Warning, windowTitle(),
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(info.fileName()),
        QMessageBox::Yes | QMessageBox::No, this);
    question.setTextFormat(Qt::PlainText);
    question.setDefaultButton(QMessageBox::No);
    if (question.exec() != QMessageBox::Yes) return;
    // Without this the base class would ask about the same file a second time.
    setOption(DontConfirmOverwrite);
  }
  QFileDialog::accept();
}

QtLayoutDialogs::QtLayoutDialogs() {
  // A file dialog saves its history and last folder when it is destroyed, whatever it is asked;
  // made sure of here too, for a window made without the start-up of main().
  KeepToolkitStoresAway();
}

QString QtLayoutDialogs::OpenFileName(QWidget* parent, const QString& folder) {
  FileDialog dialog(parent, Text("Открыть схему"), folder, LayoutFileFilter());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

QString QtLayoutDialogs::SaveFileName(QWidget* parent, const QString& suggested) {
  // The suggestion is split: /a/b.fieldlab opens the dialog in /a, and selectFile below puts
  // b.fieldlab in the name box.
  FileDialog dialog(parent, Text("Сохранить схему"), QFileInfo(suggested).absolutePath(),
                    LayoutFileFilter());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // A name typed without a suffix gets this one: lab1 becomes lab1.fieldlab.
  dialog.setDefaultSuffix(QStringLiteral("fieldlab"));
  dialog.selectFile(QFileInfo(suggested).fileName());
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

LayoutDialogs::SaveChanges QtLayoutDialogs::AskSaveChanges(QWidget* parent,
                                                           const QString& file_name) {
  QMessageBox question(
      QMessageBox::Question, Text(platform::kApplicationTitle),
      Text("Схема «%1» изменена. Сохранить изменения?").arg(QFileInfo(file_name).fileName()),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
  // A file's name may look like markup.
  question.setTextFormat(Qt::PlainText);
  question.setDefaultButton(QMessageBox::Yes);
  switch (question.exec()) {
    case QMessageBox::Yes:
      return SaveChanges::Save;
    case QMessageBox::No:
      return SaveChanges::Discard;
    // Esc and the box's close button end up here too, as Cancel.
    default:
      return SaveChanges::Cancel;
  }
}

}  // namespace fieldlab::app
