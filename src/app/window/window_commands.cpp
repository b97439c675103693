// SPDX-License-Identifier: MIT
#include "window/window_commands.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolButton>

#include "window/command_icons.h"

namespace fieldlab::app {

namespace {

// Each command becomes one QAction that its shortcuts and its panel button share, so both routes
// run the same function and grey out together. Undo, redo and copy pass through this class, which
// looks at the edit boxes before it turns to the targets; the other commands go straight to their
// target. The list of boxes is taken once, in the constructor, and focus changes, text changes and
// outside calls lead to UpdateEnabled.
constexpr int kButtonSide = 26;
constexpr int kButtonStep = 28;  // from one button to the next, both ways
constexpr int kPanelMargin = 3;
// The last button adds its side instead of a step, so no gap trails it: 6 + 84 + 26 = 116 wide,
// and below 6 + 56 + 26 = 88 high.
constexpr int kPanelWidth = 2 * kPanelMargin + 3 * kButtonStep + kButtonSide;   // four buttons
constexpr int kPanelHeight = 2 * kPanelMargin + 2 * kButtonStep + kButtonSide;  // three

}  // namespace

WindowCommands::WindowCommands(QWidget& window, Targets targets)
    : window_(window), targets_(std::move(targets)) {
  // An opaque panel: the buttons' hover changes repaint it alone, not the board under it.
  panel_ = new QFrame(&window);
  panel_->setObjectName(QStringLiteral("CommandColumn"));
  panel_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  panel_->setAutoFillBackground(true);
  panel_->setGeometry(kLeft, kTop, kPanelWidth, kPanelHeight);
  panel_->show();
  // The window's edit boxes must exist by now: one added later or nested deeper is not found, so
  // it gets no event filter and no turn at undo, redo or copy.
  edits_ = window.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  for (QLineEdit* edit : edits_) edit->installEventFilter(this);

  const QKeySequence ctrl_shift_z(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
  AddCommand("OpenLayout", OpenLayoutIcon(), "Открыть схему из файла (Ctrl+O)",
             {QKeySequence(Qt::CTRL | Qt::Key_O)}, 0, 0, targets_.open);
  AddCommand("SaveLayout", SaveLayoutIcon(), "Сохранить схему (Ctrl+S)",
             {QKeySequence(Qt::CTRL | Qt::Key_S)}, 0, 1, targets_.save);
  AddCommand("SaveLayoutAs", SaveLayoutAsIcon(), "Сохранить схему в другой файл (Ctrl+Shift+S)",
             {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, 0, 2, targets_.save_as);
  undo_ = AddCommand("Undo", UndoIcon(), "Отменить (Ctrl+Z)", {QKeySequence(Qt::CTRL | Qt::Key_Z)},
                     1, 0, [this] { Undo(); });
  redo_ = AddCommand("Redo", RedoIcon(), "Вернуть отменённое (Ctrl+Shift+Z, Ctrl+Y)",
                     {ctrl_shift_z, QKeySequence(Qt::CTRL | Qt::Key_Y)}, 1, 1, [this] { Redo(); });
  AddCommand("Measurements", MeasurementsIcon(),
             "Таблица измерений: измеренные потенциалы рядом с расчётными (Ctrl+M)",
             {QKeySequence(Qt::CTRL | Qt::Key_M)}, 1, 2, targets_.measurements);
  task_ = AddCommand("Task", TaskIcon(), "Задание преподавателя к этой схеме (Ctrl+I)",
                     {QKeySequence(Qt::CTRL | Qt::Key_I)}, 0, 3, targets_.task);
  AddCommand("ExportPicture", ExportPictureIcon(), "Сохранить картинку в файл PNG или SVG (Ctrl+E)",
             {QKeySequence(Qt::CTRL | Qt::Key_E)}, 2, 0, targets_.export_picture);
  AddCommand("CopyPicture", CopyPictureIcon(), "Копировать картинку в буфер обмена (Ctrl+C)",
             {QKeySequence(Qt::CTRL | Qt::Key_C)}, 2, 1, [this] { Copy(); });
  AddCommand("PrintPicture", PrintPictureIcon(), "Печатать лист отчёта (Ctrl+P)",
             {QKeySequence(Qt::CTRL | Qt::Key_P)}, 2, 2, targets_.print_picture);

  // The boxes' own undo counts too.
  connect(qApp, &QApplication::focusChanged, this, [this] { UpdateEnabled(); });
  for (QLineEdit* edit : edits_) {
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdateEnabled(); });
  }
  // Must follow the AddCommand calls, since it uses undo_, redo_ and task_ without a null check.
  UpdateEnabled();
}

QAction* WindowCommands::AddCommand(const char* name, const QIcon& icon, const char* tip,
                                    const QList<QKeySequence>& keys, int row, int column,
                                    const std::function<void()>& run) {
  auto* action = new QAction(icon, QString::fromUtf8(tip), &window_);
  action->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
  action->setToolTip(QString::fromUtf8(tip));
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  // The function is captured by value, so a later change to targets_ does not reach the action; an
  // empty one makes the command do nothing.
  connect(action, &QAction::triggered, this, [run] {
    if (run) run();
  });
  window_.addAction(action);
  // eventFilter compares key presses with this list, so a shortcut left out of it could be taken
  // by an edit box.
  keys_.append(keys);

  auto* button = new QToolButton(panel_);
  button->setObjectName(QString::fromLatin1(name) + QStringLiteral("Button"));
  // The button takes its icon, tip and enabled state from the action and triggers it when clicked,
  // so UpdateEnabled has only the actions to set.
  button->setDefaultAction(action);
  button->setAutoRaise(true);
  // The focus stays where it is, so that undo and copy see the edit box the user is in.
  button->setFocusPolicy(Qt::NoFocus);
  button->setIconSize(QSize(16, 16));
  // Row 1, column 2 lands at x = 3 + 56 = 59, y = 3 + 28 = 31. A column past 3 or a row past 2
  // needs a larger panel.
  button->setGeometry(kPanelMargin + column * kButtonStep, kPanelMargin + row * kButtonStep,
                      kButtonSide, kButtonSide);
  button->show();
  return action;
}

QLineEdit* WindowCommands::FocusedEdit() const {
  for (QLineEdit* edit : edits_) {
    if (edit->hasFocus()) return edit;
  }
  return nullptr;
}

void WindowCommands::Undo() {
  QLineEdit* edit = FocusedEdit();
  // Without history_undoes_text the box goes first whenever it has something to undo.
  if (edit && edit->isUndoAvailable() &&
      !(targets_.history_undoes_text && targets_.history_undoes_text(edit))) {
    // undo() emits textChanged before it returns, so handlers can tell this change from typing
    // through BoxUndoing; the flag is restored on leaving the block.
    const QScopedValueRollback undoing(box_undoing_, true);
    edit->undo();
  } else {
    targets_.undo();
  }
}

void WindowCommands::Redo() {
  QLineEdit* edit = FocusedEdit();
  // Unlike Undo, this does not ask the history about the box's text: an available redo in the box
  // goes first.
  if (edit && edit->isRedoAvailable()) {
    const QScopedValueRollback undoing(box_undoing_, true);
    edit->redo();
  } else {
    targets_.redo();
  }
}

void WindowCommands::Copy() {
  QList<QLineEdit*> edits = edits_;
  // The focused box goes in front of a local copy, so its selection wins over another box's;
  // meeting it a second time in the loop changes nothing.
  if (QLineEdit* focused = FocusedEdit()) edits.prepend(focused);
  for (QLineEdit* edit : edits) {
    // A box can keep its selection after losing the focus, so every box is checked before the
    // picture is copied.
    if (edit->hasSelectedText()) {
      edit->copy();
      return;
    }
  }
  if (targets_.copy_picture) targets_.copy_picture();
}

void WindowCommands::BoardPressed() {
  for (QLineEdit* edit : edits_) edit->deselect();
}

void WindowCommands::UpdateEnabled() {
  // The same box that Undo and Redo would pick, which is why a focus change alone can alter the
  // result.
  const QLineEdit* edit = FocusedEdit();
  undo_->setEnabled(targets_.can_undo() || (edit && edit->isUndoAvailable()));
  redo_->setEnabled(targets_.can_redo() || (edit && edit->isRedoAvailable()));
  task_->setEnabled(targets_.has_task && targets_.has_task());
}

bool WindowCommands::eventFilter(QObject* watched, QEvent* event) {
  // An edit box claims some of these keys for itself (Ctrl+E is "end of line" on X11); left
  // unclaimed, they reach the commands, which treat the box's text first where that is meant.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (const QKeySequence& command : keys_) {
      if (command == pressed) {
        // Returning true keeps the event from the box, which would otherwise accept it and get the
        // key as ordinary input; ignoring it lets Qt go on to match the shortcut.
        event->ignore();
        return true;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace fieldlab::app
