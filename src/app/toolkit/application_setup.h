// SPDX-License-Identifier: MIT
#pragma once
// What the application sets up before it makes its first window. Each needs the QApplication.

namespace fieldlab::app {

// All of the below, once at start-up.
void SetUpApplication();

// The program's name for the X11 window class and the desktop file, and its icon.
void SetIdentity();
// The style and colours the window was designed with, whatever the desktop's theme.
void UseDesignedLook();
// The toolkit's own texts (buttons and titles of its dialogs) in Russian.
void LoadToolkitTranslations();
// No stores of the toolkit's own (custom colours, file history) in the user's folders.
void KeepToolkitStoresAway();

}  // namespace fieldlab::app
