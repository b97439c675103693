// SPDX-License-Identifier: MIT
#include "files/print_dialogs.h"

#include <QChildEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace fieldlab::app {

namespace {

constexpr const char* kTaken = "fieldlab_taken";

// What the dialog's own check does, less the opening of the file. The texts are the toolkit's,
// so that its translation says them.
void CheckAndAccept(QPrintDialog* dialog, QLineEdit* name) {
  if (!name->isEnabled()) {
    // A printer: the toolkit's own checks, which touch no file then.
    if (!QMetaObject::invokeMethod(dialog, "_q_checkFields")) dialog->accept();
    return;
  }
  const QString typed = name->text();
  if (typed.isEmpty()) {
    QMessageBox::warning(
        dialog, dialog->windowTitle(),
        QPrintDialog::tr("File %1 is not writable.\nPlease choose a different file name.")
            .arg(typed));
    return;
  }
  const QString path = QDir::toNativeSeparators(QDir::current().absoluteFilePath(typed));
  name->setText(path);  // the dialog would take a relative name in the home folder
  const QFileInfo info(path);
  if (info.isDir()) {
    QMessageBox::warning(
        dialog, dialog->windowTitle(),
        QPrintDialog::tr("%1 is a directory.\nPlease choose a different file name.").arg(path));
    return;
  }
  // A FIFO or a device takes the page as a stream: nothing there is replaced.
  if (info.isFile() &&
      QMessageBox::question(
          dialog, dialog->windowTitle(),
          QPrintDialog::tr("%1 already exists.\nDo you want to overwrite it?").arg(path),
          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
    return;
  }
  dialog->accept();
}

class PrintDialogWatch : public QObject {
 public:
  PrintDialogWatch(QPrintPreviewDialog& preview, QString proposal,
                   std::function<void(QPrintDialog&)> extend)
      : QObject(&preview), proposal_(std::move(proposal)), extend_(std::move(extend)) {
    preview.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded) {
      // Still being made: what it is shows when it is shown.
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType()) child->installEventFilter(this);
    } else if (event->type() == QEvent::Show && watched != parent()) {
      if (auto* dialog = qobject_cast<QPrintDialog*>(watched)) {
        Take(dialog);
      } else {
        watched->removeEventFilter(this);
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Take(QPrintDialog* dialog) {
    if (dialog->property(kTaken).toBool()) return;
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!name || !buttons) return;
    dialog->setProperty(kTaken, true);
    if (dialog->printer() && dialog->printer()->outputFileName().isEmpty()) {
      name->setText(QDir::toNativeSeparators(proposal_));
    }
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog,
                     [dialog, name] { CheckAndAccept(dialog, name); });
    if (extend_) extend_(*dialog);
  }

  QString proposal_;
  std::function<void(QPrintDialog&)> extend_;
};

}  // namespace

void WatchPrintDialogs(QPrintPreviewDialog& preview, const QString& proposal,
                       std::function<void(QPrintDialog&)> extend) {
  new PrintDialogWatch(preview, proposal, std::move(extend));
}

}  // namespace fieldlab::app
