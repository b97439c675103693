// SPDX-License-Identifier: MIT
// The native build's side of the page's table of measurements: a layout file opened and solved
// as the desktop's session does it, and its table written as the CSV file the desktop saves,
// to standard output.
//   native_table LAYOUT DECIMAL
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "lab/table.h"
#include "platform/canvas.h"
#include "platform/numbers.h"
#include "session/session.h"

namespace {

using namespace fieldlab;

// The solve draws nothing.
class NoCanvas : public platform::Canvas {
 protected:
  void DrawLine(platform::Point, platform::Point) override {}
  void DrawRectangle(int, int, int, int) override {}
  void DrawEllipse(int, int, int, int) override {}
  int DrawText(int, int, const std::string&) override { return 0; }
};

// No window: nothing is shown, nothing asked; the first error is what the tool fails with.
class Quiet : public session::Face, public platform::Dialogs, public session::Files {
 public:
  std::optional<std::string> failure;

  platform::Canvas& BoardCanvas() override { return canvas_; }
  void ShowSurface() override {}
  void ShowInputs(const field::Controls&) override {}
  void ShowBusText(const std::string&) override {}
  void ShowReadout(const std::string&) override {}
  void Refresh() override {}

  void ShowMessage(const std::string&) override {}
  platform::Answer Ask(platform::AskKind, const std::string&) override {
    return platform::Answer::Closed;
  }
  std::string InputBox(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  std::optional<platform::TColor> ChooseColor() override { return std::nullopt; }
  void ShowError(const std::string& message) override {
    if (!failure) failure = message;
  }

  std::string WriteReport(std::string_view) override { return {}; }
  void WriteLayout(const std::string&, std::string_view) override {}

 private:
  NoCanvas canvas_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (argv[2][0] != ',' && argv[2][0] != '.')) {
    std::fputs("usage: native_table LAYOUT DECIMAL\n", stderr);
    return 2;
  }
  const char decimal = argv[2][0];
  platform::SetDecimalSeparator(decimal);
  std::ifstream file(argv[1], std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!file) return 1;
  Quiet quiet;
  session::Session session(quiet, quiet, quiet);
  if (!session.OpenLayout(argv[1], text) || !session.Solve()) {
    std::fprintf(stderr, "native_table: %s\n", quiet.failure.value_or("").c_str());
    return 1;
  }
  const std::string csv = lab::TableCsv(session.MeasuredTable(), decimal);
  std::fwrite(csv.data(), 1, csv.size(), stdout);
  return 0;
}
