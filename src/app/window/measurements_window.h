// SPDX-License-Identifier: MIT
#pragma once
// The window "Измерения": the 84 points with the potential of the last solve beside the measured
// one and the deviations, a summary under them, the switch of the marks on the board and the
// table's CSV file. A passive top-level window beside the main one; closing it only hides it.
#include <QAbstractTableModel>
#include <QString>
#include <QWidget>
#include <functional>

#include "lab/table.h"
#include "session/session.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

namespace fieldlab::app {

// The table's cells as the view shows them; only "Измерено, В" is edited, and what is typed goes
// to the session.
class MeasurementsModel : public QAbstractTableModel {
 public:
  enum Column { kPoint, kComputed, kMeasured, kDeviation, kPercent, kColumns };

  explicit MeasurementsModel(session::Session& session, QObject* parent = nullptr);

  // Takes the session's table afresh.
  void Update();
  const lab::Table& Table() const { return table_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  session::Session& session_;
  lab::Table table_;  // as shown
  lab::Cells cells_;
};

class MeasurementsWindow : public QWidget {
  Q_OBJECT

 public:
  struct Targets {
    // The session's undo and redo as the main window runs them.
    std::function<void()> undo, redo;
    // Asks where the CSV file goes, starting from this name; empty when the user cancels.
    std::function<QString(QWidget*, const QString&)> csv_name;
  };

  MeasurementsWindow(session::Session& session, Targets targets, QWidget* parent = nullptr);

  // Shows the window, or brings it to the front where it is open already.
  void ShowFromCommand();
  // The session's measurements may have changed: the table follows, while it is shown.
  void Refresh();

  // The commands of the window, also on their keys.
  void Paste();
  void ClearSelected();
  void SaveCsv();
  // The table's CSV file under this name; false after the error box said why.
  bool SaveCsv(const QString& path);

  QTableView& View() { return *view_; }
  MeasurementsModel& Model() { return *model_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The first of the selected points, else the current one, else point 1.
  int FirstSelectedPoint() const;
  QAction* AddKeys(const char* name, const QList<QKeySequence>& keys,
                   const std::function<void()>& run);

  session::Session& session_;
  Targets targets_;
  MeasurementsModel* model_ = nullptr;
  QTableView* view_ = nullptr;
  QLabel* summary_ = nullptr;
  QCheckBox* marks_ = nullptr;
  QPushButton* save_csv_ = nullptr;
  bool placed_ = false;  // shown once: from then on it keeps the place it was left at
};

}  // namespace fieldlab::app
