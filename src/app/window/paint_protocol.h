// SPDX-License-Identifier: MIT
#pragma once
// When the board's paint runs the full redraw and when it only shows the surface, and when it
// redraws the whole window.

namespace fieldlab::app {

class PaintProtocol {
 public:
  // While a redraw started by a control shows what it drew, paints only show the surface.
  class ShowingSurface {
   public:
    explicit ShowingSurface(PaintProtocol& protocol) : protocol_(protocol) {
      protocol_.show_only_ = true;
    }
    ~ShowingSurface() { protocol_.show_only_ = false; }
    ShowingSurface(const ShowingSurface&) = delete;
    ShowingSurface& operator=(const ShowingSurface&) = delete;

   private:
    PaintProtocol& protocol_;
  };

  // A control over the board changed its own look alone (the readout line, transparent over
  // the board's background, took a new text): the one paint that follows shows the surface
  // without a redraw when it lies within that control.
  void ControlRepainting() { control_repainting_ = true; }

  // Whether a paint from the system runs the full redraw; `within_control` tells whether the
  // paint lies within the control of ControlRepainting.
  bool PaintRunsRedraw(bool within_control = false) {
    const bool control_only = control_repainting_ && within_control;
    control_repainting_ = false;
    return !show_only_ && !control_only;
  }

  // The system showed the window afresh (mapped, uncovered, restored): true when the window is
  // to ask for a repaint, which redraws the whole window, whatever part of it the system named.
  // The toolkit may report one showing as several exposes in a row; those after the first ask
  // for nothing until ExposesHandled.
  bool Exposed() {
    if (expose_seen_) return false;
    expose_seen_ = true;
    exposed_ = true;
    return true;
  }
  // The events of the moment are handled: a later expose is a new showing.
  void ExposesHandled() { expose_seen_ = false; }
  // For a paint that runs the redraw: whether it is to cover the whole window. True once per
  // showing, however many paints follow it.
  bool TakeExposed() {
    const bool exposed = exposed_;
    exposed_ = false;
    return exposed;
  }

 private:
  bool show_only_ = false;
  bool control_repainting_ = false;
  bool exposed_ = false;
  bool expose_seen_ = false;
};

}  // namespace fieldlab::app
