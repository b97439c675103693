// The main window's layout files and undo.
#include "app/main_window.h"

namespace fieldlab::app {

bool Tfrm::OpenLayout() { return false; }
bool Tfrm::SaveLayout() { return false; }
bool Tfrm::SaveLayoutAs() { return false; }

}  // namespace fieldlab::app
