#pragma once
// What the application sets up before it makes its first window: its names and icon, the look it
// was designed with, the toolkit's own texts in Russian, and no stores of the toolkit's own in
// the user's folders. Needs the QApplication; runs once at start-up.

namespace fieldlab::app {

void SetUpApplication();

}  // namespace fieldlab::app
