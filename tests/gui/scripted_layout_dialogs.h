// SPDX-License-Identifier: MIT
#pragma once
// File-name questions for the window tests: answers from queues (an empty name, that is a
// cancel, once a queue runs dry), every question recorded.
#include <QString>
#include <QStringList>
#include <deque>

#include "window/layout_dialogs.h"

namespace fieldlab::testing {

class ScriptedLayoutDialogs : public app::LayoutDialogs {
 public:
  std::deque<QString> open_names;
  std::deque<QString> save_names;
  std::deque<SaveChanges> save_changes{};
  QStringList asked;  // "open FOLDER", "save SUGGESTED", "changes FILE"

  QString OpenFileName(QWidget*, const QString& folder) override {
    asked << "open " + folder;
    return Next(open_names, QString());
  }
  QString SaveFileName(QWidget*, const QString& suggested) override {
    asked << "save " + suggested;
    return Next(save_names, QString());
  }
  SaveChanges AskSaveChanges(QWidget*, const QString& file_name) override {
    asked << "changes " + file_name;
    return Next(save_changes, SaveChanges::Cancel);
  }

 private:
  template <typename T>
  static T Next(std::deque<T>& queue, T otherwise) {
    if (queue.empty()) return otherwise;
    T next = queue.front();
    queue.pop_front();
    return next;
  }
};

}  // namespace fieldlab::testing
