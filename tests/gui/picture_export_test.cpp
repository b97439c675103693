// SPDX-License-Identifier: MIT
// The board as a picture: the SVG holds the redraw's operations, the PNG the window's pixels, the
// PDF one page; failed writes say why and keep the old file; the dialogs store nothing.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "field/controls.h"
#include "field_fixtures.h"
#include "files/picture_files.h"
#include "picture/colour_scheme.h"
#include "picture/redraw.h"
#include "platform/numbers.h"
#include "print_dialogs_driver.h"
#include "recording_canvas.h"
#include "toolkit/fonts.h"
#include "toolkit/qt_canvas.h"
#include "window_fixture.h"

using fieldlab::testing::DialogCall;
using fieldlab::testing::OnPreviewPrint;
using fieldlab::testing::OnPrintDialog;
using fieldlab::testing::Op;
using fieldlab::testing::RecordingCanvas;
using fieldlab::testing::WindowFixture;
namespace app = fieldlab::app;
namespace field = fieldlab::field;
namespace picture = fieldlab::picture;
namespace platform = fieldlab::platform;

namespace {

// One drawn shape of an SVG document, with the paint it inherits from its groups.
struct Shape {
  QString kind;  // line, rect, circle, ellipse, text
  // An invalid colour means no paint, whether the document says "none" or names no paint at all.
  QColor fill, stroke;
  // Stays 0 without a stroke, so that a width inherited from a group cannot make two unstroked
  // shapes differ.
  double stroke_width = 0;
  // Compared exactly, with no tolerance. That works because Expected() gives only multiples of one
  // half, which a double holds without rounding.
  std::vector<double> at;  // the shape's numbers in document order
  QString text;
  friend bool operator==(const Shape&, const Shape&) = default;
};

Shape MakeShape(const QString& kind, QColor fill, QColor stroke, double stroke_width,
                std::vector<double> at, const QString& text = {}) {
  return Shape{kind, fill, stroke, stroke_width, std::move(at), text};
}

// One line for the failure message, as the comparison itself tells only that two shapes differ.
QString Describe(const Shape& s) {
  QStringList numbers;
  for (double v : s.at) numbers << QString::number(v);
  return QStringLiteral("%1 fill %2 stroke %3/%4 at %5 \"%6\"")
      .arg(s.kind, s.fill.isValid() ? s.fill.name() : "none",
           s.stroke.isValid() ? s.stroke.name() : "none", QString::number(s.stroke_width),
           numbers.join(' '), s.text);
}

// Maps "none" to the invalid colour that Shape uses for no paint, so that parsed and expected
// paints compare directly.
QColor Paint(const QString& value) {
  return value == QStringLiteral("none") ? QColor() : QColor(value);
}

// Flattens the document into its shapes in drawing order, each with the paint that its own
// attributes and the enclosing groups give it. Coordinates are taken as written: no transform is
// applied.
std::vector<Shape> ParseSvg(const QByteArray& svg) {
  struct Inherited {
    QColor fill, stroke;
    double stroke_width = 1;
  };
  // The first entry holds the paint outside any group. Each closing g removes what its opening tag
  // pushed, so this entry stays and groups.back() is valid throughout.
  std::vector<Inherited> groups{{}};
  std::vector<Shape> shapes;
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) {
    // The condition itself reads the next token, once per pass. A closing g then falls through to
    // the continue below, because it is no start element.
    if (xml.readNext() == QXmlStreamReader::EndElement && xml.name() == QStringLiteral("g")) {
      groups.pop_back();
    }
    if (!xml.isStartElement()) continue;
    const QXmlStreamAttributes a = xml.attributes();
    // A copy, so attributes of a shape change the paint of that shape alone; only a g pushes its
    // copy for the elements inside it.
    Inherited paint = groups.back();
    if (a.hasAttribute("fill")) paint.fill = Paint(a.value("fill").toString());
    if (a.hasAttribute("stroke")) paint.stroke = Paint(a.value("stroke").toString());
    if (a.hasAttribute("stroke-width")) paint.stroke_width = a.value("stroke-width").toDouble();
    const QString name = xml.name().toString();
    if (name == QStringLiteral("g")) {
      groups.push_back(paint);
      continue;
    }
    Shape shape = MakeShape(name, paint.fill, paint.stroke,
                            paint.stroke.isValid() ? paint.stroke_width : 0, {});
    auto number = [&](const char* attribute) { shape.at.push_back(a.value(attribute).toDouble()); };
    if (name == QStringLiteral("polyline")) {
      // Each step of a polyline is one line.
      shape.kind = QStringLiteral("line");
      // A line in Expected() has no fill, so one inherited from a group is dropped before
      // comparing.
      shape.fill = QColor();
      std::vector<double> points;
      for (const QString& v :
           a.value("points").toString().split(QRegularExpression("[ ,]"), Qt::SkipEmptyParts)) {
        points.push_back(v.toDouble());
      }
      for (std::size_t i = 2; i + 1 < points.size(); i += 2) {
        shape.at.assign(points.begin() + i - 2, points.begin() + i + 2);
        shapes.push_back(shape);
      }
      continue;
    } else if (name == QStringLiteral("rect")) {
      for (const char* n : {"x", "y", "width", "height"}) number(n);
    } else if (name == QStringLiteral("circle")) {
      for (const char* n : {"cx", "cy", "r"}) number(n);
    } else if (name == QStringLiteral("ellipse")) {
      for (const char* n : {"cx", "cy", "rx", "ry"}) number(n);
    } else if (name == QStringLiteral("text")) {
      // Letters are painted with the fill, and Expected() gives texts no stroke, so an inherited
      // one is dropped.
      shape.stroke = QColor();
      shape.stroke_width = 0;
      for (const char* n : {"x", "y"}) number(n);
      // Reads on to the closing tag. A child element inside the text counts as an error for
      // readElementText(), which ends the loop and reaches the qFatal below.
      shape.text = xml.readElementText();
    } else {
      // Elements of other kinds leave no shape. An operation written as a path, say, would
      // therefore be missing when the lists are compared.
      continue;
    }
    shapes.push_back(shape);
  }
  // QVERIFY leaves a test with a plain return, which a function with a result cannot do, so a
  // broken document ends the whole run.
  if (xml.hasError()) qFatal("SVG does not parse: %s", qPrintable(xml.errorString()));
  return shapes;
}

// What each recorded operation must leave in the SVG document: lines through pixel centres with
// their pen, shapes outlined with the pen and filled with the brush, texts on brush-filled cells
// as wide as the window's, with the baseline a font ascent below their top.
std::vector<Shape> Expected(const std::vector<Op>& ops) {
  std::vector<Shape> shapes;
  for (const Op& op : ops) {
    const platform::CanvasState& s = op.state;
    const QColor pen = app::ResolveColor(s.pen.color);
    const QColor brush = app::ResolveColor(s.brush);
    // A pen of width 0 still draws a line one pixel wide.
    const int width = std::max(1, s.pen.width);
    // The right and bottom edges are exclusive and the outline runs through pixel centres: x from
    // 10 to 20 gives l = 10.5 and w = 9, so it ends at 19.5, the centre of pixel 19. The corners
    // may come in either order.
    const double l = std::min(op.x1, op.x2) + 0.5, t = std::min(op.y1, op.y2) + 0.5;
    const double w = std::abs(op.x2 - op.x1) - 1, h = std::abs(op.y2 - op.y1) - 1;
    switch (op.kind) {
      // Moving draws nothing, and the start of a line is not lost by skipping it, since LineTo has
      // its own in x1 and y1.
      case Op::Kind::MoveTo:
        break;
      case Op::Kind::LineTo:
        // A line of no length leaves nothing with a thin pen but a round dot with a wide one:
        // width 3 at 10, 20 gives a circle around 10.5, 20.5 with radius 1.5, filled with the
        // pen's colour.
        if (op.x1 != op.x2 || op.y1 != op.y2) {
          shapes.push_back(MakeShape("line", {}, pen, width,
                                     {op.x1 + 0.5, op.y1 + 0.5, op.x2 + 0.5, op.y2 + 0.5}));
        } else if (width > 1) {
          shapes.push_back(
              MakeShape("circle", pen, {}, 0, {op.x1 + 0.5, op.y1 + 0.5, width / 2.0}));
        }
        break;
      case Op::Kind::Rectangle:
        shapes.push_back(MakeShape("rect", brush, pen, width, {l, t, w, h}));
        break;
      case Op::Kind::Ellipse:
        // Equal sides must come out as a circle, which has three numbers instead of four: a box
        // from 10 to 21 both ways has w = h = 10 and gives centre 15.5, 15.5 and radius 5.
        shapes.push_back(
            w == h ? MakeShape("circle", brush, pen, width, {l + w / 2, t + h / 2, w / 2})
                   : MakeShape("ellipse", brush, pen, width, {l + w / 2, t + h / 2, w / 2, h / 2}));
        break;
      case Op::Kind::TextOut: {
        QFont font = app::MakeFont(QString::fromStdString(s.font.name), s.font.size);
        font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferMatch | QFont::NoAntialias));
        // One pixel is enough, as the metrics take the resolution from the device and nothing is
        // drawn on it.
        QImage device(1, 1, QImage::Format_RGB32);
        const QFontMetrics metrics(font, &device);
        const QString text = QString::fromStdString(op.text);
        // One text leaves two shapes, the cell first so that the letters lie on top of it. The
        // operation gives the top of the cell while SVG places text by its baseline: top 100 with
        // an ascent of 11 makes y 111.
        shapes.push_back(
            MakeShape("rect", brush, {}, 0,
                      {double(op.x1), double(op.y1), double(metrics.horizontalAdvance(text)),
                       double(metrics.height())}));
        shapes.push_back(MakeShape("text", app::ResolveColor(s.font.color), {}, 0,
                                   {double(op.x1), double(op.y1 + metrics.ascent())}, text));
        break;
      }
    }
  }
  return shapes;
}

// How many pages a PDF file has: its page objects, not the page tree.
int PdfPages(const QByteArray& pdf) {
  // The page tree is of type /Pages, which begins with the same letters, so the byte after /Page
  // has to be looked at too. Each page object matches just one of the four endings.
  return int(pdf.count(QByteArray("/Type /Page\n")) + pdf.count(QByteArray("/Type /Page ")) +
             pdf.count(QByteArray("/Type /Page/")) + pdf.count(QByteArray("/Type /Page>")));
}

// A file that is missing or cannot be opened reads as empty, so a check of its contents fails
// instead of stopping the run.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A FIFO at path with a reader in a thread, there before any writer: everything written into it
// until the writer closes.
class FifoReader {
 public:
  explicit FifoReader(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Without a FIFO no thread starts, and Finish() returns no bytes.
    if (::mkfifo(name.constData(), 0600) != 0) return;
    // Opened here and not in the thread, so the reader is in place when the constructor returns.
    // O_NONBLOCK lets the open succeed with no writer yet; a plain one would wait for it.
    fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    thread_ = std::thread([this] {
      char buffer[65536];
      // A FIFO shows no hang-up before its first writer has come.
      for (pollfd ready{fd_, POLLIN, 0}; ::poll(&ready, 1, 20000) > 0;) {
        // A read of 0 bytes means that the writer has closed. EAGAIN and EINTR only mean trying
        // again, and 20 seconds without any event end the loop, so a writer that never comes
        // cannot hang the run.
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) got_.append(buffer, n);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
      }
    });
  }
  ~FifoReader() { Finish(); }
  // Waits for the thread before closing the descriptor and handing out the bytes, since the thread
  // uses both without a lock. A second call, such as the destructor's, finds nothing to join or
  // close and returns the same bytes.
  QByteArray Finish() {
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return got_;
  }

 private:
  int fd_ = -1;
  // Filled by the thread, so to be read only after the join in Finish().
  QByteArray got_;
  std::thread thread_;
};

bool IsFifo(const QString& path) {
  struct stat info {};
  // lstat does not follow links, so a link put in the FIFO's place counts as a change, just as a
  // regular file does.
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}


}  // namespace

// Works on the window frm_, which init() opens anew before each test and each data row and
// cleanup() destroys, so controls switched in one test are not met in that window by the next.
class PictureExportTest : public QObject, private WindowFixture {
  Q_OBJECT

 public:
  explicit PictureExportTest(QString config) : config_(std::move(config)) {}

 private:
  std::size_t Errors() const { return dialogs_.OfKind(DialogCall::Kind::Error).size(); }
  // Needs at least one recorded error, as back() of an empty list is undefined. Tests call it
  // after an export or printout that was refused.
  std::string LastError() const { return dialogs_.OfKind(DialogCall::Kind::Error).back().text; }
  void SwitchEverythingOn() {
    for (const char* name : {"cc1", "ccn", "ccs", "ccm", "cc"}) {
      QTest::mouseClick(Control(name), Qt::LeftButton);
    }
    Control<QAbstractButton>("rb2")->click();
    // Lets the repaints posted by the clicks happen before a test reads the surface.
    QCoreApplication::processEvents();
  }

  QString config_;  // XDG_CONFIG_HOME of this run, empty at the start

 private slots:
  void initTestCase() { platform::SetDecimalSeparator(','); }
  void init() { QVERIFY(OpenNewWindow()); }
  void cleanup() { frm_.reset(); }

  void SvgHoldsTheRecordedOperations_data() {
    QTest::addColumn<bool>("everything");
    QTest::newRow("defaults") << false;
    QTest::newRow("every overlay, smoothed lines") << true;
  }
  void SvgHoldsTheRecordedOperations() {
    QFETCH(bool, everything);
    field::Controls controls = field::DefaultControls();
    if (everything) {
      controls.node_values = controls.guides = controls.force_lines = controls.graph_paper =
          controls.equipotentials = true;
      controls.straight_lines = false;
    }
    field::Colours colours;
    field::SetStartColors(colours);
    // Two copies of one solved field, one for each drawing, so that the second does not start from
    // a state the first has already worked on.
    field::State recorded = fieldlab::testing::SolvedField();
    field::State drawn = recorded;
    RecordingCanvas canvas;
    picture::Redraw(recorded, colours, controls, canvas);
    const QByteArray svg = app::BoardSvg(drawn, colours, controls, QSize(643, 439));

    // The view box begins at y = 100, where the board begins in the window. The document thus
    // keeps window coordinates, and the recorded ones compare without a shift.
    QVERIFY(svg.contains("viewBox=\"0 100 643 300\""));
    const std::vector<Shape> expected = Expected(canvas.ops);
    const std::vector<Shape> shapes = ParseSvg(svg);
    // Guards against an empty pass: two lists with next to nothing in them would agree as well.
    QVERIFY(expected.size() > (everything ? 1000u : 100u));
    // Goes through the common length first, so a failure names the first shape that differs. A
    // mere difference in number is left to the comparison after the loop.
    for (std::size_t i = 0; i < std::min(expected.size(), shapes.size()); ++i) {
      if (!(shapes[i] == expected[i])) {
        QFAIL(qPrintable(QStringLiteral("shape %1: %2, expected %3")
                             .arg(i)
                             .arg(Describe(shapes[i]), Describe(expected[i]))));
      }
    }
    QCOMPARE(shapes.size(), expected.size());
    // Texts name the face they come out in, which a viewer can find.
    const QString face = QFontInfo(app::MakeFont(platform::kWindowFontName, 8)).family();
    QVERIFY(svg.contains(("font-family=\"" + face + "\"").toUtf8()));
  }

  void PngIsTheBoardAsTheWindowShowsIt() {
    SwitchEverythingOn();
    QTemporaryDir folder;
    const QString path = folder.filePath("поле.png");
    QVERIFY(frm_->ExportPicture(path));
    QImage png(path);
    // At the screen's density: on a scaled screen each pixel of the board is a block.
    const int ratio = frm_->Surface().DevicePixelRatio();
    QCOMPARE(png.size(), QSize(643, 300) * ratio);
    // copy() counts device pixels, so the offset is scaled like the size: at ratio 2 the cut
    // starts at row 200 and is 1286 by 600.
    QImage shown = frm_->Surface()
                       .Image()
                       .copy(QRect(QPoint(0, 100 * ratio), QSize(643, 300) * ratio))
                       .convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);  // a PNG file keeps the pixels, not the ratio
    // Images of different formats are unequal for QImage whatever their pixels, so both sides are
    // brought to RGB32.
    QCOMPARE(png.convertToFormat(QImage::Format_RGB32), shown);
    QCOMPARE(Errors(), std::size_t{0});
  }

  void BoardIsTheBandEveryRedrawPaintsCutAtTheWindow() {
    // The band is 800 wide and 300 high from y = 100. A window 643 wide cuts its width, one of 900
    // by 500 leaves it whole, and one 250 high leaves 250 - 100 = 150 rows.
    QCOMPARE(app::BoardRect(QSize(643, 439)), QRect(0, 100, 643, 300));
    QCOMPARE(app::BoardRect(QSize(900, 500)), QRect(0, 100, 800, 300));
    QCOMPARE(app::BoardRect(QSize(300, 250)), QRect(0, 100, 300, 150));
    // At twice the density the board has twice the pixels and the same size on the screen.
    QImage surface(1286, 878, QImage::Format_RGB32);
    surface.fill(Qt::white);
    // At ratio 2 the band starts at device row 200. Red marks the last row above it and blue its
    // first, so a cut one row too high would put red at the top of the board.
    surface.setPixel(0, 199, qRgb(255, 0, 0));
    surface.setPixel(0, 200, qRgb(0, 0, 255));
    surface.setDevicePixelRatio(2);
    const QImage board = app::BoardImage(surface);
    QCOMPARE(board.size(), QSize(1286, 600));
    QCOMPARE(board.devicePixelRatio(), 2.0);
    QCOMPARE(board.pixel(0, 0), qRgb(0, 0, 255));
  }

  void SvgExportWritesTheRedrawOfTheWindow() {
    QTemporaryDir folder;
    // The ending in capitals has to choose the SVG format too.
    const QString path = folder.filePath("поле.SVG");
    QVERIFY(frm_->ExportPicture(path));
    // A copy, so drawing the expected document does not work on the window's own state.
    field::State state = frm_->State();
    const QByteArray expected =
        app::BoardSvg(state, frm_->Colours(), frm_->GatherControls(), frm_->size());
    QCOMPARE(Contents(path), expected);
  }

  void CopyPutsTheBoardOnTheClipboard() {
    frm_->CopyPicture();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
             frm_->BoardImage().convertToFormat(QImage::Format_RGB32));
  }

  void PrintedPdfHasOnePage() {
    QTemporaryDir folder;
    const QString path = folder.filePath("поле.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QVERIFY(frm_->PrintPicture(printer));
    const QByteArray pdf = Contents(path);
    QVERIFY(pdf.startsWith("%PDF-"));
    QCOMPARE(PdfPages(pdf), 1);
    // The single entry also shows that no helper file was left beside the printout.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"поле.pdf"}));
  }

  // Nothing is written, the old file stays, and the error box says why.
  void FailedExportsSayWhyAndKeepTheOldFile_data() {
    QTest::addColumn<QString>("name");  // in a fresh folder holding "old.png" and folder "dir"
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "нет/поле.png"
                                    << "нет папки «%1/нет»";
    QTest::newRow("a folder by that name") << "dir.png"
                                           << "под этим именем уже есть папка";
    // 252 letters and the ending make 256 bytes, one over the longest name that
    // ANameAsLongAsTheSystemAllowsIsWritten() uses.
    QTest::newRow("a name over the system's limit")
        << QString(252, 'n') + ".png"
        << "имя файла или путь к нему длиннее, чем допускает система";
    QTest::newRow("another kind of file")
        << "old.jpg"
        << "Рисунок пишется в файл PNG или SVG: имя «%1/old.jpg» должно кончаться на .png или "
           ".svg";
  }
  void FailedExportsSayWhyAndKeepTheOldFile() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QDir dir(folder.path());
    QVERIFY(dir.mkdir("dir.png"));
    QFile old(dir.filePath("old.jpg"));
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    const QStringList before = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QVERIFY(!frm_->ExportPicture(dir.filePath(name)));
    QCOMPARE(Errors(), std::size_t{1});
    // arg() is called only where there is a %1 to fill, because Qt warns about a text without one.
    QString message = reason.contains("%1") ? reason.arg(folder.path()) : reason;
    // The reason for a wrong kind of file is a whole message by itself; the others follow the
    // common beginning that names the file.
    if (!message.startsWith(QStringLiteral("Рисунок"))) {
      message = QStringLiteral("Файл «%1» не записан: %2").arg(dir.filePath(name), message);
    }
    QCOMPARE(QString::fromStdString(LastError()), message);
    // The same list as before means that the refused export added and removed no visible entry,
    // the folder dir.png included.
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QCOMPARE(Contents(dir.filePath("old.jpg")), QByteArray("old"));
  }

  void AWindowShowingNoBoardExportsNothing() {
    // The board starts at y = 100, so a window 90 high shows none of it.
    frm_->resize(400, 90);
    QCoreApplication::processEvents();
    QTemporaryDir folder;
    for (const char* name : {"поле.png", "поле.svg"}) {
      QVERIFY(!frm_->ExportPicture(folder.filePath(name)));
      QCOMPARE(LastError(), std::string("Поле не видно в окне: рисовать нечего"));
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
  }

  // A folder a teacher prepared: a writable old picture in it is overwritten in place, a
  // read-only one is kept.
  void ReadOnlyFolderHasOnlyAWritableFileOverwritten_data() {
    QTest::addColumn<bool>("writable");
    QTest::newRow("writable file") << true;
    QTest::newRow("read-only file") << false;
  }
  void ReadOnlyFolderHasOnlyAWritableFileOverwritten() {
    QFETCH(bool, writable);
    // Permission bits do not hold root back, so neither row would test anything.
    if (::geteuid() == 0) QSKIP("root writes into a read-only folder");
    QTemporaryDir folder;
    const QString path = folder.filePath("поле.png");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    if (!writable) QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    // Without write permission no new file can be made in the folder, so replacing the picture by
    // a finished temporary one is impossible and only writing into it remains.
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    QCOMPARE(frm_->ExportPicture(path), writable);
    // QTemporaryDir needs the write permission back to remove the folder and its contents.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (writable) {
      QCOMPARE(Errors(), std::size_t{0});
      QVERIFY(Contents(path).startsWith("\x89PNG"));
    } else {
      QCOMPARE(QString::fromStdString(LastError()),
               QStringLiteral("Файл «%1» не записан: файл защищён от записи").arg(path));
      QCOMPARE(Contents(path), QByteArray("old"));
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"поле.png"}));
  }

  // Pictures and printouts go where the name points: a FIFO takes them as a stream and stays a
  // FIFO, a link stays and its target in another folder is replaced.
  void FilesGoWhereTheNamePoints_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("starts");
    QTest::newRow("png") << "png" << QByteArray("\x89PNG\r\n\x1a\n");
    QTest::newRow("svg") << "svg" << QByteArray("<?xml");
    QTest::newRow("pdf") << "pdf" << QByteArray("%PDF-");
  }
  void FilesGoWhereTheNamePoints() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, starts);
    QTemporaryDir folder;
    const QDir dir(folder.path());
    // ExportPicture() takes only PNG and SVG names, so the PDF row goes through a printer.
    auto write = [&](const QString& path) {
      if (kind != QStringLiteral("pdf")) return frm_->ExportPicture(path);
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path);
      return frm_->PrintPicture(printer);
    };

    const QString pipe = dir.filePath("pipe." + kind);
    // Must come before the write: a FIFO without a reader is refused, as
    // AFifoNobodyReadsIsRefusedAtOnce() checks.
    FifoReader reader(pipe);
    QVERIFY(write(pipe));
    const QByteArray streamed = reader.Finish();
    QVERIFY2(streamed.startsWith(starts), streamed.left(16).constData());
    QVERIFY(IsFifo(pipe));

    QVERIFY(dir.mkdir("a") && dir.mkdir("b"));
    const QString target = dir.filePath("b/target." + kind);
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    const QString link = dir.filePath("a/link." + kind);
    // The relative target counts from the folder of the link, not from the current one, so taking
    // it literally would miss the file in b.
    QVERIFY(QFile::link("../b/target." + kind, link));
    QVERIFY(write(link));
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QVERIFY(Contents(target).startsWith(starts));
    // Two printouts may differ in the creation time stored in them, so a PDF is checked by its
    // beginning only.
    if (kind != QStringLiteral("pdf")) QCOMPARE(Contents(target), streamed);
    // Hidden and System make the list show dot files and special files too, so a temporary file
    // left beside the link or, in the next check, beside its target would be seen.
    QCOMPARE(QDir(dir.filePath("a"))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList({"link." + kind}));
    QCOMPARE(QDir(dir.filePath("b"))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList({"target." + kind}));
    QCOMPARE(Errors(), std::size_t{0});
  }

  // Nobody reads the FIFO: the window says so at once instead of waiting for a reader.
  void AFifoNobodyReadsIsRefusedAtOnce() {
    QTemporaryDir folder;
    const QString pipe = folder.filePath("pipe.png");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(!frm_->ExportPicture(pipe));
    QCOMPARE(QString::fromStdString(LastError()),
             QStringLiteral("Файл «%1» не записан: канал «%1» никто не читает").arg(pipe));
    QVERIFY(IsFifo(pipe));
  }

  void AFileSizeLimitIsSaidSoAndKeepsTheOldFile() {
    QTemporaryDir folder;
    const QString path = folder.filePath("поле.png");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    // Going over the limit sends this signal, which by default ends the process. Ignored, it lets
    // the write fail with an error that the window can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit drops to 100 bytes. The hard one stays, since an ordinary process could
    // not raise it again afterwards.
    const rlimit small{100, limit.rlim_max};
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit is back; a QVERIFY here could return
    // early and leave the later tests under 100 bytes.
    const bool written = frm_->ExportPicture(path);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    QVERIFY(!written);
    QCOMPARE(QString::fromStdString(LastError()),
             QStringLiteral("Файл «%1» не записан: превышен предельный размер файла").arg(path));
    QCOMPARE(Contents(path), QByteArray("old"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"поле.png"}));
  }

  void ANameAsLongAsTheSystemAllowsIsWritten() {
    QTemporaryDir folder;
    const QString name = QString(251, 'n') + ".png";  // 255 bytes
    // A temporary name made by lengthening this one would go over the limit, so the export must
    // manage without such a name.
    QVERIFY(frm_->ExportPicture(folder.filePath(name)));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({name}));
  }

  // The print dialog proposes the current folder and never opens the file it prints into: a
  // FIFO's reader gets the whole page, not first an empty open of the dialog's own; a relative
  // name is taken in the current folder.
  void ThePrintDialogLeavesTheFileToTheProgram() {
    QTemporaryDir folder;
    // The current folder belongs to the whole process, so it is kept here to be set back after the
    // dialogs.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    const QString pipe = folder.filePath("pipe.pdf");
    // One reader serves both rounds but stops at the first close by a writer, so an empty open by
    // the dialog would leave it without the page.
    FifoReader reader(pipe);
    QString proposed;
    QStringList typed = {pipe, QStringLiteral("relative.pdf")};
    for (const QString& name : typed) {
      // Both helpers are set up before PrintPicture(), which returns only when its dialogs are
      // done: first the preview, then the print dialog opened from it.
      OnPreviewPrint();
      OnPrintDialog([&](QPrintDialog* dialog) {
        auto* field = dialog->findChild<QLineEdit*>("filename");
        QVERIFY(field && field->isEnabled());
        proposed = field->text();
        field->setText(name);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      });
      frm_->PrintPicture();
      // Holds in the second round too, so the name typed in the first is not what the dialog
      // proposes next.
      QCOMPARE(proposed, folder.filePath("лист.pdf"));
    }
    const QByteArray streamed = reader.Finish();
    // Set back only now, because the relative name had to be resolved while the temporary folder
    // was current.
    QDir::setCurrent(before);
    QCOMPARE(Errors(), std::size_t{0});
    QVERIFY(streamed.startsWith("%PDF-"));
    QCOMPARE(PdfPages(streamed), 1);
    QVERIFY(IsFifo(pipe));
    QVERIFY(Contents(folder.filePath("relative.pdf")).startsWith("%PDF-"));
    QCOMPARE(QDir(folder.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList({"pipe.pdf", "relative.pdf"}));
  }

  void ThePrintDialogDoesNotWaitForAFifosReader() {
    QTemporaryDir folder;
    const QString pipe = folder.filePath("pipe.pdf");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    OnPreviewPrint();
    OnPrintDialog([&](QPrintDialog* dialog) {
      dialog->findChild<QLineEdit*>("filename")->setText(pipe);
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    frm_->PrintPicture();
    QCOMPARE(QString::fromStdString(LastError()),
             QStringLiteral("Файл «%1» не записан: канал «%1» никто не читает").arg(pipe));
    QVERIFY(IsFifo(pipe));
  }

  // Through the real dialogs: the file gets the ending of the chosen kind, and the toolkit
  // stores nothing of what the dialogs saw.
  void DialogsWriteOnlyTheChosenFileAndStoreNothing() {
    QTemporaryDir folder;
    // The timer fires inside the dialog's own event loop, as ExportPicture() below does not return
    // until the dialog closes.
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      dialog->setDirectory(folder.path());
      // The user picks SVG: the combo box's own signals, as a click sends them.
      auto* kinds = dialog->findChild<QComboBox*>("fileTypeCombo");
      kinds->setCurrentIndex(1);
      emit kinds->activated(1);
      emit kinds->textActivated(kinds->currentText());
      // Typed without an ending, so the .svg of the file found afterwards can come only from the
      // chosen kind.
      dialog->findChild<QLineEdit*>("fileNameEdit")->setText("доска");
      // accept() is protected in QFileDialog and so is called by its name. Queued, it runs once
      // this function has returned.
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    frm_->ExportPicture();
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"доска.svg"}));
    QVERIFY(Contents(folder.filePath("доска.svg")).startsWith("<?xml"));

    QTimer::singleShot(0, this, [] {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      QVERIFY(preview);
      // Closing the preview must print nothing and count as no error.
      preview->reject();
    });
    frm_->PrintPicture();
    QCOMPARE(Errors(), std::size_t{0});
    // The window goes first, so that anything stored on closing would be found as well. The reset
    // in cleanup() then has nothing left to do.
    frm_.reset();
    // The folder serves the whole run, so this also covers what the tests before this one might
    // have stored.
    QCOMPARE(QDir(config_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
  }
};

int main(int argc, char** argv) {
  // Whatever the toolkit would keep for the user would land here.
  QTemporaryDir config;
  // Has to be set before QApplication exists, so that the toolkit finds the temporary folder from
  // its start; hence a main of its own. The folder is declared first and so outlives both the
  // application and the test.
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  QApplication application(argc, argv);
  PictureExportTest test(config.path());
  return QTest::qExec(&test, argc, argv);
}

#include "picture_export_test.moc"
