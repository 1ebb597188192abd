// Runs the built program as a user would, in isolated HOME, XDG_CONFIG_HOME and
// XDG_RUNTIME_DIR folders.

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

// The lines printed before any progress; the last one is a single space.
const QStringList kBanner = {"Orvella DDS to JPG 2.7", "Copyright (c) 2012-2026 Orvella Software",
                             "http://orvella.example/tarvix/", " "};
// The progress lines of a run that imports and converts exactly one file.
const QStringList kTranscript = {
    "Preparing...",  "Importing...",        "Import complete, new files added: 1",
    "Converting...", "Conversion complete", "Files converted: 1 of 1"};

// Each test gets its own sandbox with empty in/ and out/ folders and a 40×30 BGRA texture at
// in/photo.dds.
class CliTest : public ::testing::Test {
protected:
    Sandbox box;
    QString input;

    void SetUp() override {
        QDir(box.Path()).mkpath("in");
        QDir(box.Path()).mkpath("out");
        input = box.Path("in/photo.dds");
        // An ASSERT in SetUp ends the test before its body runs if the texture cannot be written.
        ASSERT_TRUE(WriteBytes(input, DdsBgra32(TestPicture(40, 30))));
    }
    // Runs the built program in this test's sandbox.
    ProcessResult Run(const QStringList& args) const { return box.Run(args); }
    // Where a config.ini would land inside the sandbox's own config home.
    QString ConfigFile() const { return box.ConfigHome() + "/Orvella/tarvix/config.ini"; }
};

} // namespace

// The whole standard output must be exactly the banner and then the transcript; the JPEG keeps the
// 40×30 size, has 3 components, and carries the luminance table expected for quality 95, the
// default the debug echo shows.
TEST_F(CliTest, TypicalRunPrintsBannerAndTranscript) {
    const ProcessResult r = Run({"-i", input, "-o", box.Path("out")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.outLines(), kBanner + kTranscript);
    EXPECT_TRUE(r.err.isEmpty());
    const JpegInfo info = InspectJpeg(box.Path("out/photo.jpg"));
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.width, 40);
    EXPECT_EQ(info.height, 30);
    EXPECT_EQ(info.components, 3);
    EXPECT_EQ(info.luminanceTable, ExpectedLuminanceTable(95));
    EXPECT_FALSE(QFile::exists(ConfigFile())); // the command line never writes config.ini
}

// The input is relative and the program runs from the sandbox root; with no -o, the JPEG appears
// beside the input in in/.
TEST_F(CliTest, WithoutOutputFolderWritesNextToTheInputWhateverTheCurrentFolder) {
    const ProcessResult r = box.Run({"--input=in/photo.dds"}, box.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(box.Path("in/photo.jpg")));
}

// -q alone silences both standard output and standard error on success.
TEST_F(CliTest, QuietAndDebug) {
    ProcessResult r = Run({"-q", "-i", input, "-o", box.Path("out")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.isEmpty());

    // With -d the settings echo is printed even with -q given after it: every setting with its
    // default, then the path processed, the path saved and OK.
    r = Run({"-i", input, "-o", box.Path("out"), "-d", "-q"});
    EXPECT_EQ(r.exitCode, 0);
    const QStringList expected = {"Input: " + input,
                                  "Output: " + box.Path("out"),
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
                                  "Processing: " + input,
                                  "Saving As: " + box.Path("out/photo.jpg"),
                                  "OK"};
    // An exact list, so a setting added to or dropped from the echo, or a change in order, fails
    // here.
    EXPECT_EQ(r.outLines(), expected);
}

// Only the presence of each line is checked, not the order; lines such as Contrast 0, Keep Aspect
// Ratio 0, Frame opacity 255 and the 10/10 watermark offset were never passed, and none of these
// appear in the default echo above, so they show up because a related option was given.
TEST_F(CliTest, DebugEchoOfEditingOptions) {
    const ProcessResult r = Run({"-i",
                                 input,
                                 "-o",
                                 box.Path("out"),
                                 "-d",
                                 "-q",
                                 "--rotation=90",
                                 "--rotation-back-color=FF0000",
                                 "--width=50",
                                 "--width-unit=percent",
                                 "--height=20",
                                 "--resize-algorithm=lanczos",
                                 "--brightness=-5",
                                 "--gamma=1.5",
                                 "--threshold=7",
                                 "--fr-solid-left=3",
                                 "--fr-solid-left-color=00FF00",
                                 "--file-timestamp=custom",
                                 "--file-timestamp-custom=77",
                                 "--wm-image=" + input,
                                 "--wm-image-rotation=12",
                                 "--wm-image-position=topleft"});
    const QStringList lines = r.outLines();
    // Width and height carry their own units: width was given in percent, while height, with no
    // unit given, is echoed in pixels.
    for (const char* expected : {"Image Rotation Type: SIMPLE",
                                 "Image Rotation: 90",
                                 "Image Rotation Back Color: FF0000",
                                 "Width: 50 PERCENT",
                                 "Height: 20 PIXELS",
                                 "Keep Aspect Ratio: 0",
                                 "Image Resize Type: ALLIMAGES",
                                 "Image Resize Algorithm: LANCZOS",
                                 "Brightness: -5",
                                 "Contrast: 0",
                                 "Gamma: 1.50",
                                 "Invert: 0",
                                 "Image Threshold: 7",
                                 "Frame: SOLID",
                                 "Frame left: 3",
                                 "Frame left color: 00FF00",
                                 "Frame opacity: 255",
                                 "Watermark: IMAGE",
                                 "Watermark position: TOPLEFT",
                                 "Watermark offset (x/y): 10/10",
                                 "Watermark rotation: 12",
                                 "Watermark size/mode: FIXED",
                                 "File Timestamp: CUSTOM",
                                 "Custom Timestamp: 77"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(expected))) << expected;
}

// Each spelling of the version flag, including the upper-case long form, prints only the version
// line and exits 0.
TEST_F(CliTest, VersionAndHelp) {
    for (const char* v : {"-V", "-v", "--version", "--VERSION"}) {
        const ProcessResult r = Run({v});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, "2.7\n");
    }
    const ProcessResult h = Run({"-?"});
    EXPECT_EQ(h.exitCode, 0);
    const QStringList lines = h.outLines();
    // The help must be exactly 60 lines, and the spot-checked lines must match character for
    // character, including their column alignment.
    ASSERT_EQ(lines.size(), 60);
    EXPECT_EQ(lines[0], " ");
    EXPECT_EQ(lines[1], "Usage: tarvix -i <filename> [options]");
    EXPECT_EQ(lines[6], "  tarvix -i /tmp/example.dds -o /tmp/converted --jpg-quality=95");
    EXPECT_EQ(lines[18],
              "  -c STR, --conversion=STR  Set output extension, STR = (jpg | bmp | ...)");
    EXPECT_EQ(lines[7], "  tarvix -i /tmp/textures -o /tmp/converted --jobs=4");
    EXPECT_EQ(lines[28], "  --dds-surfaces=STR        One picture or every one, STR = (one | all)");
    EXPECT_EQ(lines[30],
              "  --dds-hdr=STR             HDR tone mapping, STR = (clamp | reinhard | filmic)");
    EXPECT_EQ(lines[31], "  --dds-exposure=NUM        Exposure in stops, NUM = -10..10");
    EXPECT_EQ(lines[44],
              "  --jobs=NUM                Convert NUM files of a folder at once, NUM = 1..256");
    EXPECT_EQ(lines[45], "                            (default: one per processor)");
    EXPECT_EQ(lines[46],
              "  --existing=STR            An output that exists already, STR = (replace | "
              "skip | newer)");
    EXPECT_EQ(lines[57], "  -v, --version             Display version information and exit");
    EXPECT_EQ(lines[58],
              "  --info FILE...            Describe textures and whether they convert with");
    // The help text is the same whether or not a pause is asked for.
    EXPECT_EQ(Run({"--help", "-p"}).out, h.out); // pause has no effect on the help
}

// A bare -i is a parse error: exit code 2, nothing on standard output, and a message naming the
// option.
TEST_F(CliTest, ParseErrors) {
    ProcessResult r = Run({"-i"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.startsWith("Error: Incorrect number of parameters\n  -i needs"));
    // No pause on the error path when standard input is not a terminal.
    r = Run({"-p", "--width"});
    EXPECT_EQ(r.exitCode, 2);
}

// Each refusal exits with 2, prints nothing on standard output, and writes exactly two lines to
// standard error: "Error: " with the heading, then the detail indented by two spaces.
TEST_F(CliTest, ValidationErrors) {
    const QString out = box.Path("out");
    ASSERT_TRUE(WriteBytes(box.Path("in/empty.dds"), ""));
    ASSERT_TRUE(WriteBytes(box.Path("in/noext"), "x"));
    // A folder whose name ends in .dds, used at the end to show that a folder is treated as a
    // folder whatever its name.
    QDir(box.Path()).mkpath("in/folder.dds");
    // Each refusal: the designed line, then one line of what was wrong and what
    // to do instead.
    struct Case {
        QStringList args;
        const char* error;
        QString detail;
    };
    // The shared tail of the width and height messages.
    const QString both = " (both in pixels or both in percent)";
    // The heading names the dimension that is missing: --height alone gives "Invalid width value"
    // and --width alone gives "Invalid height value"; "-c JPG" and ".jpg" are refused, so the
    // conversion name must match exactly; "NaN" is echoed back as "nan".
    const QList<Case> cases = {
        {{"-i", box.Path("in/noext")},
         "Invalid input file",
         box.Path("in/noext") + " has no extension; textures end in .dds"},
        {{"-i", box.Path("in/missing.dds")},
         "Invalid input file",
         box.Path("in/missing.dds") + " does not exist"},
        {{"-i", input, "-o", out, "--jobs=257"}, "Invalid jobs value", "257 is outside 1..256"},
        {{"-i", box.Path("in/empty.dds")},
         "Invalid input file",
         box.Path("in/empty.dds") + " is empty"},
        {{"-i", box.Path("in/trailingdot.")},
         "Invalid input file",
         box.Path("in/trailingdot.") + " does not exist"},
        {{"-i", input, "-o", box.Path("nowhere")},
         "Invalid output folder",
         box.Path("nowhere") + " does not exist; the output folder is not created (mkdir -p " +
             box.Path("nowhere") + ")"},
        {{"-i", input, "-o", input}, "Invalid output folder", input + " is not a folder"},
        {{"-i", input, "-o", out, "-c", "png"},
         "Invalid conversion type",
         "png is not an output format; there is one: jpg (-c jpg)"},
        {{"-i", input, "-o", out, "-c", "JPG"},
         "Invalid conversion type",
         "JPG is not an output format; there is one: jpg (-c jpg)"},
        {{"-i", input, "-o", out, "--conversion=.jpg"},
         "Invalid conversion type",
         ".jpg is not an output format; there is one: jpg (-c jpg)"},
        {{"-i", input, "-o", out, "--jpg-bpp=32"},
         "Invalid jpg-bpp value",
         "32 is not one of 0 (automatic), 8, 24"},
        {{"-i", input, "-o", out, "--jpg-quality=0"},
         "Invalid jpg-quality value",
         "0 is outside 1..100"},
        {{"-i", input, "-o", out, "--jpg-quality=800"},
         "Invalid jpg-quality value",
         "800 is outside 1..100"},
        {{"-i", input, "-o", out, "--width=0"},
         "Invalid width value",
         "--width and --height need sizes above 0" + both},
        {{"-i", input, "-o", out, "--height=7"},
         "Invalid width value",
         "--height needs --width as well" + both},
        {{"-i", input, "-o", out, "--width=5"},
         "Invalid height value",
         "--width needs --height as well" + both},
        {{"-i", input, "-o", out, "--brightness=101"},
         "Invalid brightness value",
         "101 is outside -100..100"},
        {{"-i", input, "-o", out, "--contrast=-101"},
         "Invalid contrast value",
         "-101 is outside -100..100"},
        {{"-i", input, "-o", out, "--gamma=10"}, "Invalid gamma value", "10 is outside 0.01..9.99"},
        {{"-i", input, "-o", out, "--gamma=NaN"},
         "Invalid gamma value",
         "nan is outside 0.01..9.99"},
        {{"-i", input, "-o", out, "--gamma=0.009"},
         "Invalid gamma value",
         "0.009 is outside 0.01..9.99"},
        {{"-i", input, "-o", out, "--wm-image=" + box.Path("in/missing.png")},
         "Invalid watermark image",
         box.Path("in/missing.png") + " does not exist"},
        // Options given as most tools take them, with a blank instead of "=".
        {{"-i", input, "--jpg-quality", "80"},
         "Incorrect number of parameters",
         "--jpg-quality needs its value after \"=\": --jpg-quality=80"},
        {{"--input", input},
         "Incorrect number of parameters",
         "--input needs its value after \"=\": --input=" + input},
        {{"-i"}, "Incorrect number of parameters", "-i needs a value after it: -i VALUE"},
        {{"-i", input, "--profile=" + box.Path("nope.ini")},
         "Invalid profile file",
         box.Path("nope.ini") + " does not exist"},
    };
    for (const Case& c : cases) {
        // -q is added to every case to show that refusals still reach standard error when output
        // is quiet.
        const ProcessResult r = Run(c.args + QStringList{"-q"});
        EXPECT_EQ(r.exitCode, 2) << c.error;
        EXPECT_EQ(r.err, QStringLiteral("Error: ") + c.error + "\n  " + c.detail + "\n")
            << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.error;
    }
    // None of the refused runs wrote the JPEG.
    EXPECT_FALSE(QFile::exists(box.Path("out/photo.jpg")));
    // A folder, whatever its name, is a folder run: here one without textures.
    const ProcessResult folder = Run({"-q", "-i", box.Path("in/folder.dds")});
    EXPECT_EQ(folder.exitCode, 1);
    // The designed lines, and which folder held nothing.
    EXPECT_EQ(folder.err, "  " + box.Path("in/folder.dds") + " holds no texture (.dds file)\n");
    EXPECT_EQ(
        folder.out,
        "Conversion stopped\nNo input file(s) found. Please, add valid file(s) and try again!\n");
}

// The edges of each range (quality 1 and 100, gamma 0.01 and 9.99, brightness -100 with contrast
// 100, 8 bits per pixel) and a negative width and height pair all convert with exit code 0.
TEST_F(CliTest, BoundaryValuesThatPass) {
    for (const QStringList& extra :
         {QStringList{"--jpg-quality=1"}, QStringList{"--jpg-quality=100"},
          QStringList{"--gamma=0.01"}, QStringList{"--gamma=9.99"},
          QStringList{"--brightness=-100", "--contrast=100"}, QStringList{"--jpg-bpp=8"},
          QStringList{"--width=-5", "--height=-5"}}) {
        const ProcessResult r = Run(QStringList{"-q", "-i", input, "-o", box.Path("out")} + extra);
        EXPECT_EQ(r.exitCode, 0) << extra.join(' ').toStdString() << r.err.toStdString();
    }
}

// A relative -o is resolved against the working folder passed to box.Run, not against the
// program's own folder; the loop tries "out" and "./out", then "../up" climbs out of work.
TEST_F(CliTest, RelativeOutputFolderIsTakenFromTheCurrentFolder) {
    const QString programFolder = QFileInfo(TarvixBinary()).absolutePath();
    QDir(box.Path()).mkpath("work/out");
    QDir(box.Path()).mkpath("up");
    for (const QString& form : {QStringLiteral("out"), QStringLiteral("./out")}) {
        QFile::remove(box.Path("work/out/photo.jpg"));
        // Debug without quiet is not needed: -d prints the echo even with -q, which is what the
        // two contains checks read.
        const ProcessResult r = box.Run({"-d", "-q", "-i", input, "-o", form}, box.Path("work"));
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(box.Path("work/out/photo.jpg"))) << form.toStdString();
        // The echo shows the folder as typed, the saved path resolved.
        EXPECT_TRUE(r.outLines().contains("Output: " + form));
        EXPECT_TRUE(r.outLines().contains("Saving As: " + box.Path("work/out/photo.jpg")));
        // Nothing is written under the program's folder by mistake.
        EXPECT_FALSE(QFile::exists(programFolder + "/" + form + "/photo.jpg"));
    }
    const ProcessResult up = box.Run({"-q", "-i", input, "-o", "../up"}, box.Path("work"));
    EXPECT_EQ(up.exitCode, 0) << up.err.toStdString();
    EXPECT_TRUE(QFile::exists(box.Path("up/photo.jpg")));
    // A missing relative folder is reported by its resolved absolute path, both in the message and
    // in the mkdir hint.
    const ProcessResult missing = box.Run({"-q", "-i", input, "-o", "nowhere"}, box.Path("work"));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err, "Error: Invalid output folder\n  " + box.Path("work/nowhere") +
                               " does not exist; the output folder is not created (mkdir -p " +
                               box.Path("work/nowhere") + ")\n");
}

// A text file and a PNG are not imported: with progress on, the run ends with zero files added and
// the two stop lines; with -q, only the two stop lines are printed; both exit with 1.
TEST_F(CliTest, InputsThatAreNotImported) {
    ASSERT_TRUE(WriteBytes(box.Path("in/list.txt"), "a.dds\n"));
    ASSERT_TRUE(WriteBytes(box.Path("in/picture.png"), "png"));
    for (const QString& path : {box.Path("in/list.txt"), box.Path("in/picture.png")}) {
        const ProcessResult r = Run({"-i", path, "-o", box.Path("out")});
        EXPECT_EQ(r.exitCode, 1);
        const QStringList lines = r.outLines();
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(
            lines.mid(lines.size() - 3),
            (QStringList{"Import complete, new files added: 0", "Conversion stopped",
                         "No input file(s) found. Please, add valid file(s) and try again!"}));
        const ProcessResult q = Run({"-q", "-i", path, "-o", box.Path("out")});
        EXPECT_EQ(
            q.outLines(),
            (QStringList{"Conversion stopped",
                         "No input file(s) found. Please, add valid file(s) and try again!"}));
    }
}

// 300 bytes of 'x' carry a .dds name but are not a DDS: exit 1, no JPEG, and exactly one error
// line, which is the same whether or not -q is given.
TEST_F(CliTest, UnloadableDdsStopsWithoutOutput) {
    ASSERT_TRUE(WriteBytes(box.Path("in/broken.dds"), QByteArray(300, 'x')));
    const ProcessResult r = Run({"-i", box.Path("in/broken.dds"), "-o", box.Path("out")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.outLines().back(), "Conversion stopped");
    EXPECT_FALSE(QFile::exists(box.Path("out/broken.jpg")));
    EXPECT_TRUE(r.err.startsWith("Error: " + box.Path("in/broken.dds") + ": not a DDS file"))
        << r.err.toStdString();
    EXPECT_EQ(r.err.count('\n'), 1);
    const ProcessResult q = Run({"-q", "-i", box.Path("in/broken.dds"), "-o", box.Path("out")});
    EXPECT_EQ(q.out, "Conversion stopped\n");
    EXPECT_EQ(q.err, r.err);
}

TEST_F(CliTest, ProfileAndOptionsInOrder) {
    // The profile uses CRLF line ends, upper-case keys, blanks around "=" and a quoted value, all
    // of which must be read.
    ASSERT_TRUE(
        WriteBytes(box.Path("p.ini"),
                   "[CLI]\r\n--JPG-QUALITY = 70\r\n--FILENAME-MASK = \"%filename%_p.%ext%\"\r\n"));
    // Options apply in command-line order: the profile after --jpg-quality=20 wins with 70, and
    // its mask names the output photo_p.jpg.
    ProcessResult r = Run({"-q", "-i", input, "-o", box.Path("out"), "--jpg-quality=20",
                           "--profile=" + box.Path("p.ini")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(InspectJpeg(box.Path("out/photo_p.jpg")).luminanceTable, ExpectedLuminanceTable(70));
    // With the profile first, the later quality of 20 and the later mask override it, giving
    // photo_o.jpg.
    r = Run({"-q", "-i", input, "-o", box.Path("out"), "--profile=" + box.Path("p.ini"),
             "--jpg-quality=20", "--filename-mask=%filename%_o.%ext%"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(InspectJpeg(box.Path("out/photo_o.jpg")).luminanceTable, ExpectedLuminanceTable(20));
}

// Standard input is not a terminal here, so -p prints its prompt as the last line and exits 0
// without waiting.
TEST_F(CliTest, PauseDoesNotHangWithoutATerminal) {
    const ProcessResult r = Run({"-i", input, "-o", box.Path("out"), "-p"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.outLines().back(), "Press any key to exit.");
}

// Holds the instance lock file in the sandbox's runtime folder so the program sees another
// instance running: it must exit with 3 and convert nothing, and must run normally once the lock
// is released.
TEST_F(CliTest, SecondInstanceEndsAtOnce) {
    const QString lockPath = box.RuntimeDir() + "/Orvella DDS to JPG 2.7.lock";
    // Created with mode 0600 if it does not exist yet.
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes the test fail at once instead of blocking if the lock is already held.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ProcessResult r = Run({"-i", input, "-o", box.Path("out")});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.err, "Error: Another instance of Orvella DDS to JPG is already running\n  convert "
                     "many files in one run: tarvix -i FOLDER, or --jobs=N\n");
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_FALSE(QFile::exists(box.Path("out/photo.jpg")));
    // Even a run with no arguments exits with 3 while the lock is held, and writes nothing to
    // standard error.
    r = Run({});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.isEmpty());
    ::close(fd);
    EXPECT_EQ(Run({"-q", "-i", input, "-o", box.Path("out")}).exitCode, 0);
}

// Without the resampler's library a resize is the image library's own: the
// same pixels, a little slower.
TEST_F(CliTest, AResizeWithoutTheResamplersLibraryGivesTheSameBytes) {
    // A 600×520 DXT1 texture is resized to 41% by 77% with each filter, once by the built program
    // and once by a copy placed in bin/ with only the engine and image libraries beside it; the
    // two JPEGs must be byte for byte equal.
    const QString large = box.Path("in/large.dds");
    ASSERT_TRUE(WriteBytes(large, DdsDxt1(TestPicture(600, 520))));
    const QString bin = box.Path("bin");
    QDir().mkpath(bin);
    const QString built = QFileInfo(TarvixBinary()).absolutePath();
    // Only these three files are copied, so the copy's run does not load the resampler, as the
    // LD_DEBUG check below confirms.
    for (const char* file : {"tarvix", "libtarvix-engine.so", "libtarvix-image.so"})
        ASSERT_TRUE(QFile::copy(built + "/" + file, bin + "/" + file)) << file;
    QDir().mkpath(box.Path("with"));
    QDir().mkpath(box.Path("without"));
    for (const char* filter : {"bicubic", "lanczos", "box"}) {
        SCOPED_TRACE(filter);
        const auto args = [&](const QString& out) {
            return QStringList{"-q",
                               "-i",
                               large,
                               "-o",
                               out,
                               "--width=41",
                               "--width-unit=percent",
                               "--height=77",
                               "--height-unit=percent",
                               QStringLiteral("--resize-algorithm=%1").arg(filter)};
        };
        // LD_DEBUG=files makes the glibc dynamic loader report each library it opens on standard
        // error, which is what err is searched for below.
        const ProcessResult with =
            box.Run(args(box.Path("with")), QString(), {{"LD_DEBUG", "files"}});
        auto environment = box.Environment();
        environment["LD_DEBUG"] = "files";
        // The copy runs from the sandbox root with the sandbox's environment plus the same
        // LD_DEBUG setting.
        const ProcessResult without =
            RunProgram(bin + "/tarvix", args(box.Path("without")), box.Path(), environment);
        ASSERT_EQ(with.exitCode, 0) << with.err.right(300).toStdString();
        ASSERT_EQ(without.exitCode, 0) << without.err.right(300).toStdString();
        EXPECT_TRUE(with.err.contains("libtarvix-resample"));
        EXPECT_FALSE(without.err.contains("libtarvix-resample"));
        const QByteArray a = ReadBytes(box.Path("with/large.jpg"));
        // Over 1000 bytes, so two empty or cut-off outputs cannot pass the equality check that
        // follows.
        EXPECT_GT(a.size(), 1000);
        EXPECT_EQ(a, ReadBytes(box.Path("without/large.jpg")));
    }
}

// The program itself carries only the light code: help, version and every check
// of a command line work without its libraries, which only a conversion needs.
TEST_F(CliTest, LibrariesAreLoadedOnlyByTheRunsThatNeedThem) {
    // The program is copied alone into bin/, with none of its libraries beside it.
    const QString lonely = box.Path("bin/tarvix");
    QDir().mkpath(box.Path("bin"));
    ASSERT_TRUE(QFile::copy(TarvixBinary(), lonely));
    const auto run = [&](const QStringList& args) {
        return RunProgram(lonely, args, box.Path(), box.Environment());
    };
    EXPECT_EQ(run({"-V"}).out, "2.7\n");
    EXPECT_EQ(run({"--help"}).exitCode, 0);
    EXPECT_TRUE(
        run({"-i", box.Path("in/missing.dds")}).err.startsWith("Error: Invalid input file\n"));
    EXPECT_TRUE(
        run({"-i", input, "--jpg-quality=0"}).err.startsWith("Error: Invalid jpg-quality value\n"));
    // A conversion needs the engine, so it stops with exit 1, one error naming the load failure,
    // and the single stop line even under -q.
    const ProcessResult convert = run({"-q", "-i", input, "-o", box.Path("out")});
    EXPECT_EQ(convert.exitCode, 1);
    EXPECT_TRUE(convert.err.startsWith("Error: The conversion engine could not be loaded: "));
    EXPECT_EQ(convert.out, "Conversion stopped\n");
    // With no arguments the program tries the windowed mode, which also needs a library, and exits
    // with 1.
    const ProcessResult window = run({});
    EXPECT_EQ(window.exitCode, 1);
    EXPECT_TRUE(window.err.startsWith("Error: The windowed mode could not be started: "));
}

// Which libraries a run maps: the default conversion streams without the image
// library (nor the twenty behind it); an editing step loads it; only what
// draws a watermark loads the drawing library, and only a resize of a picture
// of some size the resampler (with the vector library, slow to load).
TEST_F(CliTest, OnlyTheRunsThatNeedTheImageLibraryLoadIt) {
    // A 64×64 texture and a 512×512 one: the resampler is expected only for the 256×256 resize of
    // the large one, and the thumbnail at 64 of the 64×64 texture loads neither the engine nor the
    // image library.
    const QString dxt = box.Path("in/block.dds");
    ASSERT_TRUE(WriteBytes(dxt, DdsDxt1(TestPicture(64, 64))));
    const QString large = box.Path("in/large.dds");
    ASSERT_TRUE(WriteBytes(large, DdsDxt1(TestPicture(512, 512))));
    // What each run maps beyond QtCore: the engine (with the JPEG library),
    // the image library, the thumbnails' own library, the drawing library
    // (with QtGui), the resampler (with Highway).
    struct Case {
        QStringList args;
        // drawing and resampler default to false, so most rows give only the first three flags.
        bool engine, imageLibrary, thumbnails, drawing = false, resampler = false;
    };
    const QString out = box.Path("out");
    const Case cases[] = {
        {{"-V"}, false, false, false},
        {{"--help"}, false, false, false},
        {{"-q", "-i", dxt, "-o", out}, true, false, false},
        {{"-q", "-i", dxt, "-o", out, "--width=32", "--height=32"}, true, true, false},
        {{"-q", "-i", large, "-o", out, "--width=256", "--height=256"},
         true,
         true,
         false,
         false,
         true},
        {{"-q", "-i", large, "-o", out, "--flip-horizontal"}, true, true, false},
        // A frame along the edges is painted on the streamed strips; a
        // watermark, or bands that fold over themselves, need the drawing
        // library and the whole picture.
        {{"-q", "-i", dxt, "-o", out, "--fr-solid-left=6", "--fr-solid-top=3"}, true, false, false},
        {{"-q", "-i", dxt, "-o", out, "--fr-solid-left=-6"}, true, true, false, true},
        {{"-q", "-i", dxt, "-o", out, "--wm-text=hello"}, true, true, false, true},
        // A level of the size asked for is written as it is; any other is
        // shrunk by the image library.
        {{"--thumbnail", "64", dxt, box.Path("out/t.png")}, false, false, true},
        {{"--thumbnail", "32", dxt, box.Path("out/t.png")}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Each run is traced with LD_DEBUG=files, and each library name below is looked for in
        // that trace.
        const ProcessResult r = box.Run(c.args, QString(), {{"LD_DEBUG", "files"}});
        EXPECT_EQ(r.exitCode, 0) << r.err.right(300).toStdString();
        EXPECT_EQ(r.err.contains("libtarvix-engine"), c.engine);
        // The JPEG library must be mapped exactly when the engine is.
        EXPECT_EQ(r.err.contains("libjpeg"), c.engine);
        EXPECT_EQ(r.err.contains("libfreeimage"), c.imageLibrary);
        EXPECT_EQ(r.err.contains("libtarvix-draw"), c.drawing);
        // QtGui must be mapped exactly when the drawing library is.
        EXPECT_EQ(r.err.contains("libQt6Gui"), c.drawing);
        EXPECT_EQ(r.err.contains("libtarvix-thumbnail"), c.thumbnails);
        EXPECT_EQ(r.err.contains("libtarvix-resample"), c.resampler);
        // The vector library must be mapped exactly when the resampler is.
        EXPECT_EQ(r.err.contains("libhwy"), c.resampler);
    }
}
