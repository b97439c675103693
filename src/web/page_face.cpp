// SPDX-License-Identifier: MIT
#include "web/page_face.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/errors.h"
#include "web/system_colours.h"

// The page's side. Texts cross as UTF-8 bytes with their length, so that a NUL a typed text may
// hold arrives too; the page object is Module.fieldlabPage.
EM_JS(void, fl_page_show_surface, (const void* pixels, int width, int height), {
  Module.fieldlabPage.showSurface(pixels, width, height);
});
// The number in what is a PageText value. Decoding copies the bytes into a JavaScript string, so
// the caller's buffer is needed only during the call.
EM_JS(void, fl_page_text, (int what, const char* text, int length), {
  Module.fieldlabPage.showText(what, new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
});
EM_JS(void, fl_page_refresh, (), { Module.fieldlabPage.refresh(); });
// A malloc'ed block of ints: advance, height, the number of pixels, then x and y of each.
EM_JS(int*, fl_page_lay_out, (const char* font, int points, const char* text, int length, int ratio), {
  return Module.fieldlabPage.layOutText(UTF8ToString(font), points,
                                        new TextDecoder().decode(HEAPU8.subarray(text, text + length)),
                                        ratio);
});
// The contents are copied with slice, not viewed with subarray, so the page may keep them after
// the caller's buffer is gone. The type is read up to its NUL and needs one.
EM_JS(void, fl_page_download, (const char* name, int name_length, const void* bytes, int length, const char* type), {
  Module.fieldlabPage.download(new TextDecoder().decode(HEAPU8.subarray(name, name + name_length)),
                               HEAPU8.slice(bytes, bytes + length), UTF8ToString(type));
});
// The dialogs suspend the module until the page's dialog is answered.
EM_ASYNC_JS(void, fl_page_message, (int error, const char* text, int length), {
  await Module.fieldlabPage.message(error, new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
});
EM_ASYNC_JS(void, fl_page_task, (const char* text, int length), {
  await Module.fieldlabPage.task(new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
});
// kind is 0 for a warning and 1 for other questions. The result is 0 for yes and 1 for no; Ask
// takes other numbers as closed.
EM_ASYNC_JS(int, fl_page_ask, (int kind, const char* text, int length), {
  return await Module.fieldlabPage.ask(kind, new TextDecoder().decode(HEAPU8.subarray(text, text + length)));
});
// Returns a malloc'ed, NUL-terminated UTF-8 copy of the answer, which the caller frees.
// lengthBytesUTF8 doesn't count the terminator, hence the extra byte.
EM_ASYNC_JS(char*, fl_page_input_box, (const char* caption, int caption_length, const char* prompt, int prompt_length, const char* value, int value_length), {
  const decode = (p, n) => new TextDecoder().decode(HEAPU8.subarray(p, p + n));
  const answer = await Module.fieldlabPage.inputBox(decode(caption, caption_length),
                                                    decode(prompt, prompt_length),
                                                    decode(value, value_length));
  const size = lengthBytesUTF8(answer) + 1;
  const copy = _malloc(size);
  stringToUTF8(answer, copy, size);
  return copy;
});
// A negative result means that no colour was chosen.
EM_ASYNC_JS(int, fl_page_choose_colour, (int initial), {
  return await Module.fieldlabPage.chooseColour(initial);
});

namespace fieldlab::web {

namespace {

// These numbers cross to the page as they are, so a change here needs the same change in the
// page's showText.
enum PageText { kBusText = 0, kReadout = 1, kInputs = 2 };

void SendText(PageText what, std::string_view text) {
  fl_page_text(what, text.data(), static_cast<int>(text.size()));
}

}  // namespace

std::uint32_t ImageDataColours::PixelOf(platform::TColor color) {
  // Red 1, green 2 and blue 3 resolve to 0x030201 and give 0xFF030201, which lies in memory as 01
  // 02 03 FF.
  return 0xFF000000u | ResolveColour(color);
}

platform::LaidOutText PageTextFace::LayOut(const std::string& font_name, int points,
                                           const std::string& text, int ratio) {
  int* block = fl_page_lay_out(font_name.c_str(), points, text.data(),
                               static_cast<int>(text.size()), ratio);
  platform::LaidOutText laid_out;
  // Without a block the result is an empty layout, and no cell height is noted.
  if (block == nullptr) return laid_out;
  laid_out.advance = block[0];
  laid_out.height = block[1];
  const int count = block[2];
  laid_out.pixels.reserve(static_cast<std::size_t>(count));
  // The pairs follow the three header ints: pixel 0 is at 3 and 4, pixel 1 at 5 and 6.
  for (int i = 0; i < count; ++i) laid_out.pixels.push_back({block[3 + 2 * i], block[4 + 2 * i]});
  // The block was allocated on the page's side and belongs to this function once returned; nothing
  // may read it after this.
  std::free(block);
  // The key leaves out the ratio, so a later layout in the same face and size replaces the height.
  heights_[{font_name, points}] = laid_out.height;
  return laid_out;
}

int PageTextFace::CellHeight(const std::string& font_name, int points) const {
  const auto found = heights_.find({font_name, points});
  return found == heights_.end() ? 0 : found->second;
}

PageCanvas::PageCanvas(int ratio) : PageCanvas(ratio, new PageTextFace) {}

// The base class takes ownership of the face, while face_ only points to it for CellHeight. The
// public constructor delegates here so that the same pointer can go to both.
PageCanvas::PageCanvas(int ratio, PageTextFace* face)
    : RasterCanvas(kClientWidth, kClientHeight, ratio, std::make_unique<ImageDataColours>(),
                   std::unique_ptr<platform::TextFace>(face)),
      face_(face) {}

int PageCanvas::DrawText(int x, int y, const std::string& text) {
  // Drawing comes before CellHeight is asked, since a height is known only after a text in that
  // face and size has been laid out.
  const int advance = RasterCanvas::DrawText(x, y, text);
  if (recording_) {
    cells_.push_back({x, y, advance, face_->CellHeight(State().font.name, State().font.size)});
  }
  return advance;
}

void PageDialogs::ShowMessage(const std::string& text) {
  fl_page_message(0, text.data(), static_cast<int>(text.size()));
}

// Returns only after the page's dialog is answered; the module is suspended until then.
platform::Answer PageDialogs::Ask(platform::AskKind kind, const std::string& text) {
  switch (fl_page_ask(kind == platform::AskKind::Warning ? 0 : 1, text.data(),
                      static_cast<int>(text.size()))) {
    case 0:
      return platform::Answer::Yes;
    case 1:
      return platform::Answer::No;
    default:
      return platform::Answer::Closed;
  }
}

std::string PageDialogs::InputBox(const std::string& caption, const std::string& prompt,
                                  const std::string& default_text) {
  char* answer = fl_page_input_box(caption.data(), static_cast<int>(caption.size()), prompt.data(),
                                   static_cast<int>(prompt.size()), default_text.data(),
                                   static_cast<int>(default_text.size()));
  // The answer is copied before its block is freed. A null answer becomes an empty text, and free
  // accepts null.
  std::string text = answer ? answer : "";
  std::free(answer);
  return text;
}

std::optional<platform::TColor> PageDialogs::ChooseColor() {
  // The dialog opens on the colour confirmed last, black at first. Cancelling returns before the
  // assignment, so that colour is kept for the next time.
  const int chosen = fl_page_choose_colour(static_cast<int>(last_confirmed_));
  if (chosen < 0) return std::nullopt;
  last_confirmed_ = static_cast<platform::TColor>(chosen) & 0xFFFFFFu;
  return last_confirmed_;
}

void PageDialogs::ShowError(const std::string& message) {
  const std::string text = platform::ErrorBoxText(message);
  fl_page_message(1, text.data(), static_cast<int>(text.size()));
}

// The report has a fixed name, which is returned so that the caller knows what the file is called.
std::string PageFiles::WriteReport(std::string_view bytes) {
  Download(kReportName, bytes, "text/plain");
  return kReportName;
}

void PageFiles::WriteLayout(const std::string& name, std::string_view bytes) {
  Download(name, bytes, "text/plain");
}

void PageFace::ShowSurface() {
  // Flush comes before the pixels are read. The sizes passed are those in device pixels, as the
  // canvas is built with a ratio and may differ from the client area's size.
  canvas_.Flush();
  fl_page_show_surface(canvas_.Pixels(), canvas_.DeviceWidth(), canvas_.DeviceHeight());
}

void PageFace::ShowInputs(const field::Controls& inputs) {
  SendText(kInputs, ControlsJson(inputs));
}

void PageFace::ShowBusText(const std::string& text) {
  SendText(kBusText, text);
}

void PageFace::ShowReadout(const std::string& text) {
  SendText(kReadout, text);
}

void PageFace::Refresh() {
  fl_page_refresh();
}

void PageFace::ShowTask(const std::string& task) {
  fl_page_task(task.data(), static_cast<int>(task.size()));
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Unsigned, so that bytes of 0x80 and above aren't taken for control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      // Holds the six characters of an escape and the NUL.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string ControlsJson(const field::Controls& inputs) {
  auto flag = [](bool on) { return on ? "true" : "false"; };
  // The keys are the names under which the page finds its controls. The three typed values go as
  // strings, exactly as typed and not as numbers; the switches go as bare true or false.
  return std::string("{\"fa1\":") + JsonString(inputs.bus_potential) +
         ",\"e1\":" + JsonString(inputs.accuracy) + ",\"ed\":" + JsonString(inputs.line_count) +
         ",\"cct\":" + flag(inputs.point_numbers) + ",\"cc1\":" + flag(inputs.node_values) +
         ",\"ccn\":" + flag(inputs.guides) + ",\"ccs\":" + flag(inputs.force_lines) +
         ",\"ccm\":" + flag(inputs.graph_paper) + ",\"cc\":" + flag(inputs.equipotentials) +
         ",\"rb1\":" + flag(inputs.straight_lines) + "}";
}

void Download(std::string_view name, std::string_view bytes, std::string_view type) {
  // A string_view need not end in a NUL, and the page reads the type up to one, so it is copied.
  // The name and the contents cross with their lengths.
  const std::string type_text(type);
  fl_page_download(name.data(), static_cast<int>(name.size()), bytes.data(),
                   static_cast<int>(bytes.size()), type_text.c_str());
}

}  // namespace fieldlab::web
