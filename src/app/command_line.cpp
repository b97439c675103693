#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "app/version.h"

namespace fieldlab::app {

namespace {

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

}  // namespace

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

  const QString usage = parser.helpText();
  auto refuse = [&](const QString& problem) {
    Print(stderr, QStringLiteral("fieldlab: ") + problem + QStringLiteral("\n\n") + usage);
    return 2;
  };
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

}  // namespace fieldlab::app
