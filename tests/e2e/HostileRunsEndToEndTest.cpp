// Lists, files and streams that must neither hold the program nor make it grow,
// outputs that are no picture file, signals a run was told to ignore, a disk
// that fills up: the run ends at once, says why, and replaces nothing but a
// picture.

#include "DdsBuilder.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace tarvix::test;

namespace {

constexpr int kTimeoutMs = 30000;

class HostileRunTest : public ::testing::Test {
protected:
    Sandbox box;
    QString input;
    void SetUp() override {
        QDir(box.Path()).mkpath("out");
        input = box.Path("photo.dds");
        ASSERT_TRUE(WriteBytes(input, DdsDxt1(TestPicture(16, 16))));
    }
    // The program started by bash, so that a test can give it a pipe or take
    // its streams away; bash is replaced by it ("exec"), so what is measured
    // is the program.
    ProcessResult Shell(const QString& script, const QStringList& args,
                        const std::map<QString, QString>& extra = {}) const {
        std::map<QString, QString> env = box.Environment();
        for (const auto& [k, v] : extra)
            env[k] = v;
        return RunProgram("/bin/bash", QStringList{"-c", script, TarvixBinary()} + args, box.Path(),
                          env, kTimeoutMs);
    }
    bool Fifo(const QString& path) const {
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    }
    static unsigned Mode(const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
    }
};

} // namespace

TEST_F(HostileRunTest, ListsEndAtOnceWithinBoundedMemory) {
    ASSERT_TRUE(WriteBytes(box.Path("nul.txt"), QByteArray("\0\n", 2)));
    ASSERT_TRUE(WriteBytes(box.Path("passwd.txt"),
                           QByteArray("/etc/passwd\0.dds\n", 17) + input.toUtf8() + "\n"));
    const struct {
        const char* name;
        QString script;
        int exitCode;
        QString err;
    } cases[] = {
        {"a NUL line", R"(exec "$0" -q --file-list=nul.txt -o out)", 1,
         "Error: line 1 of nul.txt holds a NUL byte; skipped\n"},
        {"a NUL inside a path", R"(exec "$0" -q --file-list=passwd.txt -o out)", 1,
         "Error: line 1 of passwd.txt holds a NUL byte; skipped\n"},
        {"a device as the list", R"(exec "$0" -q --file-list=/dev/zero -o out)", 2,
         "Error: Invalid input file\n  /dev/zero cannot be read: not a regular file but a "
         "character device\n"},
        {"endless short lines", R"(exec "$0" -q --file-list=- -o out < <(yes))", 2,
         "Error: Invalid input file\n  standard input holds more than 1000000 lines; split it "
         "into shards (split -n l/4) and convert each\n"},
        {"one endless line", R"(exec "$0" -q --file-list=- -o out < <(cat /dev/zero))", 2,
         "Error: Invalid input file\n  standard input is larger than 64 MiB; split it into "
         "shards (split -n l/4) and convert each\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult r = Shell(c.script, {});
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err, c.err);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        // (a sanitizer's own bookkeeping multiplies every allocation)
        EXPECT_LT(r.peakKiB, 100 * 1024) << "peak " << r.peakKiB << " KiB";
#endif
    }
    // The good line beside the refused one converts.
    EXPECT_TRUE(QFile::exists(box.Path("out/photo.jpg")));
}

TEST_F(HostileRunTest, AFifoOrDeviceIsReadInNoMode) {
    const QString fifo = box.Path("fifo.dds");
    ASSERT_TRUE(Fifo(fifo));
    ASSERT_TRUE(Fifo(box.Path("fifo.png")));
    const struct {
        QStringList args;
        int exitCode;
        QString out, err;
    } cases[] = {
        {{"--info", fifo}, 1, fifo + "\n  converts: no: not a regular file but a FIFO\n", ""},
        {{"--info", "/dev/zero"},
         1,
         "/dev/zero\n  converts: no: not a regular file but a character device\n",
         ""},
        {{"--thumbnail", "64", fifo, box.Path("t.png")},
         1,
         "",
         "Error: " + fifo + ": not a regular file but a FIFO\n"},
        {{"-q", "-i", fifo, "-o", box.Path("out")},
         2,
         "",
         "Error: Invalid input file\n  " + fifo + " is not a regular file but a FIFO\n"},
        {{"-q", "-i", input, "-o", box.Path("out"), "--wm-image=" + box.Path("fifo.png")},
         2,
         "",
         "Error: Invalid watermark image\n  " + box.Path("fifo.png") +
             " is not a regular file but a FIFO\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProcessResult r =
            RunProgram(TarvixBinary(), c.args, box.Path(), box.Environment(), kTimeoutMs);
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_FALSE(QFile::exists(box.Path("t.png")));
}

TEST_F(HostileRunTest, OnlyARegularFileIsReplacedByAnOutput) {
    QDir(box.Path()).mkpath("dev");
    ASSERT_TRUE(Fifo(box.Path("out/photo.jpg")));
    ASSERT_TRUE(Fifo(box.Path("dev/fifo.png")));
    // A node like the system's /dev/null, in the test's own folder.
    const bool device = ::mknod(QFile::encodeName(box.Path("dev/null.png")).constData(),
                                S_IFCHR | 0666, makedev(1, 3)) == 0;
    struct Case {
        QStringList args;
        QString target, kind;
    };
    QList<Case> cases = {
        {{"-q", "-i", input, "-o", box.Path("out")}, box.Path("out/photo.jpg"), "a FIFO"},
        {{"-q", "-i", input, "-o", box.Path("out"), "--flip-vertical"},
         box.Path("out/photo.jpg"),
         "a FIFO"},
        {{"--thumbnail", "64", input, box.Path("dev/fifo.png")},
         box.Path("dev/fifo.png"),
         "a FIFO"},
    };
    if (device)
        cases << Case{{"--thumbnail", "64", input, box.Path("dev/null.png")},
                      box.Path("dev/null.png"),
                      "a character device"};
    else
        std::fprintf(stderr, "no device node made here (not root?): that case is left out\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const unsigned before = Mode(c.target);
        const ProcessResult r =
            RunProgram(TarvixBinary(), c.args, box.Path(), box.Environment(), kTimeoutMs);
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "Error: " + input + ": " + c.target + " is " + c.kind +
                             ", not a picture file; only a regular file is replaced\n");
        EXPECT_EQ(Mode(c.target), before);
    }
    // Nothing was left beside them either.
    EXPECT_EQ(QDir(box.Path("out"))
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"photo.jpg"});
}

TEST_F(HostileRunTest, ClosedStandardStreamsBecomeNoFile) {
    const ProcessResult r =
        Shell(R"(exec "$0" -i "$1" -o "$2" >&- 2>&-)", {input, box.Path("out")});
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(InspectJpeg(box.Path("out/photo.jpg")).ok);
    // The transcript went nowhere: not into the lock file, which took the
    // first free number before.
    const QStringList locks = QDir(box.RuntimeDir()).entryList({"*.lock"}, QDir::Files);
    ASSERT_EQ(locks.size(), 1);
    EXPECT_EQ(ReadBytes(box.RuntimeDir() + "/" + locks[0]), QByteArray());
    // And a closed standard input reads as empty, not as the first file opened.
    const ProcessResult list =
        Shell(R"(exec "$0" -q --file-list=- -o "$1" <&-)", {box.Path("out")});
    EXPECT_EQ(list.exitCode, 1);
    EXPECT_EQ(list.out, "Conversion stopped\nNo input file(s) found. Please, add valid file(s) "
                        "and try again!\n");
}

TEST_F(HostileRunTest, C1ControlsAreTreatedAsC0) {
    // U+009B is a CSI to terminals that take 8-bit controls.
    const QString named = box.Path(QString("a") + QChar(0x9B) + "2J.dds");
    ASSERT_TRUE(WriteBytes(named, DdsDxt1(TestPicture(8, 8))));
    const QString shown = box.Path("a\\x9b2J.dds");
    ProcessResult r = box.Run({"-q", "-i", named, "-o", box.Path("out")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Error: " + shown +
                         ": the name of the input file holds a control character, which an "
                         "output name may not\n");
    r = box.Run({"-q", "-i", input, "-o", box.Path("out"),
                 QString("--filename-mask=x") + QChar(0x85) + ".%ext%"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Error: " + input +
                         ": the file name mask gives a name with a control "
                         "character\n");
    EXPECT_TRUE(QDir(box.Path("out")).isEmpty());
}

TEST_F(HostileRunTest, TextureOptionsAreRangeChecked) {
    ASSERT_TRUE(WriteBytes(box.Path("mip.ini"), "[CLI]\r\n--DDS-MIP = 99\r\n"));
    const struct {
        QStringList options;
        int exitCode;
        QString err;
    } cases[] = {
        {{"--dds-mip=-1"}, 2, "Error: Invalid dds-mip value\n  -1 is outside 0..15\n"},
        {{"--dds-mip=16"}, 2, "Error: Invalid dds-mip value\n  16 is outside 0..15\n"},
        {{"--profile=" + box.Path("mip.ini")},
         2,
         "Error: Invalid dds-mip value\n  99 is outside 0..15\n"},
        {{"--dds-layer=-5"}, 2, "Error: Invalid dds-layer value\n  -5 is outside 0..2047\n"},
        {{"--dds-layer=99999999999"},
         2,
         "Warning: --dds-layer: \"99999999999\" does not fit in 32 bits; 1215752191 used\n"
         "Error: Invalid dds-layer value\n  \"99999999999\" is outside 0..2047\n"},
        {{"--dds-background=GGGGGG"},
         2,
         "Error: Invalid dds-background value\n  GGGGGG is not a colour: six hexadecimal digits "
         "RRGGBB, such as FFFFFF for white\n"},
        {{"--dds-background=FFF", "--dds-alpha=background"},
         2,
         "Error: Invalid dds-background value\n  FFF is not a colour: six hexadecimal digits "
         "RRGGBB, such as FFFFFF for white\n"},
        // The edges pass the checks; this texture has one level and one item.
        {{"--dds-mip=15"}, 1, "Error: " + input + ": the texture has 1 mip level (0)\n"},
        {{"--dds-layer=0", "--dds-background=00ff7F"}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const ProcessResult r =
            box.Run(QStringList{"-q", "-i", input, "-o", box.Path("out")} + c.options);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err, c.err);
    }
}

// nohup and schedulers start runs with SIGHUP or SIGINT ignored: such a signal
// must change nothing, not even the hidden temporaries of a file system
// without unnamed files.
TEST_F(HostileRunTest, AnIgnoredSignalChangesNothing) {
    std::map<QString, QString> env = box.Environment();
    if (const QString why = Preload(env, TARVIX_NO_TMPFILE_SHIM, box.Path()); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    env["TARVIX_SLOW_FSYNC"] = "1";
    for (int signal : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        QFile::remove(box.Path("out/photo.jpg"));
        const QString trap = signal == SIGHUP ? "HUP" : "INT";
        BackgroundProcess run("/bin/bash",
                              {"-c", "trap '' " + trap + R"(; exec "$0" -q -i "$1" -o "$2")",
                               TarvixBinary(), input, box.Path("out")},
                              box.Path(), env);
        QElapsedTimer timer;
        timer.start();
        auto hidden = [&] {
            return QDir(box.Path("out")).entryList({".tarvix-*"}, QDir::Files | QDir::Hidden);
        };
        while (hidden().isEmpty() && timer.elapsed() < 10000)
            ::usleep(5000);
        ASSERT_EQ(hidden().size(), 1) << "no save under way";
        run.Signal(signal);
        EXPECT_EQ(run.Wait(), 0);
        EXPECT_TRUE(InspectJpeg(box.Path("out/photo.jpg")).ok);
        EXPECT_TRUE(hidden().isEmpty());
    }
}

// A disk that fills up: the file fails with the system's reason as soon as a
// write fails, on the streamed path and on the whole-picture one, and nothing
// is left on the disk.
TEST_F(HostileRunTest, AFullDiskFailsTheFileAtOnce) {
    const QString full = box.Path("full");
    QDir().mkpath(full);
    // A private mount namespace, so the small disk goes with the test.
    const ProcessResult probe = RunProgram(
        "/usr/bin/unshare", {"-m", "mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", full},
        box.Path(), box.Environment(), kTimeoutMs);
    if (probe.exitCode != 0)
        GTEST_SKIP() << "no small file system can be mounted here: " << probe.err.toStdString();
    // Noise, so that its JPEG is several times the disk's size.
    QImage noise(2048, 2048, QImage::Format_RGB32);
    std::mt19937 random(5);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random() | 0xFF000000u);
    ASSERT_TRUE(WriteBytes(box.Path("big.dds"), DdsBgra32(noise)));
    for (const QString& step : {QString(), QString("--flip-vertical")}) {
        SCOPED_TRACE(step.toStdString());
        const ProcessResult r = RunProgram(
            "/usr/bin/unshare",
            {"-m", "/bin/sh", "-c",
             R"(mount -t tmpfs -o size=1m tmpfs "$2" && "$0" -q -i "$1" -o "$2" $3; s=$?; )"
             R"(ls -A "$2"; exit $s)",
             TarvixBinary(), box.Path("big.dds"), full, step},
            box.Path(), box.Environment(), kTimeoutMs);
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "Error: " + box.Path("big.dds") + ": cannot write " + full +
                             "/big.jpg: No space left on device\n");
        // The folder as the run left it: empty.
        EXPECT_EQ(r.out, "Conversion stopped\n");
    }
}
