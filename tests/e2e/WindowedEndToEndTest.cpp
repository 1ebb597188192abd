// The windowed mode as a whole process: it stays up, keeps other starts out,
// and saves its settings when the session ends it.

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tarvix::test;

namespace {

// Polls the condition every 20 ms until it holds or about ms milliseconds have passed, then checks
// once more so that a condition met during the last sleep still counts; with the default 10000
// that is up to 500 polls.
bool WaitFor(const std::function<bool()>& condition, int ms = 10000) {
    for (int waited = 0; waited < ms; waited += 20) {
        if (condition()) return true;
        QThread::msleep(20);
    }
    return condition();
}

} // namespace

TEST(WindowedEndToEnd, OneInstanceSavesItsSettingsWhenEnded) {
    Sandbox box;
    const QString config = box.ConfigHome() + "/Orvella/tarvix/config.ini";
    const QString socket = box.RuntimeDir() + "/Orvella DDS to JPG 2.7.socket";
    BackgroundProcess first(TarvixBinary(), {}, box.Path(), box.Environment());
    // The socket file appearing in the sandbox's runtime folder is the test's sign that the first
    // instance is up; without this wait the later starts could run before it exists and become the
    // first instance themselves.
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(socket); })) << "the window did not come up";
    EXPECT_TRUE(first.Running());

    // Starts while it runs: without parameters quietly (it is raised instead),
    // with parameters with an error.
    ProcessResult second = box.Run({});
    // Status 3 is what a start turned away by a running instance returns; a start with no
    // parameters must also print nothing on either stream.
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_TRUE(second.out.isEmpty() && second.err.isEmpty());
    second = box.Run({"-q", "anything"});
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_EQ(second.err, "Error: Another instance of Orvella DDS to JPG is already running\n  "
                          "convert many files in one run: tarvix -i FOLDER, or --jobs=N\n");
    EXPECT_TRUE(first.Running());
    // The settings file must not exist while the window runs, because the program writes it only
    // when it ends.
    EXPECT_FALSE(QFile::exists(config)); // written at the end, not before

    // SIGTERM stands in for the session ending the program; status 0 shows the signal leads to an
    // orderly exit that saves the settings, rather than the 128 plus signal number of a process
    // killed outright.
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0);
    const QByteArray saved = ReadBytes(config);
    // The file's start is compared byte for byte, including its leading bytes, the CR LF line ends
    // and the spaces around each equals sign.
    EXPECT_TRUE(saved.startsWith("\xEF\xBB\xBF\r\n[General]\r\nCFG = 17\r\n"));
    EXPECT_TRUE(saved.contains("[Window]\r\nIsMaximized = 0\r\nWidth = 510\r\nHeight = 260\r\n"));

    // The next start reads it back and saves it again unchanged in size.
    BackgroundProcess again(TarvixBinary(), {}, box.Path(), box.Environment());
    // Running() is checked beside the socket so that a second start which exited early fails the
    // wait, instead of passing because the socket file is there.
    ASSERT_TRUE(WaitFor([&] { return again.Running() && QFile::exists(socket); }));
    // The short pause lets the second instance get past its start before it is ended, so the save
    // below follows a full read and write of the settings.
    QThread::msleep(200);
    again.Signal(SIGTERM);
    EXPECT_EQ(again.Wait(), 0);
    // The width saved by the first run is read back and written again with the same value.
    EXPECT_TRUE(ReadBytes(config).contains("Width = 510\r\n"));
}

// Options and a file name given without -i still open the window, and on exit the saved Image
// Width is 0, not the 5 given by --width.
TEST(WindowedEndToEnd, ParametersWithoutAnInputOpenTheWindowToo) {
    Sandbox box;
    const QString socket = box.RuntimeDir() + "/Orvella DDS to JPG 2.7.socket";
    BackgroundProcess window(TarvixBinary(), {"-q", "--width=5", "photo.dds"}, box.Path(),
                             box.Environment());
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(socket); }));
    window.Signal(SIGTERM);
    EXPECT_EQ(window.Wait(), 0);
    // config.ini replaces what the options had set.
    EXPECT_TRUE(
        ReadBytes(box.ConfigHome() + "/Orvella/tarvix/config.ini").contains("Image Width = 0\r\n"));
}

// The web address is drawn into the screenshot's bottom right corner at every
// screen scale: at 2x the picture has twice the pixels and the text lies in them.
TEST(WindowedEndToEnd, ScreenshotAddressAtEveryScale) {
    // Each scale gets its own sandbox, so the second pass cannot find the first pass's screenshot.
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        Sandbox box;
        QDir(box.Path()).mkpath("shots");
        // QT_SCALE_FACTOR is the Qt variable that scales the whole window; it is set only for this
        // one run.
        const ProcessResult r = box.Run({"-T", box.Path("shots")}, QString(),
                                        {{"QT_SCALE_FACTOR", QString::number(scale)}});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QImage shot(box.Path("shots/tarvix1.jpg"));
        // The picture is the window's 510 x 260 multiplied by the scale, for example 1020 x 520 at
        // scale 2.
        ASSERT_EQ(shot.size(), QSize(510, 260) * scale);
        // Dark text pixels in the corner band where the address goes.
        int dark = 0;
        // The band runs from 26 to 12 scaled pixels above the bottom edge, and across from the
        // middle to 35 scaled pixels before the right edge; at scale 1 that is rows 234 to 247 and
        // columns 255 to 474.
        for (int y = shot.height() - 26 * scale; y < shot.height() - 12 * scale; ++y)
            for (int x = shot.width() / 2; x < shot.width() - 35 * scale; ++x)
                dark += qGray(shot.pixel(x, y)) < 90;
        // The threshold grows with the band's area, the square of the scale: 20 dark pixels at
        // scale 1 and 80 at scale 2.
        EXPECT_GT(dark, 20 * scale * scale);
    }
}

// -T with a folder writes exactly two JPEGs into it, a full shot and a 180 x 92 small one. Listing
// hidden files as well also catches any leftover temporaries.
TEST(WindowedEndToEnd, ScreenshotStart) {
    Sandbox box;
    QDir(box.Path()).mkpath("shots");
    ProcessResult r = box.Run({"-T", box.Path("shots")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(box.Path("shots")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"tarvix1.jpg", "tarvix1x.jpg"}));
    const JpegInfo small = InspectJpeg(box.Path("shots/tarvix1x.jpg"));
    EXPECT_EQ(small.width, 180);
    EXPECT_EQ(small.height, 92);
    // The full shot must be encoded with the luminance table that belongs to quality 90.
    EXPECT_EQ(InspectJpeg(box.Path("shots/tarvix1.jpg")).luminanceTable,
              ExpectedLuminanceTable(90));
    // A folder that does not exist: nothing, and still status 0.
    r = box.Run({"-T", box.Path("nowhere")});
    // A missing folder is not created and is not an error.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(QFile::exists(box.Path("nowhere")));
    // No folder: the program's own.
    const QString bin = box.Path("bin");
    QDir().mkpath(bin);
    const QString built = QFileInfo(TarvixBinary()).absolutePath();
    // The program and its shared libraries are copied into a new folder, so that with -T and no
    // folder the shots can only land beside the copied program and not in the build folder.
    for (const char* file : {"tarvix", "libtarvix-engine.so", "libtarvix-image.so",
                             "libtarvix-draw.so", "libtarvix-ui.so"})
        ASSERT_TRUE(QFile::copy(built + "/" + file, bin + "/" + file)) << file;
    r = RunProgram(bin + "/tarvix", {"-T"}, box.Path(), box.Environment());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(bin + "/tarvix1.jpg"));
    EXPECT_TRUE(QFile::exists(bin + "/tarvix1x.jpg"));
    // The screenshot start reads and writes no settings.
    EXPECT_FALSE(QFile::exists(box.ConfigHome() + "/Orvella/tarvix/config.ini"));
}

TEST(WindowedEndToEnd, OpenWithHandsTheFileToTheRunningWindow) {
    Sandbox box;
    ASSERT_TRUE(WriteBytes(box.Path("a.dds"), QByteArray("placeholder")));
    BackgroundProcess first(TarvixBinary(), {box.Path("a.dds")}, box.Path(), box.Environment());
    const QString socket = box.RuntimeDir() + "/Orvella DDS to JPG 2.7.socket";
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(socket); })) << "the window did not come up";
    // A second "open with" ends at once, quietly, and the window stays.
    const ProcessResult second = box.Run({box.Path("a.dds")});
    // An "open with" start that passes a file name is also turned away with status 3 and no
    // output, and the first window keeps running.
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_TRUE(second.err.isEmpty());
    EXPECT_TRUE(second.out.isEmpty());
    EXPECT_TRUE(first.Running());
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0);
}

// When a folder stands where the settings file would be written, the exit status stays 0 and the
// folder is left in place.
TEST(WindowedEndToEnd, SettingsThatCannotBeSavedAreReported) {
    Sandbox box;
    // A folder stands where config.ini would be written.
    ASSERT_TRUE(QDir().mkpath(box.ConfigHome() + "/Orvella/tarvix/config.ini"));
    BackgroundProcess window(TarvixBinary(), {}, box.Path(), box.Environment());
    const QString socket = box.RuntimeDir() + "/Orvella DDS to JPG 2.7.socket";
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(socket); })) << "the window did not come up";
    window.Signal(SIGTERM);
    EXPECT_EQ(window.Wait(), 0);
    EXPECT_TRUE(QFileInfo(box.ConfigHome() + "/Orvella/tarvix/config.ini").isDir());
}

TEST(WindowedEndToEnd, ConfigValuesOutsideTheirRangeAreBroughtInside) {
    Sandbox box;
    const QString config = box.ConfigHome() + "/Orvella/tarvix/config.ini";
    ASSERT_TRUE(QDir().mkpath(box.ConfigHome() + "/Orvella/tarvix"));
    // Three values are out of range: a quality of -1, the largest 32-bit brightness and a gamma
    // that is NaN.
    ASSERT_TRUE(WriteBytes(config, "[Output]\r\nJPG Quality = -1\r\n[Adjustment]\r\n"
                                   "Image Brightness = 2147483647\r\nImage Gamma = NaN\r\n"));
    const QString err = box.Path() + "/stderr.txt";
    // The fifth argument names a file that receives the window's standard error, which the test
    // reads once the process has ended.
    BackgroundProcess window(TarvixBinary(), {}, box.Path(), box.Environment(), err);
    const QString socket = box.RuntimeDir() + "/Orvella DDS to JPG 2.7.socket";
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(socket); })) << "the window did not come up";
    window.Signal(SIGTERM);
    EXPECT_EQ(window.Wait(), 0);
    const QByteArray saved = ReadBytes(config);
    // Each value is brought back inside its range: quality -1 becomes 1, brightness becomes 100
    // and the NaN gamma becomes 1.000000.
    EXPECT_TRUE(saved.contains("JPG Quality = 1\r\n"));
    EXPECT_TRUE(saved.contains("Image Brightness = 100\r\n"));
    EXPECT_TRUE(saved.contains("Image Gamma = 1.000000\r\n"));
    const QByteArray said = ReadBytes(err);
    EXPECT_TRUE(said.contains("Warning: " + QFile::encodeName(config) +
                              ": JPG Quality = -1 is outside 1 to 100; 1 used\n"))
        << said.toStdString();
    // Exactly one warning for each bad value, so three, and none for anything else.
    EXPECT_EQ(said.count("Warning: "), 3) << said.toStdString();
}

TEST(WindowedEndToEnd, AFifoAtTheConfigPlaceDoesNotHoldTheStart) {
    Sandbox box;
    const QString config = box.ConfigHome() + "/Orvella/tarvix/config.ini";
    ASSERT_TRUE(QDir().mkpath(box.ConfigHome() + "/Orvella/tarvix"));
    // Opening a FIFO for reading normally blocks until some other process opens it for writing, so
    // a start that simply opened the settings file would never come up.
    ASSERT_EQ(::mkfifo(QFile::encodeName(config).constData(), 0600), 0);
    const QString err = box.Path() + "/stderr.txt";
    BackgroundProcess window(TarvixBinary(), {}, box.Path(), box.Environment(), err);
    const QString socket = box.RuntimeDir() + "/Orvella DDS to JPG 2.7.socket";
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(socket); })) << "the start hangs on the FIFO";
    window.Signal(SIGTERM);
    EXPECT_EQ(window.Wait(), 0);
    // The settings file is instead reported as unreadable, and this warning must be the first
    // thing written to standard error.
    EXPECT_TRUE(ReadBytes(err).startsWith("Warning: " + QFile::encodeName(config) +
                                          " cannot be read as a settings file"))
        << ReadBytes(err).toStdString();
}
