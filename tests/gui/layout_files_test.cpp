// SPDX-License-Identifier: MIT
// Layout files as the student uses them: save, open, the title, closing with changes, failed
// saves and every kind of bad file.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>

#include "layout/layout.h"
#include "layout/layout_file.h"
#include "layout_window_fixture.h"
#include "platform/numbers.h"
#include "report/report.h"

using fieldlab::app::LayoutDialogs;
using fieldlab::testing::DialogCall;
using fieldlab::testing::FindControl;
using fieldlab::testing::LayoutWindowFixture;
using fieldlab::testing::ScriptedDialogs;
using fieldlab::testing::ScriptedLayoutDialogs;
namespace field = fieldlab::field;
namespace layout = fieldlab::layout;
namespace platform = fieldlab::platform;
namespace report = fieldlab::report;

namespace {

// Takes the window through saving, opening and closing layout files and compares the outcome with
// the bytes on disk, the title, the modified flag and the error messages. Qt Test calls init
// before each test, which gives it an empty temporary folder and a new window. Scripted dialogs
// play the user: a test first queues potentials in dialogs_.inputs and file names or save
// decisions in files_, then acts, then reads files_.asked and Errors(). Tests about unsaved
// changes save once at the start, because the window asks about changes only when it belongs to a
// file.
const QString kTitle =
    QStringLiteral("ЛАБА ПО ТОЭ: МОДЕЛИРОВАНИЕ И РАСЧЕТ ПЛОСКОПАРАЛЛЕЛЬНЫХ ПОЛЕЙ МЕТОДОМ СЕТОК");

// A file that cannot be opened gives the same empty array as an empty file, so a comparison says
// something only against bytes known not to be empty.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// A failed check here returns from this helper only: Qt Test records the failure, but the calling
// test runs on. The file is closed when the function ends, so the caller can open it at once.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

// A FIFO at path with a reader in a thread, there before any writer: everything written into it
// until the writer closes.
class FifoReader {
 public:
  // When the constructor returns, the reading end is already open. If the FIFO cannot be made, fd_
  // stays -1 and no thread starts, so Finish() gives an empty array and the test's comparison
  // fails.
  explicit FifoReader(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkfifo(name.constData(), 0600) != 0) return;
    // A plain read-only open of a FIFO waits for a writer. Here the writer is the save that the
    // same test thread makes later, so without O_NONBLOCK the test would stop at this line.
    fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    // A pipe holds a limited amount, so a writer can block until somebody reads; the save occupies
    // the test thread, hence a second one. Each poll waits at most 20 seconds, so a save that
    // never opens the pipe ends the loop instead of hanging the run.
    thread_ = std::thread([this] {
      char buffer[65536];
      // A FIFO shows no hang-up before its first writer has come.
      for (pollfd ready{fd_, POLLIN, 0}; ::poll(&ready, 1, 20000) > 0;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) got_.append(buffer, n);
        // Zero bytes mean that the writer has closed its end. EAGAIN and EINTR only mean that
        // nothing could be read this time, so the loop polls again; another error ends it.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
      }
    });
  }
  // A failed check makes a test return before its own Finish(), and destroying a std::thread that
  // is still joinable ends the whole program.
  ~FifoReader() { Finish(); }
  // The join comes first for two reasons: the thread still polls fd_, and got_ belongs to it until
  // it ends. A second call finds nothing to join or close and returns the same bytes.
  QByteArray Finish() {
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return got_;
  }

 private:
  int fd_ = -1;
  QByteArray got_;
  std::thread thread_;
};

// Uses lstat, which does not follow links, so a link to a FIFO counts as no FIFO. A missing path
// gives false as well.
bool IsFifo(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

}  // namespace

class LayoutFilesTest : public QObject, private LayoutWindowFixture {
  Q_OBJECT

 private:
  // Held by pointer so that init can replace the folder for every test; destroying the object
  // removes the folder with its files.
  std::unique_ptr<QTemporaryDir> folder_;

  // Only builds the name; nothing is created, so it serves for files that must not exist too.
  QString Path(const QString& name) const { return folder_->filePath(name); }
  // Leaves out other kinds of dialog, such as the question for a potential, so that a test can
  // count errors alone.
  std::vector<DialogCall> Errors() const { return dialogs_.OfKind(DialogCall::Kind::Error); }

  // Strokes, a freed bus node, switches, texts and a colour: a layout unlike the start.
  void BuildByHand() {
    // Two answers serve three strokes, because the one with Ctrl frees its node and asks for no
    // potential.
    dialogs_.inputs = {"7", "-2,5"};
    // Nodes lie 30 pixels apart: the column is (x - 20) / 30 and the row (400 - y) / 30. So (110,
    // 250) is row 5, column 3, and (320, 100) is row 10, column 10.
    Stroke({110, 250}, {140, 250});                       // (5, 3) - (5, 4) at 7
    Stroke({260, 160}, {260, 130});                       // (8, 8) - (9, 8) at -2,5
    Stroke({320, 100}, {320, 100}, Qt::ControlModifier);  // the bus node (10, 10) freed
    QTest::mouseClick(Control("cc"), Qt::LeftButton);
    Control<QRadioButton>("rb2")->click();
    Control<QLineEdit>("e1")->setText("0,001");
    frm_->Colours().FrameColor = platform::clGreen;
  }

 private slots:
  // The potentials and texts typed in these tests, such as -2,5 and 0,001, are written with a
  // comma.
  void initTestCase() { platform::SetDecimalSeparator(','); }

  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QVERIFY(OpenWindowWithFiles());
  }
  void cleanup() {
    // The window goes first, while the folder its layout file lies in still exists.
    frm_.reset();
    folder_.reset();
  }

  void AnOpenedFileGivesTheBoardAndReportOfTheHandBuiltLayout() {
    BuildByHand();
    files_.save_names = {Path("lab.fieldlab")};
    QVERIFY(frm_->SaveLayout());  // no file yet: asks where
    // The entry also records the name the window proposed: a default one in the current folder.
    QCOMPARE(files_.asked, QStringList({"save " + QDir::current().filePath("схема.fieldlab")}));

    // The second window has dialogs of its own, so its calls can be checked apart from the first
    // one's. They are declared before the window and therefore outlive it.
    ScriptedDialogs other_dialogs;
    ScriptedLayoutDialogs other_files;
    fieldlab::app::Tfrm other(&other_dialogs);
    other.SetLayoutDialogs(&other_files);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other_files.open_names = {Path("lab.fieldlab")};
    QVERIFY(other.OpenLayout());
    QVERIFY(other_dialogs.calls.empty());
    QVERIFY(layout::SameLayout(other.CurrentLayout(), frm_->CurrentLayout()));
    QCOMPARE(other.Colours().FrameColor, platform::clGreen);
    QVERIFY(FindControl<QRadioButton>(other, "rb2")->isChecked());

    // Both windows run the same handler, so a difference in the report or in the picture can only
    // come from what the file carried over.
    frm_->q1Click();
    other.q1Click();
    QCOMPARE(report::ReportText(other.State()), report::ReportText(frm_->State()));
    QCOMPARE(other.Surface().Image(), frm_->Surface().Image());
  }

  void TitleNamesTheFileAndMarksUnsavedChanges() {
    dialogs_.inputs = {"3"};
    Stroke({260, 250}, {290, 250});
    QCOMPARE(frm_->windowTitle(), kTitle);  // no file: as always
    QVERIFY(!frm_->isWindowModified());

    files_.save_names = {Path("a.fieldlab")};
    QVERIFY(frm_->SaveLayoutAs());
    // windowTitle() returns the [*] as it was set; Qt shows an asterisk in its place while the
    // window is marked as modified.
    QCOMPARE(frm_->windowTitle(), "a.fieldlab[*] — " + kTitle);
    QVERIFY(!frm_->isWindowModified());

    struct {
      const char* what;
      std::function<void()> change;
      bool modified;
    } steps[] = {
        {"Ctrl-free",
         [&] {
           Stroke({260, 250}, {290, 250}, Qt::ControlModifier);
         },
         true},
        {"undo", [&] { frm_->Session().Undo(); }, false},
        {"switch", [&] { QTest::mouseClick(Control("ccm"), Qt::LeftButton); }, true},
        {"switch back", [&] { QTest::mouseClick(Control("ccm"), Qt::LeftButton); }, false},
        {"text", [&] { Control<QLineEdit>("ed")->setText("7"); }, true},
        {"text back", [&] { Control<QLineEdit>("ed")->setText("5"); }, false},
        {"colour",
         [&] {
           dialogs_.answers = {platform::Answer::No};  // the dialogue's reset to fixed colours
           Control<QAbstractButton>("Button4")->click();
         },
         true},
    };
    // The steps build on one another in a single window. Each undo or change back restores the
    // saved layout and must clear the mark, so the mark has to follow the difference from the
    // file, not the fact that something was edited.
    for (const auto& step : steps) {
      step.change();
      QVERIFY2(frm_->isWindowModified() == step.modified, step.what);
    }
    QVERIFY(frm_->SaveLayout());  // to the same file, without a question
    QVERIFY(!frm_->isWindowModified());
    // The one question is that of SaveLayoutAs above.
    QCOMPARE(files_.asked.size(), 1);
  }

  void ClosingAsksOnlyAboutUnsavedChangesOfAFile_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    // The answer travels as an int, which QFETCH can read without registering the enum as a
    // metatype; the test casts it back.
    QTest::newRow("save") << int(LayoutDialogs::SaveChanges::Save) << true << true;
    QTest::newRow("discard") << int(LayoutDialogs::SaveChanges::Discard) << true << false;
    QTest::newRow("cancel") << int(LayoutDialogs::SaveChanges::Cancel) << false << false;
  }
  void ClosingAsksOnlyAboutUnsavedChangesOfAFile() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    files_.save_names = {Path("b.fieldlab")};
    QVERIFY(frm_->SaveLayoutAs());
    const QByteArray before = ReadAll(Path("b.fieldlab"));
    // Closing only hides this window, so the same object can be shown again for the second half of
    // the test.
    QVERIFY(frm_->close());  // nothing changed: no question
    QVERIFY(files_.asked.filter("changes").isEmpty());

    frm_->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm_.get()));
    dialogs_.inputs = {"4"};
    Stroke({260, 250}, {290, 250});
    files_.save_changes = {LayoutDialogs::SaveChanges(answer)};
    QCOMPARE(frm_->close(), closes);
    // The filter drops the entry of the first save. One question must remain, naming the file,
    // whatever the answer was.
    QCOMPARE(files_.asked.filter("changes"), QStringList({"changes " + Path("b.fieldlab")}));
    // One comparison covers all three rows: the bytes must differ after Save and stay the same
    // after Discard and Cancel.
    QCOMPARE(ReadAll(Path("b.fieldlab")) != before, saved);
    QCOMPARE(frm_->isVisible(), !closes);
  }

  void WithoutAFileClosingAsksNothing() {
    dialogs_.inputs = {"4"};
    Stroke({260, 250}, {290, 250});
    // The stroke is a change, but there is no file it could be missing from, so nothing is asked.
    QVERIFY(frm_->close());
    QVERIFY(files_.asked.isEmpty());
  }

  void OpeningAnotherFileAsksAboutUnsavedChangesFirst() {
    files_.save_names = {Path("c.fieldlab")};
    QVERIFY(frm_->SaveLayoutAs());
    dialogs_.inputs = {"4"};
    Stroke({260, 250}, {290, 250});
    const layout::Layout changed = frm_->CurrentLayout();
    files_.save_changes = {LayoutDialogs::SaveChanges::Cancel};
    QVERIFY(!frm_->OpenLayout());
    // The list ends with the question about the changes: after Cancel the window must not go on to
    // ask which file to open.
    QCOMPARE(files_.asked, QStringList({"save " + QDir::current().filePath("схема.fieldlab"),
                                        "changes " + Path("c.fieldlab")}));
    QVERIFY(layout::SameLayout(frm_->CurrentLayout(), changed));
  }

  void AFailedSaveSaysWhyAndKeepsTheOldFile() {
    files_.save_names = {Path("d.fieldlab")};
    QVERIFY(frm_->SaveLayoutAs());
    const QByteArray old = ReadAll(Path("d.fieldlab"));
    dialogs_.inputs = {"4"};
    Stroke({260, 250}, {290, 250});

    // A limit of 100 bytes a file: the new file fails half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit is lowered. The hard one stays, since a process without privileges could
    // not raise it again afterwards.
    const rlimit small{100, limit.rlim_max};
    // With SIGXFSZ ignored, a write past the limit fails with an error code; by default the signal
    // would end the test program.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = frm_->SaveLayout();
    // Restored before any check, because a failing check returns at once and would leave the limit
    // in force for the tests that follow.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    QVERIFY(!saved);
    QCOMPARE(ReadAll(Path("d.fieldlab")), old);
    // The half-written new file must be gone as well, not only the old one kept.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList({"d.fieldlab"}));

    // A folder that is not there.
    files_.save_names = {Path("missing/e.fieldlab")};
    QVERIFY(!frm_->SaveLayoutAs());

    const auto errors = Errors();
    QCOMPARE(errors.size(), std::size_t(2));
    QCOMPARE(QString::fromStdString(errors[0].text),
             QString("Схема не сохранена в «d.fieldlab»: превышен предельный размер файла; "
                     "прежний файл не изменён"));
    QCOMPARE(QString::fromStdString(errors[1].text),
             "Схема не сохранена в «e.fieldlab»: нет папки «" + Path("missing") +
                 "»; прежний файл не изменён");
    // The window still belongs to the file it had and shows the changes as unsaved.
    QCOMPARE(frm_->LayoutFile(), Path("d.fieldlab"));
    QVERIFY(frm_->isWindowModified());
  }

  // A save goes where the name points: into a FIFO as a stream, through a link to its target in
  // another folder (the link stays), and under a name as long as the system allows.
  void SavesGoWhereTheNamePoints() {
    BuildByHand();
    files_.save_names = {Path("plain.fieldlab")};
    QVERIFY(frm_->SaveLayoutAs());
    // These bytes are the yardstick for the saves below, since the layout does not change any
    // more.
    const QByteArray text = ReadAll(Path("plain.fieldlab"));
    QVERIFY(text.startsWith("fieldlab-layout 1\n"));

    FifoReader reader(Path("pipe.fieldlab"));
    files_.save_names = {Path("pipe.fieldlab")};
    QVERIFY(frm_->SaveLayoutAs());
    // Finish() returns only after the reading has ended, so the whole stream is compared and not a
    // first piece of it.
    QCOMPARE(reader.Finish(), text);
    QVERIFY(IsFifo(Path("pipe.fieldlab")));

    QVERIFY(QDir(folder_->path()).mkdir("a") && QDir(folder_->path()).mkdir("b"));
    // The target starts with other bytes, so a save that never reaches it cannot pass unnoticed.
    WriteAll(Path("b/target.fieldlab"), "old");
    // A relative link is resolved from the folder it lies in, here a, and not from the current
    // folder.
    QVERIFY(QFile::link("../b/target.fieldlab", Path("a/link.fieldlab")));
    files_.save_names = {Path("a/link.fieldlab")};
    QVERIFY(frm_->SaveLayoutAs());
    QCOMPARE(QFileInfo(Path("a/link.fieldlab")).symLinkTarget(), Path("b/target.fieldlab"));
    QCOMPARE(ReadAll(Path("b/target.fieldlab")), text);

    // 246 letters and the 9 of the suffix make 255. A save that goes through a temporary file
    // cannot form its name by adding to this one.
    const QString longest = QString(246, 'n') + ".fieldlab";  // 255 bytes
    files_.save_names = {Path(longest)};
    QVERIFY(frm_->SaveLayoutAs());
    QCOMPARE(ReadAll(Path(longest)), text);
    QCOMPARE(frm_->LayoutFile(), Path(longest));

    QVERIFY(Errors().empty());
    // Hidden is there to catch temporary files left behind, System because QDir lists a FIFO only
    // with it.
    const auto hidden = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    QCOMPARE(QDir(folder_->path()).entryList(hidden),
             QStringList({"a", "b", longest, "pipe.fieldlab", "plain.fieldlab"}));
    QCOMPARE(QDir(Path("a")).entryList(hidden), QStringList({"link.fieldlab"}));
    QCOMPARE(QDir(Path("b")).entryList(hidden), QStringList({"target.fieldlab"}));
  }

  // A folder a teacher prepared takes no new file: a layout saved over itself there is written
  // in place, a new one is refused with the folder named.
  void AReadOnlyFolderTakesASaveOverItsOwnFile() {
    if (::geteuid() == 0) QSKIP("root writes into a read-only folder");
    QVERIFY(QDir(folder_->path()).mkdir("lab"));
    files_.save_names = {Path("lab/own.fieldlab")};
    QVERIFY(frm_->SaveLayoutAs());
    // Read and execute let the owner list and enter the folder, but creating, renaming or deleting
    // entries in it fails. The file inside keeps its own write permission.
    QVERIFY(QFile::setPermissions(Path("lab"), QFile::ReadOwner | QFile::ExeOwner));
    BuildByHand();
    const bool saved = frm_->SaveLayout();
    files_.save_names = {Path("lab/new.fieldlab")};
    const bool saved_new = frm_->SaveLayoutAs();
    // Given back before the checks: a failing one would return early, and the temporary folder
    // could not be emptied.
    QFile::setPermissions(Path("lab"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(saved);
    QVERIFY(!saved_new);
    // The refused save under the new name leaves the layout alone, so the window's current one is
    // still what own.fieldlab must hold.
    QCOMPARE(ReadAll(Path("lab/own.fieldlab")),
             QByteArray::fromStdString(layout::WriteLayout(frm_->CurrentLayout())));
    QCOMPARE(QDir(Path("lab")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({"own.fieldlab"}));
    const auto errors = Errors();
    QCOMPARE(errors.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(errors[0].text),
             "Схема не сохранена в «new.fieldlab»: в папку «" + Path("lab") +
                 "» нельзя записывать; прежний файл не изменён");
  }

  void BadFilesAreRefusedAndChangeNothing_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("problem");
    const QByteArray h = "fieldlab-layout 1\n";
    auto row = [](const char* name, const QByteArray& file, const char* problem) {
      QTest::newRow(name) << file << QString::fromUtf8(problem);
    };
    row("empty", "", "файл пуст");
    row("not a layout", "hello\nend\n",
        "строка 1: это не файл схемы fieldlab: первая строка должна быть «fieldlab-layout 1»");
    row("wrong version", "fieldlab-layout 2\nend\n",
        "строка 1: версия формата 2 не поддерживается: эта программа читает версию 1");
    // The line named is the last one present: the header is 1, fa1 is 2 and the node, after which
    // the file stops, is 3.
    row("truncated", h + "fa1 = 18\nnode 5 8 3\n",
        "строка 3: файл обрывается на этой строке: нет последней строки «end»");
    row("cut inside a text", h + "fa1 = \"1", "строка 2: нет закрывающей кавычки");
    // The length is given because the data holds zero bytes, at the first of which a plain string
    // literal would end.
    row("binary junk", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
        "строка 1: двоичные данные или текст не в кодировке UTF-8");
    row("a NUL byte", h + QByteArray("ed = 1\0\nend\n", 12),
        "строка 2: двоичные данные или текст не в кодировке UTF-8");
    // 0xC3 opens a sequence of two bytes, but 0x28 is no continuation byte. The next row has a
    // well-formed pair that encodes a character in more bytes than it needs, which UTF-8 forbids.
    row("broken UTF-8", h + "ed = \xC3\x28\nend\n",
        "строка 2: двоичные данные или текст не в кодировке UTF-8");
    row("overlong UTF-8", h + "ed = \xC0\xAF\nend\n",
        "строка 2: двоичные данные или текст не в кодировке UTF-8");
    // The header and 999999 empty lines make a million lines in 1000017 bytes. That is still below
    // 1 MiB, so the missing end is reported and not the size.
    row("a million lines", h + QByteArray(999999, '\n'),
        "строка 1000000: файл обрывается на этой строке: нет последней строки «end»");
    // 18 bytes of header, 1048576 of filler and 5 for the line break and the end line make the
    // 1048599 in the message.
    row("over 1 MiB", h + QByteArray(1 << 20, '#') + "\nend\n", "файл больше 1 МиБ (1048599 байт)");
    row("a row above the grid", h + "node 11 8 1\nend\n",
        "строка 2: узел (ряд 11, столбец 8) вне сетки: ряды 1..10, столбцы 1..20");
    row("row 0", h + "node 0 8 1\nend\n",
        "строка 2: узел (ряд 0, столбец 8) вне сетки: ряды 1..10, столбцы 1..20");
    row("column 0", h + "node 5 0 1\nend\n",
        "строка 2: узел (ряд 5, столбец 0) вне сетки: ряды 1..10, столбцы 1..20");
    row("column 21", h + "node 5 21 1\nend\n",
        "строка 2: узел (ряд 5, столбец 21) вне сетки: ряды 1..10, столбцы 1..20");
    // The number does not fit into 32 bits, yet the message has to repeat it as written, not a
    // wrapped or clipped value.
    row("a row beyond int", h + "node 99999999999 8 1\nend\n",
        "строка 2: узел (ряд 99999999999, столбец 8) вне сетки: ряды 1..10, столбцы 1..20");
    // Row 9 and column 3 are both within the grid's ranges; the node is refused because the
    // corners of the grid do not belong to the cross.
    row("outside the cross", h + "node 9 3 1\nend\n",
        "строка 2: узел (ряд 9, столбец 3) вне креста");
    row("NaN", h + "node 5 8 nan\nend\n", "строка 2: потенциал «nan» не число (NaN)");
    row("infinity", h + "node 5 8 inf\nend\n", "строка 2: потенциал «inf» бесконечен");
    row("minus infinity", h + "node 5 8 -infinity\nend\n",
        "строка 2: потенциал «-infinity» бесконечен");
    // The largest Single is about 3.4e38. The next row tests the other end: 1e-50 lies below the
    // smallest one above zero and would silently become 0.
    row("beyond Single", h + "node 5 8 3.5e38\nend\n",
        "строка 2: потенциал «3.5e38» вне диапазона Single");
    row("below Single", h + "node 5 8 1e-50\nend\n",
        "строка 2: потенциал «1e-50» вне диапазона Single");
    row("a decimal comma", h + "node 5 8 1,5\nend\n",
        "строка 2: потенциал «1,5» не число: пишите с точкой, например 12.5, или free");
    row("a row that is no number", h + "node x 8 1\nend\n", "строка 2: ряд «x» не целое число");
    row("a node line too short", h + "node 5 8\nend\n",
        "строка 2: ожидается «node РЯД СТОЛБЕЦ ПОТЕНЦИАЛ»");
    row("a node twice", h + "node 5 8 1\nnode 5 8 2\nend\n",
        "строка 3: узел (ряд 5, столбец 8) уже задан в строке 2");
    row("a key twice", h + "cc = on\ncc = off\nend\n", "строка 3: ключ «cc» уже задан в строке 2");
    row("an unknown key", h + "colour = 1\nend\n", "строка 2: неизвестный ключ «colour»");
    row("a colour part beyond 255", h + "FrameColor = 256 0 0\nend\n",
        "строка 2: цвет «256 0 0» не годится: ожидается «красный зелёный синий» (каждый 0..255), "
        "имя цвета (clRed, clBtnFace, ...) или system 0..255");
    row("a colour of two parts", h + "FrameColor = 1 2\nend\n",
        "строка 2: цвет «1 2» не годится: ожидается «красный зелёный синий» (каждый 0..255), "
        "имя цвета (clRed, clBtnFace, ...) или system 0..255");
    row("a system colour beyond 255", h + "FrameColor = system 256\nend\n",
        "строка 2: цвет «system 256» не годится: ожидается «красный зелёный синий» (каждый "
        "0..255), имя цвета (clRed, clBtnFace, ...) или system 0..255");
    row("a switch neither on nor off", h + "cct = yes\nend\n",
        "строка 2: переключатель «cct»: ожидается on или off, а не «yes»");
    row("an unknown curve", h + "curve = round\nend\n",
        "строка 2: кривизна линий: ожидается straight или smoothed, а не «round»");
    row("an unknown separator", h + "decimal = ;\nend\n",
        "строка 2: десятичный знак: ожидается , или ., а не «;»");
    row("a line after end", h + "end\nnode 5 8 1\n", "строка 3: строка после «end» (строка 2)");
    row("an unknown escape", h + "ed = \"\\q\"\nend\n",
        "строка 2: неизвестная последовательность «\\q» в кавычках");
    row("text after the quotes", h + "ed = \"a\" b\nend\n",
        "строка 2: после закрывающей кавычки лишний текст");
    // One character more than the limit of 32767.
    row("a text too long", h + "ed = " + QByteArray(32768, '5') + "\nend\n",
        "строка 2: текст «ed» длиннее 32767 знаков");
    row("a bus potential beyond Single", h + "fa1 = 1e39\nend\n",
        "строка 2: потенциал fa1 «1e39» не помещается в Single");
    row("nonsense", h + "hello\nend\n",
        "строка 2: непонятная строка: ожидается «ключ = значение», «node РЯД СТОЛБЕЦ ПОТЕНЦИАЛ» "
        "или «end»");
  }
  void BadFilesAreRefusedAndChangeNothing() {
    QFETCH(QByteArray, file);
    QFETCH(QString, problem);
    BuildByHand();
    files_.save_names = {Path("good.fieldlab")};
    QVERIFY(frm_->SaveLayoutAs());
    dialogs_.inputs = {"9"};
    // The stroke runs from (8, 9) to (8, 10) after the save, so the window is modified and the
    // refused opening has something to lose.
    Stroke({290, 160}, {320, 160});  // unsaved
    const layout::Layout before = frm_->CurrentLayout();
    const int steps = static_cast<int>(frm_->Session().Steps().Count());
    const QString title = frm_->windowTitle();
    const int redraws = frm_->RedrawCount();

    WriteAll(Path("bad.fieldlab"), file);
    // Discard lets OpenLayout go on to the bad file. Even so the changes must survive, as they may
    // be given up only once another layout has really been read.
    files_.save_changes = {LayoutDialogs::SaveChanges::Discard};
    files_.open_names = {Path("bad.fieldlab")};
    QVERIFY(!frm_->OpenLayout());
    const auto errors = Errors();
    QCOMPARE(errors.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(errors[0].text), "Схема «bad.fieldlab» не открыта: " + problem);
    QVERIFY(layout::SameLayout(frm_->CurrentLayout(), before));
    // An equal layout is not enough: an opening that is tried and taken back could still leave
    // steps in the undo history or cause a redraw.
    QCOMPARE(static_cast<int>(frm_->Session().Steps().Count()), steps);
    QCOMPARE(frm_->windowTitle(), title);
    QVERIFY(frm_->isWindowModified());
    QCOMPARE(frm_->LayoutFile(), Path("good.fieldlab"));
    QCOMPARE(frm_->RedrawCount(), redraws);
  }

  void WhatIsNoRegularFileIsNeverRead_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing") << "missing.fieldlab"
                             << "такого файла нет";
    QTest::newRow("folder") << "folder.fieldlab"
                            << "это не обычный файл";
    QTest::newRow("pipe") << "pipe.fieldlab"
                          << "это не обычный файл";
  }
  void WhatIsNoRegularFileIsNeverRead() {
    QFETCH(QString, name);
    QFETCH(QString, problem);
    // The folder and the pipe are made for every row; for the first row it is the requested name
    // that does not exist.
    QVERIFY(QDir(folder_->path()).mkdir("folder.fieldlab"));
    // Reading a pipe nobody writes would never end.
    QCOMPARE(::mkfifo(QFile::encodeName(Path("pipe.fieldlab")).constData(), 0600), 0);
    const layout::Layout before = frm_->CurrentLayout();
    files_.open_names = {Path(name)};
    QVERIFY(!frm_->OpenLayout());
    const auto errors = Errors();
    QCOMPARE(errors.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(errors[0].text), "Схема «" + name + "» не открыта: " + problem);
    QVERIFY(layout::SameLayout(frm_->CurrentLayout(), before));
    QCOMPARE(static_cast<int>(frm_->Session().Steps().Count()), 0);
  }

  // The toolkit's own file dialogs, answered as a student would: the settings folder stays empty.
  void TheFileDialogsStoreNothing() {
    QTemporaryDir config;
    QVERIFY(config.isValid());
    // Qt keeps its settings under this folder, the file dialog's history among them, so whatever
    // it stores would show up here.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    frm_.reset();
    frm_ = std::make_unique<fieldlab::app::Tfrm>(&dialogs_);  // with the Qt file dialogs
    frm_->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm_.get()));

    auto answer = [](const QString& path) {
      // The file dialog is modal and keeps the caller waiting in its own event loop. The timer is
      // therefore set before the call and fires inside that loop, when the dialog is the active
      // modal widget.
      QTimer::singleShot(0, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->selectFile(path);
        // accept is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
      });
    };
    dialogs_.inputs = {"6"};
    Stroke({260, 250}, {290, 250});
    answer(Path("f"));
    QVERIFY(frm_->SaveLayoutAs());
    QCOMPARE(frm_->LayoutFile(), Path("f.fieldlab"));  // the dialog adds the suffix
    const layout::Layout saved = frm_->CurrentLayout();

    // A new window opens the file, so the layout compared below can only have come from the disk.
    frm_ = std::make_unique<fieldlab::app::Tfrm>(&dialogs_);
    frm_->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm_.get()));
    answer(Path("f.fieldlab"));
    QVERIFY(frm_->OpenLayout());
    QVERIFY(layout::SameLayout(frm_->CurrentLayout(), saved));
    // Destroyed before the folder is listed, so that anything written on the way out is counted
    // too.
    frm_.reset();
    QCOMPARE(QDir(config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
  }
};

QTEST_MAIN(LayoutFilesTest)
#include "layout_files_test.moc"
