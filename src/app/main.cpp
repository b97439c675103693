#include <QApplication>
#include <QLocale>
#include <csignal>

#include "app/application_setup.h"
#include "app/author_window.h"
#include "app/fonts.h"
#include "app/main_window.h"
#include "app/window_placement.h"
#include "platform/numbers.h"

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // Past a file-size limit every write of the program fails and is reported instead.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  QApplication app(argc, argv);
  fieldlab::app::SetUpApplication();

  // Numbers are typed and shown with the user's decimal separator; the default texts of the
  // edit boxes are written with it, so they parse under any locale.
  const QString point = QLocale::system().decimalPoint();
  fieldlab::platform::SetDecimalSeparator(point == QStringLiteral(",") ? ',' : '.');
  fieldlab::app::InstallFontSubstitutions();

  fieldlab::app::Tfrm frm;
  fieldlab::app::Tfrm2 frm2;
  // Closing the main window ends the program even while the author window is open.
  frm2.setAttribute(Qt::WA_QuitOnClose, false);
  frm.SetAuthorWindow(&frm2);
  const auto frame = fieldlab::app::ShowMainWindow(frm);
  return app.exec();
}
