// SPDX-License-Identifier: MIT
#pragma once
// The command panel right of the upper arm of the cross (open, save, save as, the teacher's task;
// undo, redo, the table of measurements; export, copy and print the picture) and every shortcut
// of those commands. The shortcuts work
// wherever the focus is, in an edit box too: only undo, redo and copy act on the box's own text
// first, when it has something to undo, redo or copy.
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>

class QAction;
class QFrame;
class QLineEdit;
class QWidget;

namespace fieldlab::app {

class WindowCommands : public QObject {
 public:
  struct Targets {
    std::function<void()> open, save, save_as;
    std::function<void()> export_picture, copy_picture, print_picture;
    // The window of measurements; the box of the teacher's task, when the layout has one.
    std::function<void()> measurements, task;
    std::function<bool()> has_task;
    // The session's history of grid changes.
    std::function<void()> undo, redo;
    std::function<bool()> can_undo, can_redo;
    // Whether the history's next undo also puts back this box's text (the reset that typing in
    // fa1 made): the box then leaves its own undo to it.
    std::function<bool(const QLineEdit*)> history_undoes_text;
  };

  // Places the buttons on `window` and takes its edit boxes' shortcut keys for the commands.
  WindowCommands(QWidget& window, Targets targets);

  // Undo: the focused edit box's own text first, else the grid's history. Redo likewise.
  void Undo();
  void Redo();
  // True while an edit box's own undo or redo changes its text.
  bool BoxUndoing() const { return box_undoing_; }
  // The selected text of an edit box, else the picture.
  void Copy();
  // A press on the board ends the selections in the edit boxes: what is copied next is the
  // picture, until a text is selected again.
  void BoardPressed();
  // Undo, redo and the task look usable only when they would do something; called whenever the
  // history or the layout may have changed.
  void UpdateEnabled();

  // The top left corner of the panel of buttons, in client pixels.
  static constexpr int kLeft = 484;
  static constexpr int kTop = 94;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The button is named name + "Button", its action name + "Action".
  QAction* AddCommand(const char* name, const QIcon& icon, const char* tip,
                      const QList<QKeySequence>& keys, int row, int column,
                      const std::function<void()>& run);
  QLineEdit* FocusedEdit() const;

  QWidget& window_;
  QFrame* panel_ = nullptr;  // the window's child, holding the buttons
  Targets targets_;
  QList<QLineEdit*> edits_;
  QList<QKeySequence> keys_;  // every shortcut of the commands
  bool box_undoing_ = false;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QAction* task_ = nullptr;
};

}  // namespace fieldlab::app
