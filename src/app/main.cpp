// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QLocale>
#include <csignal>
#include <variant>

#include "toolkit/application_setup.h"
#include "window/author_window.h"
#include "files/command_line.h"
#include "toolkit/fonts.h"
#include "window/main_window.h"
#include "app/version.h"
#include "window/window_placement.h"
#include "platform/numbers.h"
#include "platform/x87_mode.h"

int main(int argc, char** argv) {
  using namespace fieldlab;
#ifdef SIGXFSZ
  // Past a file-size limit every write of the program fails and is reported instead.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  // The report, the picture, the help and the version need no display: the toolkit draws on
  // its offscreen platform then.
  const bool window = app::WantsWindow(argc, argv);
  if (!window) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  platform::EnsureX87Mode();  // as the runtime and the toolkit's plugins may have left it
  app::SetUpApplication();
  QCoreApplication::setApplicationVersion(QString::fromUtf8(app::kVersion));

  // Numbers are typed and shown with the user's decimal separator; the default texts of the
  // edit boxes are written with it, so they parse under any locale.
  const QString point = QLocale::system().decimalPoint();
  platform::SetDecimalSeparator(point == QStringLiteral(",") ? ',' : '.');
  app::InstallFontSubstitutions();

  if (!window) {
    const std::variant<app::CommandLine, int> command =
        app::ParseCommandLine(QCoreApplication::arguments());
    if (const int* code = std::get_if<int>(&command)) return *code;
    return app::RunHeadless(std::get<app::CommandLine>(command));
  }

  app::Tfrm frm;
  app::Tfrm2 frm2;
  // Closing the main window ends the program even while the author window is open.
  frm2.setAttribute(Qt::WA_QuitOnClose, false);
  frm.SetAuthorWindow(&frm2);
  const auto frame = app::ShowMainWindow(frm);
  return application.exec();
}
