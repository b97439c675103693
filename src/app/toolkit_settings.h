#pragma once
// Qt's file dialog keeps its history, last folder and sidebar in QtProject.conf of the user's
// configuration folder when it closes (the colour dialog its custom colours at exit), and has no
// switch to stop it. The program keeps nothing between runs.

namespace fieldlab::app {

// Points the toolkit's own store of user settings at a place where no file can be made, so what
// its dialogs save goes nowhere and what they read back is empty. Safe to call more than once;
// call it before the first dialog that would save.
void KeepToolkitSettingsAway();

}  // namespace fieldlab::app
