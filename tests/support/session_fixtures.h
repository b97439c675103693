// SPDX-License-Identifier: MIT
#pragma once
// A session's face and files for tests: the surface is a recording canvas, everything the
// session shows is kept, and files are written into memory (or refused with a given reason).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recording_canvas.h"
#include "session/face.h"

namespace fieldlab::testing {

class RecordingFace : public session::Face {
 public:
  RecordingCanvas surface;
  int surfaces_shown = 0;
  std::vector<field::Controls> inputs_shown;
  std::vector<std::string> bus_texts_shown;
  std::vector<std::string> readouts;
  int refreshes = 0;
  int measurements_shown = 0;
  std::vector<std::string> tasks;

  platform::Canvas& BoardCanvas() override { return surface; }
  void ShowSurface() override { ++surfaces_shown; }
  void ShowInputs(const field::Controls& inputs) override { inputs_shown.push_back(inputs); }
  void ShowBusText(const std::string& text) override { bus_texts_shown.push_back(text); }
  void ShowReadout(const std::string& text) override { readouts.push_back(text); }
  void Refresh() override { ++refreshes; }
  void ShowMeasurements() override { ++measurements_shown; }
  void ShowTask(const std::string& task) override { tasks.push_back(task); }
};

class MemoryFiles : public session::Files {
 public:
  std::optional<std::string> report;
  std::map<std::string, std::string> layouts;
  std::optional<std::string> refusal;  // when set, every write fails with this reason

  std::string WriteReport(std::string_view bytes) override;
  void WriteLayout(const std::string& name, std::string_view bytes) override;
};

}  // namespace fieldlab::testing
