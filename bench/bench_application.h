// SPDX-License-Identifier: MIT
// The one application the window benchmarks share; made only when one of them runs.
#pragma once

#include <QApplication>

namespace fieldlab {

// Inline, so that every benchmark file gets the same application: Qt allows only one.
inline void EnsureApplication() {
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fieldlab_bench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
}

}  // namespace fieldlab
