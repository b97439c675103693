// SPDX-License-Identifier: MIT
#include "window/measurements_window.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "files/picture_files.h"
#include "lab/marks.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "toolkit/application_setup.h"
#include "toolkit/fonts.h"
#include "toolkit/qt_canvas.h"
#include "toolkit/texts.h"
#include "window/layout_dialogs.h"

namespace fieldlab::app {

namespace {

// Shows the lab's measuring points in a table window where the student types, pastes or clears
// measured values. Edits do not change the model directly: they go to the session, and the
// window's Refresh() later has the model copy the session's table and cells and announce the
// differences. While the window is hidden Refresh() does nothing, and showEvent() catches up. Rows
// count from 0 and the session's points from 1, so each call into the session adds one.
constexpr int kRows = field::kMeasuringPoints;
// A cell whose text is no number.
const QColor kBadCell(255, 205, 205);

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The grade's colour, faded enough to read black text on it.
QColor GradeTint(lab::Grade grade) {
  const QColor full = ResolveColor(lab::GradeColour(grade));
  // Moves a channel three quarters of the way to white in whole numbers: 0 becomes 191, 128
  // becomes 128 + 95 = 223, and 255 stays 255.
  auto fade = [](int channel) { return channel + (255 - channel) * 3 / 4; };
  return QColor(fade(full.red()), fade(full.green()), fade(full.blue()));
}

// The point number is left out, as Update() compares rows at the same index.
bool SameRow(const lab::Row& a, const lab::Row& b) {
  return a.computed == b.computed && a.measured == b.measured && a.deviation == b.deviation &&
         a.percent == b.percent && a.grade == b.grade;
}

// Enter in a cell goes on to the next point, so that a column of readings is typed straight down.
class ReadingsView : public QTableView {
 public:
  using QTableView::QTableView;

 protected:
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    // The base class closes the editor first, and only then is the current cell moved.
    QTableView::closeEditor(editor, hint);
    const QModelIndex current = currentIndex();
    // Enter closes the editor with SubmitModelCache, while Escape and Tab give other hints and do
    // not step down here. In the last row, 83 + 1 is not below 84, so the current cell stays.
    if (hint == QAbstractItemDelegate::SubmitModelCache && current.row() + 1 < kRows) {
      setCurrentIndex(current.siblingAtRow(current.row() + 1));
    }
  }
};

QString AskCsvName(QWidget* parent, const QString& suggested) {
  KeepToolkitStoresAway();  // also where the window runs without the program's start-up
  FileDialog dialog(parent, Text("Сохранить таблицу измерений"),
                    QFileInfo(suggested).absolutePath(), Text("Таблицы CSV (*.csv)"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Added to a name typed without an ending: "table" becomes "table.csv".
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  dialog.selectFile(QFileInfo(suggested).fileName());
  if (dialog.exec() != QDialog::Accepted) return {};
  // An empty list gives an empty string, which SaveCsv() takes as cancelled.
  return dialog.selectedFiles().value(0);
}

}  // namespace

MeasurementsModel::MeasurementsModel(session::Session& session, QObject* parent)
    : QAbstractTableModel(parent),
      session_(session),
      table_(session.MeasuredTable()),
      cells_(session.Measured()) {}

// Both copies are replaced before any signal goes out, because views answer dataChanged by calling
// data() and must find the new values there.
void MeasurementsModel::Update() {
  const lab::Table was = table_;
  const lab::Cells cells_were = cells_;
  table_ = session_.MeasuredTable();
  cells_ = session_.Measured();
  // Only what changed, column by column: a range that covers an open editor would put the
  // model's text back into it, over what the student is typing.
  auto emit_runs = [this](auto&& changed, int first_column, int last_column) {
    for (int row = 0; row < kRows;) {
      if (!changed(row)) {
        ++row;
        continue;
      }
      // Neighbouring changed rows go out as one range: changes in rows 3, 4, 5 and 9 give the
      // ranges 3 to 5 and 9 to 9.
      const int first = row;
      while (row < kRows && changed(row)) ++row;
      emit dataChanged(index(first, first_column), index(row - 1, last_column));
    }
  };
  emit_runs([&](int row) { return table_.rows[row].computed != was.rows[row].computed; }, kComputed,
            kComputed);
  // Compared by cell and not by table row, since data() takes this column's text, tint and tooltip
  // from cells_.
  emit_runs([&](int row) { return cells_[row] != cells_were[row]; }, kMeasured, kMeasured);
  // Both columns go together; the grade is part of the comparison because it sets their tint even
  // where the numbers stay.
  emit_runs([&](int row) { return !SameRow(table_.rows[row], was.rows[row]); }, kDeviation,
            kPercent);
}

int MeasurementsModel::rowCount(const QModelIndex& parent) const {
  // A flat table: a valid parent is a cell, and cells have no children.
  return parent.isValid() ? 0 : kRows;
}

int MeasurementsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant MeasurementsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= kRows) return {};
  const lab::Row& row = table_.rows[index.row()];
  const lab::Cell& cell = cells_[index.row()];
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
    // Editing starts from the text shown, so a bad entry can be corrected instead of typed again.
    case Qt::EditRole:
      switch (column) {
        case kPoint:
          return QString::number(row.point);
        case kComputed:
          return FromUtf8(lab::ComputedText(row.computed));
        case kMeasured:
          // A bad text stays as typed, to be put right; a number shows as every other one.
          return cell.value ? FromUtf8(lab::MeasuredText(*cell.value)) : FromUtf8(cell.text);
        case kDeviation:
          return row.deviation ? FromUtf8(lab::DeviationText(*row.deviation)) : QString();
        case kPercent:
          return row.percent ? FromUtf8(lab::PercentText(*row.percent)) : QString();
      }
      return {};
    case Qt::ToolTipRole:
      if (column == kMeasured && !cell.problem.empty()) return FromUtf8(cell.problem);
      return {};
    case Qt::BackgroundRole:
      if (column == kMeasured && !cell.problem.empty()) return kBadCell;
      if ((column == kDeviation || column == kPercent) && row.grade) return GradeTint(*row.grade);
      return {};
    case Qt::ForegroundRole:
      // Black on the tints, whatever the style's text colour.
      if ((column == kMeasured && !cell.problem.empty()) ||
          ((column == kDeviation || column == kPercent) && row.grade)) {
        return QColor(Qt::black);
      }
      return {};
    case Qt::TextAlignmentRole:
      return QVariant::fromValue((column == kPoint ? Qt::AlignHCenter : Qt::AlignRight) |
                                 Qt::AlignVCenter);
  }
  return {};
}

QVariant MeasurementsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  // Titles and tips are indexed by column, so their order must follow the Column enumeration.
  static const char* const kTitles[kColumns] = {"Точка", "Расчёт, В", "Измерено, В",
                                                "Отклонение, В", "Отклонение, % fa"};
  static const char* const kTips[kColumns] = {
      "Номер точки на поле", "Потенциал точки по последнему расчёту",
      "Потенциал, измеренный на модели. Ctrl+V вставляет столбец или строки значений из "
      "электронной таблицы, начиная с выбранной точки; Delete стирает выбранные значения",
      "Измеренное минус расчётное",
      "Отклонение в процентах от fa: зелёное до 2 %, оранжевое до 5 %, красное больше"};
  // Checked before either array is indexed.
  if (section < 0 || section >= kColumns) return {};
  if (role == Qt::DisplayRole) return Text(kTitles[section]);
  if (role == Qt::ToolTipRole) return Text(kTips[section]);
  return {};
}

Qt::ItemFlags MeasurementsModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  if (index.column() == kMeasured) flags |= Qt::ItemIsEditable;
  return flags;
}

bool MeasurementsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || index.column() != kMeasured) return false;
  // The session tells back through the face, which updates the model.
  session_.MeasuredTyped(index.row() + 1, value.toString().toStdString());
  // True says only that the text was handed over, not that it reads as a number; a text that does
  // not shows up through the cell's problem.
  return true;
}

MeasurementsWindow::MeasurementsWindow(session::Session& session, Targets targets, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), targets_(std::move(targets)) {
  setObjectName(QStringLiteral("measurements"));
  setWindowTitle(Text("Измерения"));
  // Open while the main window closes, it must not keep the program running.
  setAttribute(Qt::WA_QuitOnClose, false);
  setFont(MakeFont(platform::kWindowFontName, 8));
  // From here on csv_name can be called without a check, unlike undo and redo, which may stay
  // empty.
  if (!targets_.csv_name) targets_.csv_name = AskCsvName;

  // The model and the widgets have this window as their Qt parent, which deletes them; the members
  // are plain pointers to them.
  model_ = new MeasurementsModel(session_, this);
  view_ = new ReadingsView(this);
  view_->setObjectName(QStringLiteral("table"));
  view_->setModel(model_);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  view_->setSelectionBehavior(QAbstractItemView::SelectItems);
  view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  // Typing starts an edit in the current cell, so a freshly opened window takes the reading of
  // point 1 at once.
  view_->setCurrentIndex(model_->index(0, MeasurementsModel::kMeasured));

  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("summary"));
  summary_->setTextFormat(Qt::PlainText);
  summary_->setWordWrap(true);

  marks_ = new QCheckBox(Text("показывать на поле"), this);
  marks_->setObjectName(QStringLiteral("marks"));
  marks_->setToolTip(
      Text("Показывать измеренные точки на поле: зелёная отметка — отклонение "
           "до 2 % fa, оранжевая — до 5 %, красная — больше (Ctrl+B)"));
  // Uses clicked, not toggled: setChecked() in Refresh() does not emit it, so showing the
  // session's state does not send it back as a command. The shortcut below calls click(), which
  // does emit it.
  connect(marks_, &QCheckBox::clicked, this, [this](bool on) { session_.ShowMarks(on); });

  save_csv_ = new QPushButton(Text("Сохранить в CSV…"), this);
  save_csv_->setObjectName(QStringLiteral("saveCsv"));
  save_csv_->setToolTip(Text("Сохранить таблицу в файл CSV для электронной таблицы (Ctrl+E)"));
  // Pressing the button leaves the keyboard focus where it was, so typing in the table can go on.
  save_csv_->setFocusPolicy(Qt::NoFocus);
  connect(save_csv_, &QPushButton::clicked, this, [this] { SaveCsv(); });

  auto* controls = new QHBoxLayout;
  controls->addWidget(marks_);
  controls->addStretch();
  controls->addWidget(save_csv_);
  auto* column = new QVBoxLayout(this);
  column->addWidget(view_, 1);
  column->addWidget(summary_);
  column->addLayout(controls);

  AddKeys("ShowMarks", {QKeySequence(Qt::CTRL | Qt::Key_B)}, [this] { marks_->click(); });
  AddKeys("SaveCsv", {QKeySequence(Qt::CTRL | Qt::Key_E)}, [this] { SaveCsv(); });
  // Where a cell is being edited, its editor takes these keys for its own text.
  AddKeys("PasteMeasured", QKeySequence::keyBindings(QKeySequence::Paste), [this] { Paste(); });
  AddKeys("ClearMeasured", {QKeySequence(Qt::Key_Delete)}, [this] { ClearSelected(); });
  AddKeys("UndoMeasured", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] {
    if (targets_.undo) targets_.undo();
  });
  AddKeys("RedoMeasured",
          {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
          [this] {
            if (targets_.redo) targets_.redo();
          });

  resize(520, 560);
}

QAction* MeasurementsWindow::AddKeys(const char* name, const QList<QKeySequence>& keys,
                                     const std::function<void()>& run) {
  auto* action = new QAction(this);
  action->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
  action->setShortcuts(keys);
  // The keys work while this window is active, whichever of its controls has the focus.
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, run);
  addAction(action);
  return action;
}

void MeasurementsWindow::ShowFromCommand() {
  if (!isVisible()) {
    if (!placed_) {
      // Right of the main window where the screen has room, else at the screen's right edge.
      placed_ = true;
      const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
      const QScreen* shown_on = main ? main->screen() : QGuiApplication::primaryScreen();
      if (main && shown_on) {
        // The rows scroll: on a small screen the window takes what there is, with room for a
        // frame and a title bar, which the window knows of only once shown.
        const QSize frame(8, 27);
        const QRect area = shown_on->availableGeometry();
        // Only ever shrinks: an area 480 high leaves 480 - 27 = 453 for the window, while a large
        // one keeps the height of 560.
        resize(size().boundedTo(area.size() - frame));
        const QRect beside = main->frameGeometry();
        // QRect::right() is the last pixel inside, hence the + 1. With an area from 0 to 1919 and
        // a width of 520 the limit is 1920 - 520 - 8 = 1392: a main window ending at 1099 gives
        // 1100, one ending at 1799 gives 1392.
        const int x = std::min(beside.right() + 1, area.right() + 1 - width() - frame.width());
        const int y = std::min(beside.top(), area.bottom() + 1 - height() - frame.height());
        // The left and top edges are applied last and win, so the window's corner stays on the
        // screen even where the area is too small.
        move(std::max(area.left(), x), std::max(area.top(), y));
      }
    }
    show();
  }
  raise();
  activateWindow();
}

void MeasurementsWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Changes made while the window was hidden were skipped; Qt already reports it visible here, so
  // this call gets past the check in Refresh().
  Refresh();
}

void MeasurementsWindow::Refresh() {
  if (!isVisible()) return;
  // Must come before the summary, which is made from the model's copy of the table.
  model_->Update();
  summary_->setText(FromUtf8(lab::SummaryText(model_->Table())));
  marks_->setChecked(session_.MarksShown());
}

int MeasurementsWindow::FirstSelectedPoint() const {
  const QModelIndexList selected = view_->selectionModel()->selectedIndexes();
  if (!selected.isEmpty()) {
    // selectedIndexes() comes in no set order, so the topmost row is searched for, starting from
    // the last one. Rows 7, 4 and 5 give point 5.
    int row = kRows - 1;
    for (const QModelIndex& index : selected) row = std::min(row, index.row());
    return row + 1;
  }
  const QModelIndex current = view_->currentIndex();
  return current.isValid() ? current.row() + 1 : 1;
}

void MeasurementsWindow::Paste() {
  const QString text = QGuiApplication::clipboard()->text();
  // The clipboard text goes over whole; splitting it into values is left to the session.
  session_.PasteMeasured(FirstSelectedPoint(), text.toStdString());
}

void MeasurementsWindow::ClearSelected() {
  // The measured cells among the selected ones: the computed values are not the student's.
  std::vector<int> points;
  QModelIndexList cells = view_->selectionModel()->selectedIndexes();
  // With nothing selected the current cell stands in; if that is invalid too, the loop drops it
  // and the session is not called.
  if (cells.isEmpty()) cells.append(view_->currentIndex());
  for (const QModelIndex& index : cells) {
    if (index.isValid() && index.column() == MeasurementsModel::kMeasured) {
      points.push_back(index.row() + 1);
    }
  }
  if (!points.empty()) session_.ClearMeasured(points);
}

void MeasurementsWindow::SaveCsv() {
  const QString path =
      targets_.csv_name(this, QDir::current().absoluteFilePath(Text("измерения.csv")));
  if (!path.isEmpty()) SaveCsv(path);
}

bool MeasurementsWindow::SaveCsv(const QString& path) {
  return session_.Guard([&] {
    // Read from the session and not from the model, whose copy falls behind while the window is
    // hidden. Making the text and writing it both run inside Guard(), so a failure in either gives
    // false.
    const std::string csv = lab::TableCsv(session_.MeasuredTable(), platform::DecimalSeparator());
    WriteFileSafely(path, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
  });
}

}  // namespace fieldlab::app
