// SPDX-License-Identifier: MIT
// The main window's picture commands (export, clipboard, the printed lab sheet) and its readout
// line.
#include <QChildEvent>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStringList>
#include <QTabWidget>
#include <functional>
#include <utility>

#include "files/lab_sheet.h"
#include "files/picture_files.h"
#include "files/print_dialogs.h"
#include "platform/errors.h"
#include "toolkit/application_setup.h"
#include "toolkit/qt_canvas.h"
#include "toolkit/texts.h"
#include "window/layout_dialogs.h"
#include "window/main_window.h"

namespace fieldlab::app {

namespace {

// Below the lower bus (its frame ends at y 371) and above Label3 (y 416), across the board.
constexpr QRect kReadoutLine(8, 378, 622, 20);

// Tells when the mouse enters one of the window's controls, those added later included: a
// control takes the mouse's moves for itself, and the board under it may hear nothing of it.
class ControlEnterWatch : public QObject {
 public:
  ControlEnterWatch(QWidget* window, const QWidget* board, std::function<void()> entered)
      : QObject(window), window_(window), board_(board), entered_(std::move(entered)) {
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      control->installEventFilter(this);
    }
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::ChildAdded) {
      static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    } else if (watched != window_ && watched != board_ && event->type() == QEvent::Enter) {
      entered_();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
  const QWidget* board_;
  std::function<void()> entered_;
};

}  // namespace

QImage Tfrm::BoardImage() {
  return app::BoardImage(board_->Surface().Image());
}

void Tfrm::ExportPicture() {
  KeepToolkitStoresAway();  // also where the window runs without the program's start-up
  FileDialog dialog(this, Text("Сохранить рисунок поля"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = {Text("Рисунок PNG (*.png)"), Text("Рисунок SVG (*.svg)")};
  dialog.setNameFilters(filters);
  // A name typed without an ending gets the one of the chosen kind; the dialog itself changes
  // the ending of the name shown when the kind changes.
  dialog.setDefaultSuffix(QStringLiteral("png"));
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& f) {
    dialog.setDefaultSuffix(f == filters[1] ? QStringLiteral("svg") : QStringLiteral("png"));
  });
  dialog.selectFile(Text("поле.png"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  ExportPicture(dialog.selectedFiles().constFirst());
}

bool Tfrm::ExportPicture(const QString& path) {
  if (path.isEmpty()) return false;
  return session_.Guard([&] {
    const std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format) {
      throw platform::IoError(
          Text("Рисунок пишется в файл PNG или SVG: имя «%1» должно кончаться на .png или .svg")
              .arg(QDir::toNativeSeparators(path))
              .toStdString());
    }
    const QByteArray data =
        *format == PictureFormat::Svg ? BoardSvg(session_, size()) : PngDocument(BoardImage());
    WriteFileSafely(path, data);
  });
}

void Tfrm::CopyPicture() {
  QGuiApplication::clipboard()->setImage(BoardImage());
}

void Tfrm::PrintPicture() {
  KeepToolkitStoresAway();  // also where the window runs without the program's start-up
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(Text("Лист отчёта"));
  // The sheet keeps margins of its own; from the paper's corner the board lies at true scale.
  printer.setPageLayout(LabSheetPage());
  printer.setFullPage(true);
  // The preview's print button asks for the printer (or a PDF file) and prints through here.
  QPrintPreviewDialog preview(&printer, this);
  preview.setWindowTitle(Text("Печать листа отчёта"));
  // Into the current folder, as the report and the pictures; the dialog never opens the file.
  WatchPrintDialogs(preview, QDir::current().absoluteFilePath(Text("лист.pdf")),
                    [this](QPrintDialog& dialog) { AskSheetNames(dialog); });
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* target) { PrintPicture(*target); });
  preview.exec();
}

void Tfrm::AskSheetNames(QPrintDialog& dialog) {
  const layout::Sheet& sheet = session_.Sheet();
  if (!sheet.student.empty() && !sheet.group.empty() && !sheet.variant.empty()) return;
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("sheetNames"));
  tab->setWindowTitle(Text("Лист отчёта"));
  auto* form = new QFormLayout(tab);
  auto field = [&](const char* name, const char* label, const std::string& text) {
    auto* edit = new QLineEdit(QString::fromStdString(text), tab);
    edit->setObjectName(QString::fromLatin1(name));
    form->addRow(Text(label), edit);
    return edit;
  };
  QLineEdit* student = field("sheetStudent", "&Студент:", sheet.student);
  QLineEdit* group = field("sheetGroup", "&Группа:", sheet.group);
  QLineEdit* variant = field("sheetVariant", "&Вариант:", sheet.variant);
  dialog.setOptionTabs({tab});
  // In sight at once: the dialog shows its options folded away at first.
  if (auto* tabs = dialog.findChild<QTabWidget*>(); tabs && tabs->indexOf(tab) >= 0) {
    tabs->setCurrentWidget(tab);
  }
  if (!tab->isVisibleTo(&dialog)) {
    QMetaObject::invokeMethod(&dialog, "_q_collapseOrExpandDialog");
  }
  // Kept once the dialog prints, so that the layout saves them.
  connect(&dialog, &QDialog::accepted, this, [this, student, group, variant] {
    const std::string s = student->text().trimmed().toStdString();
    const std::string g = group->text().trimmed().toStdString();
    const std::string v = variant->text().trimmed().toStdString();
    const layout::Sheet& now = session_.Sheet();
    if (s != now.student || g != now.group || v != now.variant) session_.SetNames(s, g, v);
  });
}

bool Tfrm::PrintPicture(QPrinter& printer) {
  return session_.Guard([&] {
    // The whole sheet is made before the printer is touched: a failing redraw prints nothing.
    const LabSheet sheet = MakeLabSheet(session_, QDate::currentDate());
    if (!printer.outputFileName().isEmpty()) {
      // A file, of whatever format the printer was given: a PDF through the program's own
      // writer, as every file it writes, never the printer's, which would open it here.
      WriteFileSafely(printer.outputFileName(), LabSheetPdf(sheet));
    } else {
      // A printer, or the preview's pages.
      QPainter painter;
      if (!painter.begin(&printer)) throw platform::IoError("Печать не удалась: принтер не готов");
      if (!printer.fullPage()) {
        // The painter starts at the printable area's corner; the sheet measures from the paper's.
        painter.translate(printer.paperRect(QPrinter::DevicePixel).topLeft() -
                          printer.pageRect(QPrinter::DevicePixel).topLeft());
      }
      PaintLabSheet(painter, sheet);
      painter.end();
    }
  });
}

void Tfrm::CreateReadout() {
  readout_ = new QLabel(this);
  readout_->setObjectName(QStringLiteral("readout"));
  readout_->setGeometry(kReadoutLine);
  readout_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A folder name may hold what looks like markup; it is shown as it is.
  readout_->setTextFormat(Qt::PlainText);
  // Transparent: with nothing to show the window looks as it always has, and the mouse reaches
  // the board through it.
  readout_->setAutoFillBackground(false);
  readout_->setAttribute(Qt::WA_TransparentForMouseEvents);
  board_->SetReadoutArea(kReadoutLine);
  new ControlEnterWatch(this, board_, [this] { session_.PointerAt(std::nullopt); });
}

void Tfrm::ShowReadout(const std::string& line) {
  // A line break in a folder's name shows as a mark; a path too long for the line loses its
  // middle, and the board's tooltip over the line shows it whole.
  QString whole = QString::fromStdString(line);
  whole.replace(QLatin1Char('\n'), QChar(0x21B5)).replace(QLatin1Char('\r'), QChar(0x21B5));
  const QString text =
      readout_ ? readout_->fontMetrics().elidedText(whole, Qt::ElideMiddle, readout_->width())
               : whole;
  board_->SetReadoutTip(text == whole ? QString() : whole);
  if (!readout_ || readout_->text() == text) return;
  // In the colour of the board's own texts, which stands out from the board's background.
  const QColor ink = ResolveColor(session_.Colours().GridTextColor);
  if (readout_->palette().color(QPalette::WindowText) != ink) {
    QPalette palette = readout_->palette();
    palette.setColor(QPalette::WindowText, ink);
    readout_->setPalette(palette);
  }
  readout_->setText(text);
  // The window paints the board under the transparent line first; that paint, if it is all
  // there is to paint, only shows the surface.
  board_->Protocol().ControlRepainting();
}

}  // namespace fieldlab::app
