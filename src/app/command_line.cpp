// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <string_view>

#include "app/layout_files.h"
#include "app/picture_files.h"
#include "app/qt_canvas.h"
#include "app/version.h"
#include "field/solver.h"
#include "picture/redraw.h"
#include "platform/errors.h"
#include "report/report.h"

namespace fieldlab::app {

namespace {

// Converts to the locale's 8-bit encoding before writing. The flush puts the text out at once,
// ahead of whatever the caller does next.
void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

// Qt's own options, which QApplication takes off the command line itself; those of the first
// list take a value.
constexpr std::string_view kToolkitOptionsWithValue[] = {"platform",
                                                         "platformpluginpath",
                                                         "platformtheme",
                                                         "plugin",
                                                         "qwindowgeometry",
                                                         "qwindowicon",
                                                         "qwindowtitle",
                                                         "display",
                                                         "geometry",
                                                         "style",
                                                         "stylesheet",
                                                         "session",
                                                         "name",
                                                         "title",
                                                         "qmljsdebugger",
                                                         "fontengine"};
// These stand alone: WantsWindow steps over the option itself and reads the next argument as a new
// one.
constexpr std::string_view kToolkitFlags[] = {"reverse", "widgetcount", "nograb",
                                              "dograb",  "sync",        "testability"};

// N is deduced from the array, so one function serves both lists although their lengths differ.
// The whole name must match, case included: "style" is found, "styles" and "Style" are not.
template <std::size_t N>
bool OneOf(const std::string_view (&names)[N], std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The window's client area, whose board the headless picture shows.
constexpr QSize kClientArea(643, 439);

// As the window's error box says it: with a full stop.
int Fail(const QString& message) {
  Print(stderr, QStringLiteral("fieldlab: ") + message + QStringLiteral(".\n"));
  // 1 stands for work that failed; ParseCommandLine gives 2 for a command line it refuses, so a
  // calling script can tell the two apart.
  return 1;
}

}  // namespace

// Works on the raw argv, so it needs no application object. The first argument that is not a
// toolkit option settles the answer as false; a command line with no arguments gives true.
bool WantsWindow(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.size() < 2 || arg[0] != '-') return false;  // a stray argument: the usage says why
    // One dash or two are both accepted: "-style" and "--style" leave "style". A bare "--" leaves
    // an empty name, which is in neither list, so the answer is false.
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    // Without a "=" find gives npos and substr takes the whole text, so name and arg are equally
    // long; the size test below relies on this.
    const std::string_view name = arg.substr(0, arg.find('='));
    const bool with_value = OneOf(kToolkitOptionsWithValue, name);
    // One of ours, or unknown: answered without a window.
    if (!with_value && !OneOf(kToolkitFlags, name)) return false;
    // "-style fusion" has name and arg both 5 long, so the next argument is skipped and not taken
    // for a stray one. "-style=fusion" has 5 against 12 and nothing is skipped. If the value is
    // missing at the end, i passes argc and the loop simply ends.
    if (with_value && name.size() == arg.size()) ++i;  // the value follows
  }
  return true;
}

// Gives either a command to carry out or an exit code: 0 after --help or --version, 2 after a
// refusal.
std::variant<CommandLine, int> ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QString::fromUtf8("Моделирование и расчёт плоскопараллельных полей методом сеток.\n"
                        "Без параметров открывает окно программы."));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption report(
      QStringLiteral("report"),
      QString::fromUtf8("Рассчитать поле схемы из файла и записать потенциалы 84 точек "
                        "(по умолчанию в potenc.txt в текущей папке), без окна."),
      QString::fromUtf8("схема.fieldlab"));
  const QCommandLineOption picture(
      QStringLiteral("export"),
      QString::fromUtf8("Нарисовать поле схемы из файла в рисунок SVG или PNG (имя после -o), "
                        "без окна."),
      QString::fromUtf8("схема.fieldlab"));
  const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                  QString::fromUtf8("Файл, в который записать результат."),
                                  QString::fromUtf8("файл"));
  parser.addOptions({report, picture, output});

  // Taken after addOptions, since the help text lists only the options the parser knows by then.
  const QString usage = parser.helpText();
  auto refuse = [&](const QString& problem) {
    Print(stderr, QStringLiteral("fieldlab: ") + problem + QStringLiteral("\n\n") + usage);
    return 2;
  };
  // parse() only reports what is wrong, where process() would print and end the program itself. An
  // unknown option is refused here, before --help is looked at, so both together give 2.
  if (!parser.parse(arguments)) return refuse(parser.errorText());
  if (parser.isSet(help)) {
    Print(stdout, usage);
    return 0;
  }
  if (parser.isSet(version)) {
    Print(stdout, QStringLiteral("fieldlab %1\n").arg(QString::fromUtf8(kVersion)));
    return 0;
  }
  if (!parser.positionalArguments().isEmpty()) {
    return refuse(QString::fromUtf8("лишние аргументы: ") +
                  parser.positionalArguments().join(QLatin1Char(' ')));
  }

  CommandLine command;
  const bool to_report = parser.isSet(report);
  const bool to_export = parser.isSet(picture);
  if (to_report && to_export) {
    return refuse(QString::fromUtf8("--report и --export нельзя задать вместе"));
  }
  // value() gives the last of several values, so a repeated option would silently drop the earlier
  // ones; values() keeps them all and lets the repetition be refused.
  if (parser.values(report).size() > 1 || parser.values(picture).size() > 1 ||
      parser.values(output).size() > 1) {
    return refuse(QString::fromUtf8("каждый параметр можно задать только один раз"));
  }
  command.output = parser.value(output);
  if (to_report) {
    command.mode = CommandLine::Mode::Report;
    command.layout = parser.value(report);
  } else if (to_export) {
    command.mode = CommandLine::Mode::Export;
    command.layout = parser.value(picture);
    // A picture has no default name, because its format is taken from the name's ending. Report
    // may leave output empty: RunHeadless then fills in potenc.txt.
    if (command.output.isEmpty()) {
      return refuse(
          QString::fromUtf8("для --export нужен файл рисунка: -o рисунок.svg или "
                            "-o рисунок.png"));
    }
  } else if (parser.isSet(output)) {
    return refuse(QString::fromUtf8("-o действует только с --report или --export"));
  }
  return command;
}

int RunHeadless(const CommandLine& command) {
  std::variant<layout::Layout, QString> read = ReadLayoutFile(command.layout);
  if (const QString* why = std::get_if<QString>(&read)) return Fail(*why);
  const layout::Layout& layout = std::get<layout::Layout>(read);
  field::State state;
  // Only the fixed nodes are copied from the layout into the state; Report has to call SolveField
  // before it writes the values.
  state.FixedPotential = layout.fixed;
  try {
    if (command.mode == CommandLine::Mode::Report) {
      // What START and then "печать значений в файл" write.
      field::SolveField(state, layout.controls);
      const QString path = command.output.isEmpty() ? QStringLiteral("potenc.txt") : command.output;
      report::WriteReport(state, QFile::encodeName(path).toStdString());
      return 0;
    }
    // Settled before any drawing, so a name with another ending costs no work and leaves no file.
    const std::optional<PictureFormat> format = PictureFormatOf(command.output);
    if (!format) {
      return Fail(QString::fromUtf8("рисунок «%1» не записан: его имя должно кончаться на "
                                    ".svg или .png")
                      .arg(command.output));
    }
    QByteArray data;
    if (*format == PictureFormat::Svg) {
      data = BoardSvg(state, layout.colours, layout.controls, kClientArea);
    } else {
      QtCanvas canvas(kClientArea);
      picture::Redraw(state, layout.colours, layout.controls, canvas);
      canvas.Flush();
      data = PngDocument(BoardImage(canvas.Image()));
    }
    WriteFileSafely(command.output, data);
    // Reached only when nothing above has thrown; an exception from solving, drawing or writing
    // ends in the handler below with code 1.
    return 0;
  } catch (const std::exception& error) {
    return Fail(QString::fromStdString(platform::MessageOf(error)));
  }
}

}  // namespace fieldlab::app
