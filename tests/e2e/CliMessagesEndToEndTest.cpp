// What the command line tells the user beyond the designed transcript: why a
// file failed, what it ignored, and why no window could be opened.

#include "DdsBuilder.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

using namespace tarvix::test;

namespace {

// A run without -q opens its standard output with these four lines; the last is a line holding a
// single space, and the tests compare it like the others.
const QStringList kBanner = {"Orvella DDS to JPG 2.7", "Copyright (c) 2012-2026 Orvella Software",
                             "http://orvella.example/tarvix/", " "};
// The transcript after the banner when the only file fails: one file is imported, and the run ends
// with "Conversion stopped" rather than a completion count; kBanner + kStopped must match the
// whole standard output line for line.
const QStringList kStopped = {"Preparing...", "Importing...", "Import complete, new files added: 1",
                              "Converting...", "Conversion stopped"};

// Each test gets its own Sandbox holding in/ and out/ and one valid 32x32 DXT1 texture at
// in/photo.dds.
class CliMessagesTest : public ::testing::Test {
protected:
    // Every run goes through box, and expected messages build their paths with box.Path, so they
    // hold the same absolute paths the program prints.
    Sandbox box;
    // Absolute path of the valid texture, set in SetUp; several expected messages embed it
    // verbatim.
    QString input;

    void SetUp() override {
        QDir(box.Path()).mkpath("in");
        QDir(box.Path()).mkpath("out");
        input = box.Path("in/photo.dds");
        // ASSERT inside SetUp ends the test at once if the texture cannot be written, so no case
        // runs against a missing input.
        ASSERT_TRUE(WriteBytes(input, DdsDxt1(TestPicture(32, 32))));
    }
    // Shorthand for runs that need only arguments; tests that change the environment call box.Run
    // directly.
    ProcessResult Run(const QStringList& args) const { return box.Run(args); }
    // The debug transcript of a run whose one file fails at the save.
    QStringList DebugLines(const QString& in, const QString& out, const QString& saveAs) const {
        // With -q -d the whole standard output must equal this list: every setting echoed with its
        // default, then the one file's Processing, Saving As and Not OK lines. saveAs is a
        // parameter because it follows the input's base name: in/cut.dds gives out/cut.jpg.
        return {"Input: " + in,
                "Output: " + out,
                "Conversion: jpg",
                "DDS Load As: AUTO",
                "DDS Mip Level: 0",
                "DDS Layer: 0",
                "DDS Cube Layout: FIRST",
                "DDS Normal Map: AUTO",
                "DDS Alpha: DROP",
                "DDS Surfaces: ONE",
                "DDS HDR: CLAMP",
                "DDS Exposure: 0.00",
                "DDS Channel: ALL",
                "JPG BPP: 0",
                "JPG Quality: 95",
                "JPG Chroma Subsampling: NONE",
                "JPG Save As: STANDARD",
                "Flip Horizontal: 0",
                "Flip Vertical: 0",
                "Greyscale: 0",
                "Frame: NONE",
                "Watermark: NONE",
                "Filename Mask: %filename%.%ext%",
                "File Timestamp: CURRENT",
                "Keep Subfolders: 1",
                "Existing Output: REPLACE",
                "Processing: " + in,
                "Saving As: " + saveAs,
                "Not OK",
                "Conversion stopped"};
    }
};

} // namespace

// Each failing file yields exactly one standard error line, "Error: path: reason", and exit code
// 1, in both the plain and the quiet debug transcript.
TEST_F(CliMessagesTest, EveryFailedFileIsNamedWithItsReasonOnStandardError) {
    QByteArray truncated = DdsDxt1(TestPicture(32, 32));
    // Keeps the 128 bytes taken as the header plus 100 bytes of pixel data. A 32x32 DXT1 picture
    // is 8x8 blocks of 8 bytes, so 512 bytes are expected and 100 present.
    truncated.truncate(128 + 100);
    ASSERT_TRUE(WriteBytes(box.Path("in/cut.dds"), truncated));
    // 400 bytes of 0x7f never begin with the four bytes "DDS ", so the file is refused on its
    // first bytes.
    ASSERT_TRUE(WriteBytes(box.Path("in/junk.dds"), QByteArray(400, '\x7f')));
    struct Case {
        QString path;
        QString reason;
    };
    const QList<Case> cases = {
        {box.Path("in/cut.dds"), "truncated DDS data: 512 bytes expected, 100 present"},
        {box.Path("in/junk.dds"), "not a DDS file: it does not begin with \"DDS \""},
    };
    for (const Case& c : cases) {
        // The whole of standard error must equal this one line, so any extra warning also fails
        // the case.
        const QString error = "Error: " + c.path + ": " + c.reason + "\n";
        ProcessResult r = Run({"-i", c.path, "-o", box.Path("out")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, error);
        EXPECT_EQ(r.outLines(), kBanner + kStopped);
        // -q drops the banner and -d adds the settings echo; the error line must stay identical.
        r = Run({"-q", "-d", "-i", c.path, "-o", box.Path("out")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, error);
        // A load failure still says where the picture was to go.
        EXPECT_EQ(r.outLines(),
                  DebugLines(c.path, box.Path("out"),
                             box.Path("out/") + QFileInfo(c.path).completeBaseName() + ".jpg"));
    }
}

TEST_F(CliMessagesTest, AnUnwritableOutputSaysWhy) {
    // Root writes into read-only folders, so as root a folder that refuses
    // everyone stands in for one.
    QString folder = box.Path("locked");
    // Which folder is chosen decides which of the two branches below applies.
    if (::geteuid() == 0) {
        folder = "/sys";
    } else {
        QDir(box.Path()).mkpath("locked");
        // Owner may list the folder but not create in it, which is what makes the up-front check
        // fail for a user that is not root.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    const QString target = folder + "/photo.jpg";
    // The two branches expect failures at different stages: without root the output folder check
    // refuses the run with exit 2 before any file is read; as root that check passes and the file
    // itself fails with exit 1.
    if (::geteuid() != 0) {
        // A folder this user cannot write to is refused once, before any decode.
        const ProcessResult r = Run({"-q", "-i", input, "-o", folder});
        EXPECT_EQ(r.exitCode, 2);
        // The folder is printed with a trailing slash, and the reason sits on a second line
        // indented by two spaces.
        EXPECT_EQ(r.err, "Error: Invalid output folder\n  " + folder +
                             "/ cannot be written to: Permission denied\n");
    } else {
        // Root may write anywhere it may create files; a folder of the system
        // that takes no new file fails each file with its reason.
        const QString error =
            "Error: " + input + ": cannot write " + target + ": Permission denied\n";
        ProcessResult r = Run({"-i", input, "-o", folder});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, error);
        EXPECT_EQ(r.outLines(), kBanner + kStopped);
        r = Run({"-q", "-d", "-i", input, "-o", folder});
        EXPECT_EQ(r.err, error);
        EXPECT_EQ(r.outLines(), DebugLines(input, folder, target));
        // The failed save must leave no picture in the folder.
        EXPECT_FALSE(QFile::exists(target));
    }

    // A folder standing where the picture must go: the rename is refused.
    QDir(box.Path()).mkpath("out/photo.jpg/keep");
    ProcessResult r = Run({"-q", "-i", input, "-o", box.Path("out")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Error: " + input + ": cannot write " + box.Path("out/photo.jpg") +
                         ": Is a directory\n");
    EXPECT_TRUE(QFileInfo(box.Path("out/photo.jpg/keep")).isDir());
    // QDir::Hidden is included so that a dot-named temporary left by the failed save would be
    // listed.
    EXPECT_EQ(
        QDir(box.Path("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{"photo.jpg"}); // no temporary file left behind
}

// In every case the run still succeeds with exit 0, standard error holds exactly the case's
// warning lines, and -q keeps standard output empty.
TEST_F(CliMessagesTest, WhatTheParserIgnoresIsNamed) {
    // second.dds exists, so the stray-parameter case names a real texture that still must not be
    // converted.
    ASSERT_TRUE(WriteBytes(box.Path("in/second.dds"), DdsDxt1(TestPicture(8, 8))));
    // The profile uses CRLF line ends and holds one misspelt key and one bad value; each gives its
    // own warning, prefixed with the profile's path.
    ASSERT_TRUE(
        WriteBytes(box.Path("p.ini"), "[CLI]\r\n--JPG-QUALTY = 70\r\n--JPG-SAVE-AS = fast\r\n"));
    struct Case {
        QStringList args;
        QString warning;
    };
    const QList<Case> cases = {
        {{"--jpg-qualty=80"},
         "Warning: unknown option --jpg-qualty=80 ignored (did you mean --jpg-quality?)"},
        {{"--frobnicate"}, "Warning: unknown option --frobnicate ignored"},
        // Options of formats the program does not offer are accepted and do nothing.
        {{"--tiff-compression=lzw"},
         "Warning: --tiff-compression has no effect: this program writes JPEG"},
        {{"--gif-frame-loading=first"},
         "Warning: --gif-frame-loading has no effect: this program reads DDS"},
        // Every option a user may mean, the first-position ones included.
        {{"--verison"}, "Warning: unknown option --verison ignored (did you mean --version?)"},
        {{"--qiuet"}, "Warning: unknown option --qiuet ignored (did you mean --quiet?)"},
        {{"--jpg-chroma=bogus"},
         "Warning: --jpg-chroma: \"bogus\" is not one of NONE, LOW, MEDIUM, HIGH; NONE used"},
        {{"--jpg-quality=95abc"},
         "Warning: --jpg-quality: \"95abc\" is not a whole number; 95 used"},
        {{"--brightness=bright", "--width=64", "--height=64"},
         "Warning: --brightness: \"bright\" is not a whole number; 0 used"},
        {{"--gamma=1,5"}, "Warning: --gamma: \"1,5\" is not a number; 1 used"},
        {{"--flip-vertical=0"}, "Warning: --flip-vertical takes no value; \"0\" ignored"},
        {{box.Path("in/second.dds")},
         "Warning: parameter " + box.Path("in/second.dds") +
             " ignored (it is no option; the files and folders to convert follow -i)"},
        {{"-v"}, "Warning: option -v ignored (it counts only as the first parameter)"},
        {{"--profile=" + box.Path("p.ini")},
         "Warning: profile " + box.Path("p.ini") +
             ": unknown key --JPG-QUALTY ignored (did you mean --JPG-QUALITY?)\n"
             "Warning: profile " +
             box.Path("p.ini") +
             ": --JPG-SAVE-AS: \"fast\" is not one of STANDARD, SIMPLE, OPTIMIZED, PROGRESSIVE; "
             "STANDARD used"},
    };
    for (const Case& c : cases) {
        // The case's arguments come after -o, so they are parsed after the input and output are
        // already set.
        const ProcessResult r = Run(QStringList{"-q", "-i", input, "-o", box.Path("out")} + c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err, c.warning + "\n") << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // The designed result stands: the misspelt quality converts at 95.
    Run({"-q", "-i", input, "-o", box.Path("out"), "--jpg-qualty=80"});
    EXPECT_EQ(InspectJpeg(box.Path("out/photo.jpg")).luminanceTable, ExpectedLuminanceTable(95));
    // Warnings come before an error that ends the parse.
    const ProcessResult both = Run({"-i", input, "--jpg-qualty=80", "--wm-text"});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_EQ(both.err, "Warning: unknown option --jpg-qualty=80 ignored (did you mean "
                        "--jpg-quality?)\nError: Incorrect number of parameters\n  --wm-text "
                        "needs its value after \"=\": --wm-text=VALUE\n");
}

// Values in forms the parser must take silently: a leading "$" or "+", a negative number,
// mixed-case keywords, flags without values and a profile with a correctly spelt key.
TEST_F(CliMessagesTest, AValidCommandLinePrintsNoWarning) {
    ASSERT_TRUE(WriteBytes(box.Path("p.ini"), "[CLI]\r\n--JPG-QUALITY = 70\r\n"));
    const ProcessResult r = Run({"-q",
                                 "--input=" + input,
                                 "--output=" + box.Path("out"),
                                 "-c",
                                 "jpg",
                                 "--dds-load-as=bgra",
                                 "--jpg-quality=$50",
                                 "--jpg-chroma=high",
                                 "--jpg-save-as=Progressive",
                                 "--jpg-bpp=24",
                                 "--rotation=90",
                                 "--rotation-type=advanced",
                                 "--rotation-back-color=FF0000",
                                 "--width=50",
                                 "--width-unit=percent",
                                 "--height=50",
                                 "--height-unit=percent",
                                 "--keep-aspect-ratio",
                                 "--resize-algorithm=lanczos",
                                 "--flip-horizontal",
                                 "--brightness=-20",
                                 "--contrast=+10",
                                 "--gamma=1.5",
                                 "--invert",
                                 "--fr-solid-left=2",
                                 "--fr-solid-left-color=00FF00",
                                 "--fr-solid-opacity=128",
                                 "--file-timestamp=original",
                                 "--filename-mask=%filename%_x.%ext%",
                                 "--no-subfolders",
                                 "--profile=" + box.Path("p.ini"),
                                 "-d"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // The mask adds _x and --no-subfolders is set, so the picture lands directly in out as
    // photo_x.jpg.
    EXPECT_TRUE(QFile::exists(box.Path("out/photo_x.jpg")));
}

// The test itself holds the instance lock, standing in for another running instance.
TEST_F(CliMessagesTest, HelpAndVersionAnswerWhileAnotherInstanceRuns) {
    const QString lockPath = box.RuntimeDir() + "/Orvella DDS to JPG 2.7.lock";
    // O_CREAT with mode 0600 makes the lock file exist even when no run has created it yet.
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes the test fail at once, rather than wait, if the lock is already held.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    // All three spellings must answer with just "2.7" and exit 0 despite the held lock.
    for (const char* arg : {"-v", "--version", "-V"}) {
        const ProcessResult r = Run({arg});
        EXPECT_EQ(r.exitCode, 0) << arg;
        EXPECT_EQ(r.out, "2.7\n");
        EXPECT_TRUE(r.err.isEmpty());
    }
    for (const char* arg : {"-h", "-?", "--help"}) {
        const ProcessResult r = Run({arg});
        EXPECT_EQ(r.exitCode, 0) << arg;
        EXPECT_TRUE(r.outLines().contains("Usage: tarvix -i <filename> [options]"));
    }
    // Everything else still keeps to the one instance.
    EXPECT_EQ(Run({"-q", "-i", input, "-o", box.Path("out")}).exitCode, 3);
    // After -q, -v is no longer the first parameter and so is no version query; the run needs the
    // lock like any other and exits 3.
    EXPECT_EQ(Run({"-q", "-v"}).exitCode, 3);
    ::close(fd);
}

TEST_F(CliMessagesTest, NoWindowWithoutADisplay) {
    // The three variables a Qt program may take its display from are overridden for these runs.
    const std::map<QString, QString> headless = {
        {"DISPLAY", QString()}, {"WAYLAND_DISPLAY", QString()}, {"QT_QPA_PLATFORM", QString()}};
    const QString error = "Error: the window needs a graphical session; to convert from a "
                          "terminal use tarvix -i FILE, see tarvix -h\n";
    // No arguments, -q alone and -U each ask for the window; each must fail with exit 2, the one
    // error line and nothing on standard output.
    for (const QStringList& args : {QStringList{}, QStringList{"-q"}, QStringList{"-U"}}) {
        const ProcessResult r = box.Run(args, QString(), headless);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.err, error);
        EXPECT_TRUE(r.out.isEmpty());
    }
    // An X display whose server is not there counts as none.
    const ProcessResult gone = box.Run(
        {}, QString(),
        {{"DISPLAY", ":4711"}, {"WAYLAND_DISPLAY", QString()}, {"QT_QPA_PLATFORM", QString()}});
    EXPECT_EQ(gone.exitCode, 2);
    EXPECT_EQ(gone.err, error);
    // Converting needs no display.
    const ProcessResult convert =
        box.Run({"-q", "-i", input, "-o", box.Path("out")}, QString(), headless);
    EXPECT_EQ(convert.exitCode, 0) << convert.err.toStdString();
}

// A file refused for its extension is named on standard error like any other
// failed file; the designed lines stay on standard output.
TEST_F(CliMessagesTest, AFileOfAnotherFormatIsNamed) {
    // The refusal rests on the .png extension; the expected error says nothing about the file's
    // content.
    ASSERT_TRUE(WriteBytes(box.Path("in/logo.png"), "not a texture"));
    const ProcessResult r = Run({"-q", "-i", box.Path("in/logo.png"), "-o", box.Path("out")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Error: " + box.Path("in/logo.png") +
                         ": not a texture: only .dds files are converted\n");
}
