// SPDX-License-Identifier: MIT
#include "app/layout_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "app/application_setup.h"
#include "app/texts.h"
#include "platform/dialogs.h"

namespace fieldlab::app {

// Asks the user, through modal Qt dialogs, which layout file to open or save and whether to keep
// unsaved changes. Both file dialogs share one name filter and give back an empty string when
// dismissed. The answers are only returned: no layout is read or written here.
QString LayoutFileFilter() {
  return Text("Схемы fieldlab (*.fieldlab)");
}

QtLayoutDialogs::QtLayoutDialogs() {
  // A file dialog saves its history and last folder when it is destroyed, whatever it is asked;
  // made sure of here too, for a window made without the start-up of main().
  KeepToolkitStoresAway();
}

QString QtLayoutDialogs::OpenFileName(QWidget* parent, const QString& folder) {
  QFileDialog dialog(parent, Text("Открыть схему"), folder, LayoutFileFilter());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted) return {};
  // value(0) yields an empty string for an empty list, where indexing would be out of range.
  return dialog.selectedFiles().value(0);
}

QString QtLayoutDialogs::SaveFileName(QWidget* parent, const QString& suggested) {
  QFileDialog dialog(parent, Text("Сохранить схему"), QFileInfo(suggested).absolutePath(),
                     LayoutFileFilter());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Added only to a name typed without a suffix: "plate" comes back as "plate.fieldlab".
  dialog.setDefaultSuffix(QStringLiteral("fieldlab"));
  // The folder went to the constructor, so "/a/b.fieldlab" opens /a with "b.fieldlab" filled in.
  dialog.selectFile(QFileInfo(suggested).fileName());
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

LayoutDialogs::SaveChanges QtLayoutDialogs::AskSaveChanges(QWidget* parent,
                                                           const QString& file_name) {
  const QString question =
      Text("Схема «%1» изменена. Сохранить изменения?").arg(QFileInfo(file_name).fileName());
  switch (QMessageBox::question(parent, Text(platform::kApplicationTitle), question,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                QMessageBox::Yes)) {
    case QMessageBox::Yes:
      return SaveChanges::Save;
    case QMessageBox::No:
      return SaveChanges::Discard;
    // Esc or closing the box also lands here, so dismissing the question never discards changes.
    default:
      return SaveChanges::Cancel;
  }
}

}  // namespace fieldlab::app
