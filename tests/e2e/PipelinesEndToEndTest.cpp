// The program in scripts and pipelines: waiting for a running instance,
// re-runs that keep what is up to date, a report a script can read, and the
// standard streams.

#include "DdsBuilder.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace tarvix::test;

namespace {

class PipelineRunTest : public ::testing::Test {
protected:
    Sandbox box;
    void SetUp() override {
        QDir(box.Path()).mkpath("tex/sub");
        QDir(box.Path()).mkpath("out");
        for (const char* name : {"tex/a.dds", "tex/b.dds", "tex/sub/c.dds"})
            ASSERT_TRUE(WriteBytes(box.Path(name), DdsDxt1(TestPicture(16, 16))));
    }
    static void SetTime(const QString& path, time_t when) {
        utimbuf times{when, when};
        ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
    }
    static qint64 Modified(const QString& path) {
        return QFileInfo(path).lastModified().toSecsSinceEpoch();
    }
};

} // namespace

// A second run waits for the running one with --wait, and ends with status 3
// without it; the window never waits.
TEST_F(PipelineRunTest, WaitTakesTurnsWithTheRunningInstance) {
    // The running instance: this test holds the lock the program takes (the
    // file a first run leaves).
    ASSERT_EQ(box.Run({"-V"}).exitCode, 0);
    ASSERT_EQ(box.Run({"-q", "-i", box.Path("tex/b.dds"), "-o", box.Path("out")}).exitCode, 0);
    const QStringList locks = QDir(box.RuntimeDir()).entryList({"*.lock"}, QDir::Files);
    ASSERT_EQ(locks.size(), 1);
    const QString lock = box.RuntimeDir() + "/" + locks[0];
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    const ProcessResult refused =
        box.Run({"-q", "-i", box.Path("tex/a.dds"), "-o", box.Path("out")});
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_TRUE(refused.err.startsWith("Error: Another instance"));

    BackgroundProcess waiting(TarvixBinary(),
                              {"-q", "--wait", "-i", box.Path("tex/a.dds"), "-o", box.Path("out")},
                              box.Path(), box.Environment(), box.Path("wait.err"));
    ::usleep(400000);
    EXPECT_TRUE(waiting.Running()); // still waiting for the lock
    EXPECT_FALSE(QFile::exists(box.Path("out/a.jpg")));
    ::close(fd); // the running instance ends
    EXPECT_EQ(waiting.Wait(), 0);
    EXPECT_TRUE(InspectJpeg(box.Path("out/a.jpg")).ok);
    // Not a terminal: nothing said about the wait.
    EXPECT_EQ(ReadBytes(box.Path("wait.err")), QByteArray());
}

// A re-run keeps what is up to date: skip keeps every output there is, newer
// replaces one only when its texture is newer; kept files are counted apart.
TEST_F(PipelineRunTest, ExistingOutputsAreKeptAsAsked) {
    const QStringList run = {"-i", box.Path("tex"), "-o", box.Path("out")};
    ASSERT_EQ(box.Run(QStringList{"-q"} + run).exitCode, 0);
    const QString a = box.Path("out/a.jpg"), b = box.Path("out/b.jpg"),
                  c = box.Path("out/sub/c.jpg");
    // Outputs an hour old; one texture changed after them, the others before.
    const time_t now = time(nullptr);
    for (const QString& out : {a, b, c})
        SetTime(out, now - 3600);
    SetTime(box.Path("tex/a.dds"), now - 60);
    SetTime(box.Path("tex/b.dds"), now - 7200);
    SetTime(box.Path("tex/sub/c.dds"), now - 7200);

    const struct {
        const char* existing;
        QStringList replaced; // the outputs written again
        QString summary;
    } cases[] = {
        {"--existing=newer", {a}, "Files converted: 1 of 3, skipped: 2"},
        {"--existing=skip", {}, "Files converted: 0 of 3, skipped: 3"},
        {"--existing=replace", {a, b, c}, "Files converted: 3 of 3"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.existing);
        for (const QString& out : {a, b, c})
            SetTime(out, now - 3600);
        const ProcessResult r = box.Run(run + QStringList{k.existing});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString(); // kept files are no failures
        EXPECT_EQ(r.outLines().last(), k.summary);
        for (const QString& out : {a, b, c})
            EXPECT_EQ(Modified(out) > now - 3600, k.replaced.contains(out)) << out.toStdString();
    }
    // A counting mask: kept files take no number, the next file takes the first.
    ASSERT_TRUE(QFile::remove(b));
    const ProcessResult numbered = box.Run(
        QStringList{"-q"} + run +
        QStringList{"--existing=skip", "--no-subfolders", "--filename-mask=%filename%%n%.%ext%"});
    EXPECT_EQ(numbered.exitCode, 0) << numbered.err.toStdString();
    EXPECT_TRUE(QFile::exists(box.Path("out/a00001.jpg")));
    EXPECT_TRUE(QFile::exists(box.Path("out/b00002.jpg")));
    EXPECT_TRUE(QFile::exists(box.Path("out/c00003.jpg")));
    // Run again, every output kept: none takes a number, none is written.
    const ProcessResult again = box.Run(
        QStringList{"-q"} + run +
        QStringList{"--existing=skip", "--no-subfolders", "--filename-mask=%filename%.%ext%"});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
}

// One JSON object a line for every input, in the run's order, once it ends.
TEST_F(PipelineRunTest, TheReportSaysWhatBecameOfEveryFile) {
    ASSERT_TRUE(WriteBytes(box.Path("tex/broken.dds"), "DDS broken"));
    ASSERT_TRUE(box.Run({"-q", "-i", box.Path("tex/b.dds"), "-o", box.Path("out")}).exitCode == 0);
    const ProcessResult r =
        box.Run({"-q", "-i", box.Path("tex"), "-o", box.Path("out"), "--no-subfolders",
                 "--existing=skip", "--report=" + box.Path("report.jsonl")});
    EXPECT_EQ(r.exitCode, 1); // one file failed
    const QList<QByteArray> lines = ReadBytes(box.Path("report.jsonl")).split('\n');
    ASSERT_EQ(lines.size(), 5); // four files and the last line's end
    EXPECT_TRUE(lines[4].isEmpty());
    const struct {
        const char* input;
        const char* status;
        bool output, reason;
        int width;
    } expected[] = {{"tex/a.dds", "converted", true, false, 16},
                    {"tex/b.dds", "skipped", true, true, 0},
                    {"tex/broken.dds", "failed", false, true, 0},
                    {"tex/sub/c.dds", "converted", true, false, 16}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].input);
        QJsonParseError error{};
        const QJsonObject o = QJsonDocument::fromJson(lines[i], &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << lines[i].toStdString();
        EXPECT_EQ(o.keys(), (QStringList{"bytes", "height", "input", "milliseconds", "output",
                                         "outputs", "reason", "status", "warning", "width"}));
        // One file written for a converted texture of one surface; none else.
        EXPECT_EQ(o["outputs"].toArray().size(), QString(expected[i].status) == "converted");
        EXPECT_TRUE(o["warning"].isNull());
        EXPECT_EQ(o["input"].toString(), box.Path(expected[i].input));
        EXPECT_EQ(o["status"].toString(), expected[i].status);
        EXPECT_EQ(o["output"].isString(), expected[i].output);
        EXPECT_EQ(o["reason"].isString(), expected[i].reason);
        EXPECT_EQ(o["width"].toInt(), expected[i].width);
        EXPECT_EQ(o["height"].toInt(), expected[i].width);
        EXPECT_GE(o["milliseconds"].toInt(-1), 0);
        if (QString(expected[i].status) == "converted")
            EXPECT_EQ(o["bytes"].toInteger(), QFileInfo(o["output"].toString()).size());
        else
            EXPECT_EQ(o["bytes"].toInteger(), 0);
    }
}

// A texture in, a JPEG out, through the standard streams: the same bytes as the
// file a folder run writes, and nothing else on standard output.
TEST_F(PipelineRunTest, StandardInputToStandardOutput) {
    ASSERT_EQ(box.Run({"-q", "-i", box.Path("tex/a.dds"), "-o", box.Path("out")}).exitCode, 0);
    const ProcessResult piped =
        RunProgram("/bin/sh",
                   {"-c", "exec \"$0\" -i - -o - < \"$1\" > \"$2\"", TarvixBinary(),
                    box.Path("tex/a.dds"), box.Path("piped.jpg")},
                   box.Path(), box.Environment());
    EXPECT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_EQ(ReadBytes(box.Path("piped.jpg")), ReadBytes(box.Path("out/a.jpg")));
    // The transcript went to standard error instead.
    EXPECT_TRUE(piped.err.contains("Files converted: 1 of 1")) << piped.err.toStdString();
    // Named "stdin" where a name is made; a cut texture fails with its reason.
    ProcessResult named = RunProgram("/bin/sh",
                                     {"-c", "exec \"$0\" -q -i - -o \"$2\" < \"$1\"",
                                      TarvixBinary(), box.Path("tex/b.dds"), box.Path("out")},
                                     box.Path(), box.Environment());
    EXPECT_EQ(named.exitCode, 0) << named.err.toStdString();
    EXPECT_TRUE(InspectJpeg(box.Path("out/stdin.jpg")).ok);
    ASSERT_TRUE(WriteBytes(box.Path("cut.dds"), ReadBytes(box.Path("tex/b.dds")).left(200)));
    named = RunProgram(
        "/bin/sh", {"-c", "exec \"$0\" -q -i - -o - < \"$1\"", TarvixBinary(), box.Path("cut.dds")},
        box.Path(), box.Environment());
    EXPECT_EQ(named.exitCode, 1);
    // Every line on standard error: the picture would have had standard output.
    EXPECT_EQ(named.err, "Error: stdin: truncated DDS data: 128 bytes expected, 72 present\n"
                         "Conversion stopped\n");
    EXPECT_TRUE(named.out.isEmpty());
}
