// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QLocale>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <optional>
#include <variant>

#include "app/version.h"
#include "files/command_line.h"
#include "platform/numbers.h"
#include "platform/x87_mode.h"
#include "toolkit/application_setup.h"
#include "toolkit/fonts.h"
#include "window/author_window.h"
#include "window/main_window.h"
#include "window/window_placement.h"

int main(int argc, char** argv) {
  using namespace fieldlab;
#ifdef SIGXFSZ
  // Past a file-size limit every write of the program fails and is reported instead.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  // The report, the picture, the help and the version need no display: the toolkit draws on
  // its offscreen platform then.
  const bool window = app::WantsWindow(argc, argv);
  if (!window) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  } else if (const std::optional<QString> why = app::NoDisplay(argc, argv)) {
    // The toolkit would abort without a word of what the program can do instead.
    std::fprintf(stderr, "%s\n", why->toLocal8Bit().constData());
    return 1;
  }
  QApplication application(argc, argv);
  platform::EnsureX87Mode();  // as the runtime and the toolkit's plugins may have left it
  app::SetUpApplication();
  QCoreApplication::setApplicationVersion(QString::fromUtf8(app::kVersion));

  // Numbers are typed and shown with the user's decimal separator; the default texts of the
  // edit boxes are written with it, so they parse under any locale.
  const QString point = QLocale::system().decimalPoint();
  platform::SetDecimalSeparator(point == QStringLiteral(",") ? ',' : '.');
  app::InstallFontSubstitutions();

  const std::variant<app::CommandLine, int> command =
      app::ParseCommandLine(QCoreApplication::arguments());
  if (const int* code = std::get_if<int>(&command)) return *code;
  const app::CommandLine& line = std::get<app::CommandLine>(command);
  if (!window) return app::RunHeadless(line);

  app::Tfrm frm;
  app::Tfrm2 frm2;
  // Closing the main window ends the program even while the author window is open.
  frm2.setAttribute(Qt::WA_QuitOnClose, false);
  frm.SetAuthorWindow(&frm2);
  const auto frame = app::ShowMainWindow(frm);
  // A layout named on the command line (a file manager's double-click) opens once the window
  // is up, where a box about a bad file can show over it.
  if (!line.layout.isEmpty()) {
    QTimer::singleShot(0, &frm, [&frm, path = line.layout] { frm.OpenLayoutFile(path); });
  }
  return application.exec();
}
