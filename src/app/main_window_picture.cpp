// The main window's picture commands: export, clipboard, printing.
#include "app/main_window.h"

namespace fieldlab::app {

void Tfrm::ExportPicture() {}
void Tfrm::CopyPicture() {}
void Tfrm::PrintPicture() {}

}  // namespace fieldlab::app
