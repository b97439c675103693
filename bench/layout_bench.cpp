// SPDX-License-Identifier: MIT
// Saving and opening layouts: the file text alone, and the window's commands with the file on
// disk (the open redraws, as it does for the student).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <string>

#include "bench_application.h"
#include "layout/layout_file.h"
#include "layout_fixtures.h"
#include "platform/numbers.h"
#include "scripted_dialogs.h"
#include "window/layout_dialogs.h"
#include "window/main_window.h"

namespace {

using namespace fieldlab;

// Every question answered with the one file.
class OneFile : public app::LayoutDialogs {
 public:
  explicit OneFile(QString path) : path_(std::move(path)) {}
  QString OpenFileName(QWidget*, const QString&) override { return path_; }
  QString SaveFileName(QWidget*, const QString&) override { return path_; }
  SaveChanges AskSaveChanges(QWidget*, const QString&) override { return SaveChanges::Discard; }

 private:
  QString path_;
};

// The largest file a valid layout may be: the fullest layout, padded with comments to 1 MiB.
std::string LargestFile() {
  std::string file = layout::WriteLayout(testing::FullestLayout());
  const std::string comment = "# " + std::string(76, 'x') + "\n";
  std::string padded = file.substr(0, file.find('\n') + 1);
  while (padded.size() + comment.size() + file.size() <= layout::kMaxFileBytes) {
    padded += comment;
  }
  return padded + file.substr(file.find('\n') + 1);
}

void BM_WriteLayout(benchmark::State& bench) {
  platform::SetDecimalSeparator(',');
  const layout::Layout fullest = testing::FullestLayout();
  for (auto _ : bench) benchmark::DoNotOptimize(layout::WriteLayout(fullest));
}

void BM_ReadLayout(benchmark::State& bench) {
  platform::SetDecimalSeparator(',');
  const std::string file = layout::WriteLayout(testing::FullestLayout());
  for (auto _ : bench) benchmark::DoNotOptimize(layout::ReadLayout(file));
}

void BM_ReadLargestFile(benchmark::State& bench) {
  platform::SetDecimalSeparator(',');
  const std::string file = LargestFile();
  for (auto _ : bench) benchmark::DoNotOptimize(layout::ReadLayout(file));
}

// The window's Save and Open of the fullest layout, through a file in a temporary folder.
void WindowCommand(benchmark::State& bench, bool open) {
  EnsureApplication();
  platform::SetDecimalSeparator(',');
  QTemporaryDir folder;
  OneFile files(folder.filePath("bench.fieldlab"));
  testing::ScriptedDialogs dialogs;
  app::Tfrm frm(&dialogs);
  frm.SetLayoutDialogs(&files);
  frm.State().FixedPotential = testing::FullestLayout().fixed;
  if (!frm.SaveLayoutAs()) bench.SkipWithError("the layout could not be saved");
  for (auto _ : bench) {
    if (!(open ? frm.OpenLayout() : frm.SaveLayout())) bench.SkipWithError("command failed");
  }
}

void BM_SaveLayoutFile(benchmark::State& bench) {
  WindowCommand(bench, false);
}

void BM_OpenLayoutFile(benchmark::State& bench) {
  WindowCommand(bench, true);
}

BENCHMARK(BM_WriteLayout)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_ReadLayout)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_ReadLargestFile)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_SaveLayoutFile)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_OpenLayoutFile)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
