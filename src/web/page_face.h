// SPDX-License-Identifier: MIT
#pragma once
// The session's face in a web page: the board is the core's raster canvas, whose pixels the
// page puts on an HTML canvas as they are; texts are laid out by the page in its bundled
// fonts; questions are the page's own dialogs, awaited while the module is suspended; files
// are downloads.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dialogs.h"
#include "platform/raster_canvas.h"
#include "session/face.h"

namespace fieldlab::web {

// The client area of the window, whose every pixel the board's canvas stands for.
inline constexpr int kClientWidth = 643;
inline constexpr int kClientHeight = 439;

// Pixels as an HTML ImageData holds them: the bytes red, green, blue and alpha in memory order,
// which a little-endian word holds as 0xAABBGGRR, the colour's own order under an opaque alpha.
class ImageDataColours : public platform::PixelColours {
 public:
  std::uint32_t PixelOf(platform::TColor color) override;
};

// Texts as the page's fonts lay them out and rasterise them, without antialiasing.
class PageTextFace : public platform::TextFace {
 public:
  platform::LaidOutText LayOut(const std::string& font_name, int points, const std::string& text,
                               int ratio) override;
  // The height of a text cell in this face and size, once a text in them has been laid out.
  int CellHeight(const std::string& font_name, int points) const;

 private:
  std::map<std::pair<std::string, int>, int> heights_;
};

// A text cell as drawn: where the brush filled it, in picture pixels.
struct TextCell {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The board's canvas; it can note the cells of the texts it draws, for the page's checks.
class PageCanvas : public platform::RasterCanvas {
 public:
  explicit PageCanvas(int ratio);
  void RecordTextCells(bool on) {
    recording_ = on;
    cells_.clear();
  }
  const std::vector<TextCell>& TextCells() const { return cells_; }

 protected:
  int DrawText(int x, int y, const std::string& text) override;

 private:
  PageCanvas(int ratio, PageTextFace* face);

  PageTextFace* face_;
  bool recording_ = false;
  std::vector<TextCell> cells_;
};

class PageDialogs : public platform::Dialogs {
 public:
  void ShowMessage(const std::string& text) override;
  platform::Answer Ask(platform::AskKind kind, const std::string& text) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& default_text) override;
  std::optional<platform::TColor> ChooseColor() override;
  void ShowError(const std::string& message) override;

 private:
  platform::TColor last_confirmed_ = platform::clBlack;
};

// Files leave the page as downloads, under the name the session gives.
class PageFiles : public session::Files {
 public:
  static constexpr const char* kReportName = "potenc.txt";
  std::string WriteReport(std::string_view bytes) override;
  void WriteLayout(const std::string& name, std::string_view bytes) override;
};

class PageFace : public session::Face {
 public:
  explicit PageFace(int ratio) : canvas_(ratio) {}
  PageCanvas& Canvas() { return canvas_; }

  platform::Canvas& BoardCanvas() override { return canvas_; }
  void ShowSurface() override;
  void ShowInputs(const field::Controls& inputs) override;
  void ShowBusText(const std::string& text) override;
  void ShowReadout(const std::string& text) override;
  void Refresh() override;
  void ShowMeasurements() override { measurements_changed_ = true; }
  void ShowTask(const std::string& task) override;
  // Whether the table may have changed since the page last asked; asking clears it.
  bool TakeMeasurementsChanged() { return std::exchange(measurements_changed_, false); }

 private:
  PageCanvas canvas_;
  // The page refreshes its table after a call that set this, rather than on every redraw's call.
  bool measurements_changed_ = true;
};

// The inputs as the page's controls take them: a JSON object.
std::string ControlsJson(const field::Controls& inputs);
// A JSON string literal of a UTF-8 text.
std::string JsonString(std::string_view text);

// Hands a file to the page, which offers it as a download.
void Download(std::string_view name, std::string_view bytes, std::string_view type);

}  // namespace fieldlab::web
