// SPDX-License-Identifier: MIT
#pragma once
// The questions the layout commands ask: which file to open, where to save, and whether to save
// the changes before the window closes. The window tests answer them from a script.
#include <QFileDialog>
#include <QString>

class QWidget;

namespace fieldlab::app {

class LayoutDialogs {
 public:
  enum class SaveChanges { Save, Discard, Cancel };

  virtual ~LayoutDialogs() = default;
  // An existing file to open, or an empty text when the user cancels.
  virtual QString OpenFileName(QWidget* parent, const QString& folder) = 0;
  // A file to save into, starting from `suggested`; an empty text when the user cancels.
  virtual QString SaveFileName(QWidget* parent, const QString& suggested) = 0;
  // The window closes with unsaved changes of the layout in `file_name`.
  virtual SaveChanges AskSaveChanges(QWidget* parent, const QString& file_name) = 0;
};

// The toolkit's file dialog (its own widgets, never the desktop's, which keep lists of recent
// files) and a Yes/No/Cancel question.
class QtLayoutDialogs : public LayoutDialogs {
 public:
  QtLayoutDialogs();
  QString OpenFileName(QWidget* parent, const QString& folder) override;
  QString SaveFileName(QWidget* parent, const QString& suggested) override;
  SaveChanges AskSaveChanges(QWidget* parent, const QString& file_name) override;
};

// The file filter of layout files.
QString LayoutFileFilter();

// The toolkit's file dialog with its question whether to replace a file asked as plain text, as
// every box of the program is: a file's name may look like markup.
class FileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  void accept() override;
};

}  // namespace fieldlab::app
