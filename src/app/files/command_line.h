// SPDX-License-Identifier: MIT
#pragma once
// The program's command line. Without options it opens the window; --report, --export, --print
// and --table work on a layout file without a display, for teachers who check many variants.
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace fieldlab::app {

struct CommandLine {
  enum class Mode { Window, Report, Export, Print, Table };
  Mode mode = Mode::Window;
  QString layout;  // the layout file of the mode, or the one the window opens
  // -o; for --report it defaults to potenc.txt in the current folder, for --table to "-", the
  // standard output.
  QString output;
};

// True when the command line holds nothing but the toolkit's own options (-style, -platform, …)
// and at most one name of a layout file to open (as a file manager starts the program): the
// window opens. Anything else is answered without a display, the usage included.
bool WantsWindow(int argc, char** argv);

// The line that says the window cannot open, when the window is wanted and no display is there
// to show it (the toolkit would abort); nothing when there is one, or when the toolkit is told
// which platform to use.
std::optional<QString> NoDisplay(int argc, char** argv);

// Parses the arguments, the program's name first. When the program is to end at once (--help,
// --version, a bad option) it prints what is asked or what is wrong, with the usage, and gives
// the exit code instead.
std::variant<CommandLine, int> ParseCommandLine(const QStringList& arguments);

// Runs --report, --export, --print or --table; what goes wrong is said on standard error. Returns the exit code.
int RunHeadless(const CommandLine& command);

}  // namespace fieldlab::app
