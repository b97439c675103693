#include "app/layout_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include "platform/dialogs.h"

namespace fieldlab::app {

namespace {

// A path below a file that is no folder: no settings file can be made there, not even by root.
constexpr const char* kNowhere = "/dev/null";

QString Text(const char* utf8) {
  return QString::fromUtf8(utf8);
}

}  // namespace

QString LayoutFileFilter() {
  return Text("Схемы fieldlab (*.fieldlab)");
}

void KeepToolkitStoresAway() {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kNowhere));
}

QtLayoutDialogs::QtLayoutDialogs() {
  KeepToolkitStoresAway();
}

QString QtLayoutDialogs::OpenFileName(QWidget* parent, const QString& folder) {
  QFileDialog dialog(parent, Text("Открыть схему"), folder, LayoutFileFilter());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

QString QtLayoutDialogs::SaveFileName(QWidget* parent, const QString& suggested) {
  QFileDialog dialog(parent, Text("Сохранить схему"), QFileInfo(suggested).absolutePath(),
                     LayoutFileFilter());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("fieldlab"));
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
    default:
      return SaveChanges::Cancel;
  }
}

}  // namespace fieldlab::app
