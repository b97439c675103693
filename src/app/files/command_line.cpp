// SPDX-License-Identifier: MIT
#include "files/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "app/version.h"
#include "files/lab_sheet.h"
#include "files/layout_files.h"
#include "files/picture_files.h"
#include "lab/table.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "report/report.h"
#include "session/face.h"
#include "session/session.h"
#include "toolkit/qt_canvas.h"
#include "toolkit/qt_dialogs.h"

namespace fieldlab::app {

namespace {

// Whole, as a box shows it: a NUL in a typed text would end fputs there.
void Print(std::FILE* stream, const QString& text) {
  // The text passes through std::string as UTF-8, since DialogText takes that, and is then
  // converted to the locale's encoding. The byte count is taken after that conversion, as Russian
  // letters can differ in length between the two.
  const QByteArray bytes = DialogText(text.toStdString()).toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
  // Standard output may be buffered when it goes to a file or a pipe; the flush hands the text
  // over at once.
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
// An entry here must never take its value from the next argument: WantsWindow would then read that
// value as the name of a layout file.
constexpr std::string_view kToolkitFlags[] = {"reverse", "widgetcount", "nograb",
                                              "dograb",  "sync",        "testability"};

// Taking the array by reference keeps its length in the type, so std::begin and std::end work and
// both lists can be searched. The comparison is exact and case-sensitive.
template <std::size_t N>
bool OneOf(const std::string_view (&names)[N], std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The window's client area, whose board the headless picture shows.
constexpr QSize kClientArea(643, 439);

// As the window's error box says it: with a full stop.
int Fail(const QString& message) {
  Print(stderr, QStringLiteral("fieldlab: ") + message + QStringLiteral(".\n"));
  // The same code for each failure of RunHeadless; a refused command line gives 2 from
  // ParseCommandLine.
  return 1;
}

}  // namespace

// Scans the raw argv without an application object. Toolkit options and the file name may come in
// any order: "a.fieldlab -style fusion" and "-style fusion a.fieldlab" both give true, while
// "a.fieldlab b.fieldlab" and "--report a.fieldlab" give false.
bool WantsWindow(int argc, char** argv) {
  bool file = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.size() < 2 || arg[0] != '-') {
      // One layout file to open; a second one is a stray argument, which the usage explains.
      if (file) return false;
      // Only the presence of a file is noted here; its name is picked up by ParseCommandLine as
      // the positional argument.
      file = true;
      continue;
    }
    // Both spellings, with one dash and with two, are cut down to the bare name that the lists
    // hold.
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    const std::string_view name = arg.substr(0, arg.find('='));
    const bool with_value = OneOf(kToolkitOptionsWithValue, name);
    // One of ours, or unknown: answered without a window.
    if (!with_value && !OneOf(kToolkitFlags, name)) return false;
    // Steps over a value given as a separate argument, which would otherwise count as the layout
    // file. For "-platform offscreen" name and arg are both 8 long, so i moves on; for
    // "-platform=offscreen" it is 8 against 18 and the value is already inside the argument.
    if (with_value && name.size() == arg.size()) ++i;  // the value follows
  }
  return true;
}

// Checks only the environment and the arguments, and makes no connection to a display. Outside
// Unix, and on macOS, the answer is always nothing.
std::optional<QString> NoDisplay(int argc, char** argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The option is looked for first because it overrides the environment: with "-platform
    // offscreen" no display variable is needed. The name has to end there or go on with "=", so
    // that "-platformtheme" is not mistaken for it.
    if (arg == "-platform" || arg == "--platform" || arg.rfind("-platform=", 0) == 0 ||
        arg.rfind("--platform=", 0) == 0) {
      return std::nullopt;
    }
  }
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  const bool x11 = !qgetenv("DISPLAY").isEmpty();
  const bool wayland = !qgetenv("WAYLAND_DISPLAY").isEmpty();
  // With no platform named, either kind of display will do; a named one needs its own variable.
  // For example, QT_QPA_PLATFORM=xcb with only WAYLAND_DISPLAY set counts as no display, and
  // "offscreen" passes with neither variable. A variable that is set but empty counts as unset.
  const bool shown = platform.isEmpty()               ? x11 || wayland
                     : platform.startsWith("xcb")     ? x11
                     : platform.startsWith("wayland") ? wayland
                                                      : true;  // offscreen, vnc, a framebuffer
  if (!shown) {
    return QString::fromUtf8(
        "fieldlab: нет дисплея, окно программы не открыть; без окна работают "
        "fieldlab --report, --export, --print, --table и --help.");
  }
#else
  // Keeps the compiler from warning about parameters that this branch does not use.
  static_cast<void>(argc);
  static_cast<void>(argv);
#endif
  return std::nullopt;
}

// The checks run in a fixed order, and the first that fails decides the message: syntax, --help
// and --version, stray arguments, modes given together, repeated options, and last the output each
// mode needs.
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
  const QCommandLineOption sheet(
      QStringLiteral("print"),
      QString::fromUtf8("Рассчитать поле схемы из файла и записать лист отчёта (поле в масштабе "
                        "1 клетка = 10 мм, таблицу 84 точек с измерениями) в PDF (имя после "
                        "-o), без окна."),
      QString::fromUtf8("схема.fieldlab"));
  const QCommandLineOption table(
      QStringLiteral("table"),
      QString::fromUtf8("Рассчитать поле схемы из файла и записать таблицу 84 точек с "
                        "измерениями в CSV (по умолчанию в стандартный вывод), без окна."),
      QString::fromUtf8("схема.fieldlab"));
  const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                  QString::fromUtf8("Файл, в который записать результат."),
                                  QString::fromUtf8("файл"));
  parser.addOptions({report, picture, sheet, table, output});
  parser.addPositionalArgument(QString::fromUtf8("схема.fieldlab"),
                               QString::fromUtf8("Схема, которую открыть в окне."),
                               QString::fromUtf8("[схема.fieldlab]"));

  // Must follow addOptions and addPositionalArgument, or the usage would lack what is added later.
  const QString usage = parser.helpText();
  // Each refusal goes through here, so the problem always stands above the full usage on standard
  // error and the exit code is 2.
  auto refuse = [&](const QString& problem) {
    Print(stderr, QStringLiteral("fieldlab: ") + problem + QStringLiteral("\n\n") + usage);
    return 2;
  };
  // parse() leaves printing and exiting to this function. Since it comes first, a bad option
  // beside --help is still refused.
  if (!parser.parse(arguments)) return refuse(parser.errorText());
  if (parser.isSet(help)) {
    Print(stdout, usage);
    return 0;
  }
  if (parser.isSet(version)) {
    Print(stdout, QStringLiteral("fieldlab %1\n").arg(QString::fromUtf8(kVersion)));
    return 0;
  }
  CommandLine command;
  // Each mode with its option; at most one of them is given.
  const std::pair<CommandLine::Mode, const QCommandLineOption*> modes[] = {
      {CommandLine::Mode::Report, &report},
      {CommandLine::Mode::Export, &picture},
      {CommandLine::Mode::Print, &sheet},
      {CommandLine::Mode::Table, &table}};
  QStringList given;
  // If several modes are given, the last one in the array stays in command, but that never gets
  // out: given then holds more than one name and the line is refused below. A new mode needs an
  // entry here, in addOptions and in the switches on the mode.
  for (const auto& [mode, option] : modes) {
    if (!parser.isSet(*option)) continue;
    given << QStringLiteral("--") + option->names().constFirst();
    command.mode = mode;
    command.layout = parser.value(*option);
  }
  // One layout file for the window to open, and nothing else with it.
  const QStringList positional = parser.positionalArguments();
  // A file name beside a mode is refused too, as the mode already carries its layout as its value:
  // "--report a.fieldlab b.fieldlab" complains about b.fieldlab.
  if (positional.size() > 1 || (!positional.isEmpty() && !given.isEmpty())) {
    return refuse(QString::fromUtf8("лишние аргументы: ") + positional.join(QLatin1Char(' ')));
  }
  if (!positional.isEmpty()) command.layout = positional.constFirst();
  if (given.size() > 1) {
    // Taking the last name off lets the rest be joined with commas: --report, --export and --print
    // read "--report, --export и --print". The order is that of the array, not that of the command
    // line.
    const QString last = given.takeLast();
    return refuse(given.join(QStringLiteral(", ")) + QString::fromUtf8(" и ") + last +
                  QString::fromUtf8(" нельзя задать вместе"));
  }
  // Counts the values of each option, because value() above has taken only the last one and an
  // earlier file would go unnoticed.
  bool repeated = parser.values(output).size() > 1;
  for (const auto& [mode, option] : modes) repeated = repeated || parser.values(*option).size() > 1;
  if (repeated) return refuse(QString::fromUtf8("каждый параметр можно задать только один раз"));
  command.output = parser.value(output);
  switch (command.mode) {
    case CommandLine::Mode::Export:
      if (command.output.isEmpty()) {
        return refuse(
            QString::fromUtf8("для --export нужен файл рисунка: -o рисунок.svg или "
                              "-o рисунок.png"));
      }
      break;
    case CommandLine::Mode::Print:
      if (command.output.isEmpty()) {
        return refuse(QString::fromUtf8("для --print нужен файл листа: -o лист.pdf"));
      }
      break;
    case CommandLine::Mode::Table:
      // The default is settled here, so RunHeadless can pass the name on as it is. Report keeps an
      // empty output instead, which HeadlessFace::WriteReport turns into the default file.
      if (command.output.isEmpty()) command.output = QStringLiteral("-");
      break;
    case CommandLine::Mode::Report:
      break;
    case CommandLine::Mode::Window:
      // Tests isSet and not the text, so that -o with an empty value is refused as well.
      if (parser.isSet(output)) {
        return refuse(
            QString::fromUtf8("-o действует только с --report, --export, --print или --table"));
      }
      break;
  }
  return command;
}

namespace {

// A session without a window: the picture on a canvas of the window's size, errors kept for
// standard error, the report where -o says (potenc.txt in the current folder without it).
class HeadlessFace : public session::Face, public platform::Dialogs, public session::Files {
 public:
  // The output name is used only by WriteReport; the other modes write to command.output
  // themselves.
  explicit HeadlessFace(QString output) : output_(std::move(output)) {}

  QtCanvas& Canvas() { return canvas_; }
  // Empty as long as no error has been shown; RunHeadless reads it for the message, and after
  // Report for the exit code too.
  const std::optional<std::string>& Failure() const { return failure_; }

  platform::Canvas& BoardCanvas() override { return canvas_; }
  void ShowSurface() override { canvas_.Flush(); }
  void ShowInputs(const field::Controls&) override {}
  void ShowBusText(const std::string&) override {}
  void ShowReadout(const std::string&) override {}
  void Refresh() override {}

  // Nothing asks without a window; the report's message of success goes unsaid.
  void ShowMessage(const std::string&) override {}
  // Any question is answered as if its box had been closed, so a run never waits for a user.
  platform::Answer Ask(platform::AskKind, const std::string&) override {
    return platform::Answer::Closed;
  }
  std::string InputBox(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  std::optional<platform::TColor> ChooseColor() override { return std::nullopt; }
  void ShowError(const std::string& message) override {
    // Keeps the first error and drops later ones, which may only follow from it; standard error
    // then gets a single line.
    if (!failure_) failure_ = message;
  }

  // Returns the name of the file written: the one from -o, or the one WriteValuesHere reports.
  std::string WriteReport(std::string_view bytes) override {
    if (output_.isEmpty()) return report::WriteValuesHere(bytes).string();
    WriteFileSafely(output_, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())),
                    Writer::kCommandLine);
    return output_.toStdString();
  }
  void WriteLayout(const std::string&, std::string_view) override {
    // Throwing, and not returning quietly, keeps the session from taking a layout for saved when
    // nothing was written.
    throw platform::IoError("no layout is saved from the command line");
  }

 private:
  QString output_;
  QtCanvas canvas_{kClientArea};
  std::optional<std::string> failure_;
};

}  // namespace

// Returns 0 on success and 1 on failure. Errors reach standard error by two ways: those found here
// go straight to Fail, while those of the session are kept by the face and printed through
// failed().
int RunHeadless(const CommandLine& command) {
  std::variant<QByteArray, QString> read = ReadLayoutBytes(command.layout);
  if (const QString* why = std::get_if<QString>(&read)) return Fail(*why);
  const QByteArray& bytes = std::get<QByteArray>(read);

  // Declared before the session, and so destroyed after it: the session is given this one object
  // in all three roles.
  HeadlessFace face(command.output);
  session::Session session(face, face, face);
  // Reads the failure when called, not when defined, so it must run after the step that failed.
  // value_or avoids an exception if no error was kept.
  auto failed = [&] { return Fail(QString::fromStdString(face.Failure().value_or(""))); };
  // The view points into bytes, which belongs to read and lives until the function ends.
  if (!session.OpenLayout(command.layout.toStdString(),
                          std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
    return failed();
  }
  switch (command.mode) {
    case CommandLine::Mode::Report:
      // What START and then "печать значений в файл" write.
      if (!session.Solve()) return failed();
      session.Report();
      // The result of Report is judged by the face: any error shown up to this point makes the
      // exit code 1.
      return face.Failure() ? failed() : 0;
    case CommandLine::Mode::Table: {
      if (!session.Solve()) return failed();
      const std::string csv = lab::TableCsv(session.MeasuredTable(), platform::DecimalSeparator());
      // Writing runs inside Guard because WriteFileSafely is outside the session's own calls; a
      // false result leads to the message the face has kept.
      const bool written = session.Guard([&] {
        WriteFileSafely(command.output, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())),
                        Writer::kCommandLine);
      });
      return written ? 0 : failed();
    }
    case CommandLine::Mode::Print: {
      // Checked before the sheet is made. Case does not matter and only the last ending counts:
      // "sheet.v2.PDF" gives "pdf" and passes.
      if (QFileInfo(command.output).suffix().toLower() != QStringLiteral("pdf")) {
        return Fail(QString::fromUtf8("лист «%1» не записан: его имя должно кончаться на .pdf")
                        .arg(command.output));
      }
      // No window to switch them on: the marks show what the measurements say, when there are
      // any.
      if (session.MeasuredTable().measured > 0) session.ShowMarks(true);
      const bool written = session.Guard([&] {
        WriteFileSafely(command.output, LabSheetPdf(MakeLabSheet(session, QDate::currentDate())),
                        Writer::kCommandLine);
      });
      return written ? 0 : failed();
    }
    case CommandLine::Mode::Export:
    // The picture is made after the switch.
    case CommandLine::Mode::Window:
      break;
  }
  // Found out before drawing, so an unsuitable name ends the run without a file.
  const std::optional<PictureFormat> format = PictureFormatOf(command.output);
  if (!format) {
    return Fail(QString::fromUtf8("рисунок «%1» не записан: его имя должно кончаться на "
                                  ".svg или .png")
                    .arg(command.output));
  }
  // Drawing and writing share one Guard, so a failure in either gives exit code 1 and no picture
  // is written after a failed drawing.
  const bool drawn = session.Guard([&] {
    QByteArray data;
    if (*format == PictureFormat::Svg) {
      data = BoardSvg(session, kClientArea);
    } else {
      session.DrawOn(face.Canvas());
      // Flush comes between drawing and Image(), so that the picture is read only once the drawing
      // has been handed over.
      face.Canvas().Flush();
      data = PngDocument(BoardImage(face.Canvas().Image()));
    }
    WriteFileSafely(command.output, data, Writer::kCommandLine);
  });
  return drawn ? 0 : failed();
}

}  // namespace fieldlab::app
