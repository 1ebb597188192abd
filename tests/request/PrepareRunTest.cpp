// What stops a run before it starts, for each front end, without a process:
// the first problem in the designed order, its words and what it names.

#include "request/PrepareRun.h"

#include "DdsBuilder.h"
#include "TestSupport.h"
#include "settings/Vocabulary.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tarvix;
using namespace tarvix::test;

namespace {

// Each test gets its own temporary tree: in/a.dds and in/sub/b.dds as 8x8 DXT1 textures, an empty
// in/empty.dds, an extensionless in/notes, in/notes.txt holding one list line, an empty out folder
// and a plain file a-file where a folder is expected.
class PrepareRunTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString texture, folder, out;
    Settings settings;
    RunState state;
    // The expected messages are built from these same members, so they match wherever the
    // temporary folder lies.
    void SetUp() override {
        texture = dir.filePath("in/a.dds");
        folder = dir.filePath("in");
        out = dir.filePath("out");
        QDir(dir.path()).mkpath("in/sub");
        QDir(dir.path()).mkpath("out");
        ASSERT_TRUE(WriteBytes(texture, DdsDxt1(TestPicture(8, 8))));
        ASSERT_TRUE(WriteBytes(dir.filePath("in/sub/b.dds"), DdsDxt1(TestPicture(8, 8))));
        ASSERT_TRUE(WriteBytes(dir.filePath("in/empty.dds"), ""));
        ASSERT_TRUE(WriteBytes(dir.filePath("in/notes"), "text"));
        ASSERT_TRUE(WriteBytes(dir.filePath("in/notes.txt"), "a.dds\n"));
        ASSERT_TRUE(WriteBytes(dir.filePath("a-file"), "x"));
        ResetSettings(settings, true);
        ResetRunState(state);
    }
    // Works on a copy of the fixture's settings, so a case's change never reaches the next case;
    // the fixture's RunState is passed unchanged.
    PreparedRun Prepare(Front front, const QStringList& inputs, const QString& output,
                        const std::function<void(Settings&)>& change = {},
                        const QString& list = QString()) {
        Settings s = settings;
        if (change) change(s);
        RunAsked asked;
        asked.front = front;
        asked.inputs = inputs;
        asked.fileList = list;
        asked.outputFolder = output;
        return PrepareRun(asked, s, state);
    }
};

// Detail and subject default to empty, so a case that gives only kind and message also asserts
// that the problem carries neither.
struct Expected {
    RunProblemKind kind;
    QString message, detail = QString(), subject = QString();
};

// Exactly one problem and no request: a second problem, or a request next to the problem, fails
// the case.
void ExpectProblem(const PreparedRun& run, const Expected& e) {
    ASSERT_EQ(run.problems.size(), 1u);
    EXPECT_FALSE(run.request.has_value());
    const RunProblem& p = run.problems.front();
    EXPECT_EQ(int(p.kind), int(e.kind));
    EXPECT_EQ(p.message, e.message);
    EXPECT_EQ(p.detail, e.detail);
    EXPECT_EQ(p.subject, e.subject);
}

} // namespace

// Each case fails one input or output check. The FIFO at in/f.dds ends in .dds, so it passes the
// name check and is refused for its kind; a missing output folder is reported with the mkdir -p
// command and is never created.
TEST_F(PrepareRunTest, CommandLineInputsAndOutputFolders) {
    const QString fifo = dir.filePath("in/f.dds");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString input, output, list;
        Expected e;
    } cases[] = {
        {dir.filePath("in/missing.dds"),
         out,
         "",
         {RunProblemKind::InputFile, "Invalid input file", folder + "/missing.dds does not exist"}},
        {dir.filePath("in/notes"),
         out,
         "",
         {RunProblemKind::InputFile, "Invalid input file",
          folder + "/notes has no extension; textures end in .dds"}},
        {dir.filePath("in/nothing"),
         out,
         "",
         {RunProblemKind::InputFile, "Invalid input file", folder + "/nothing does not exist"}},
        {dir.filePath("in/empty.dds"),
         out,
         "",
         {RunProblemKind::InputFile, "Invalid input file", folder + "/empty.dds is empty"}},
        {fifo,
         out,
         "",
         {RunProblemKind::InputFile, "Invalid input file",
          fifo + " is not a regular file but a FIFO"}},
        {"",
         out,
         dir.filePath("no-list.txt"),
         {RunProblemKind::InputFile, "Invalid input file",
          dir.filePath("no-list.txt") + " cannot be read: No such file or directory"}},
        {texture,
         dir.filePath("missing"),
         "",
         {RunProblemKind::OutputFolder, "Invalid output folder",
          dir.filePath("missing") + " does not exist; the output folder is not created (mkdir -p " +
              dir.filePath("missing") + ")"}},
        {texture,
         dir.filePath("a-file"),
         "",
         {RunProblemKind::OutputFolder, "Invalid output folder",
          dir.filePath("a-file") + " is not a folder"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString() + " -> " + c.output.toStdString());
        // An empty input string becomes no -i at all, so the list-only case reaches the list
        // reader.
        ExpectProblem(Prepare(Front::CommandLine,
                              c.input.isEmpty() ? QStringList{} : QStringList{c.input}, c.output,
                              {}, c.list),
                      c.e);
    }
}

// Each change sets one bad value and the problem names the option and its allowed range; the last
// case sets two, and dds-mip is reported before jpg-quality, which shows the order the checks run
// in.
TEST_F(PrepareRunTest, CommandLineValuesInTheirDesignedOrder) {
    using S = Settings;
    const struct {
        std::function<void(S&)> change;
        Expected e;
    } cases[] = {
        {[](S& s) { s.ddsMipLevel = -1; },
         {RunProblemKind::Value, "Invalid dds-mip value", "-1 is outside 0..15"}},
        {[](S& s) { s.ddsLayer = 2048; },
         {RunProblemKind::Value, "Invalid dds-layer value", "2048 is outside 0..2047"}},
        {[](S& s) { s.ddsBackground = "12345G"; },
         {RunProblemKind::Value, "Invalid dds-background value",
          "12345G is not a colour: six hexadecimal digits RRGGBB, such as FFFFFF for white"}},
        {[](S& s) { s.jpgBpp = 16; },
         {RunProblemKind::Value, "Invalid jpg-bpp value", "16 is not one of 0 (automatic), 8, 24"}},
        {[](S& s) { s.jpgQuality = 0; },
         {RunProblemKind::Value, "Invalid jpg-quality value", "0 is outside 1..100"}},
        {[](S& s) { s.jpgQuality = 101; },
         {RunProblemKind::Value, "Invalid jpg-quality value", "101 is outside 1..100"}},
        {[](S& s) { s.doImageResize = 1; },
         {RunProblemKind::Width, "Invalid width value",
          "--width and --height need sizes above 0 (both in pixels or both in percent)"}},
        {[](S& s) {
             s.doImageResize = 1;
             s.imageWidth = 5;
         },
         {RunProblemKind::Height, "Invalid height value",
          "--width needs --height as well (both in pixels or both in percent)"}},
        {[](S& s) {
             // Contrast and gamma are checked here because colour correction is switched on.
             s.doImageColorCorrection = 1;
             s.imageContrast = -101;
         },
         {RunProblemKind::Value, "Invalid contrast value", "-101 is outside -100..100"}},
        {[](S& s) {
             s.doImageColorCorrection = 1;
             // NaN fails the range check and is written out as "nan".
             s.imageGamma = std::nanf("");
         },
         {RunProblemKind::Value, "Invalid gamma value", "nan is outside 0.01..9.99"}},
        // A range that is not in use is not checked.
        {[](S& s) {
             // Brightness 500 is out of range but colour correction is off, so the first problem
             // found is jobs 257 against 1..256.
             s.imageBrightness = 500;
             s.jobs = 257;
         },
         {RunProblemKind::Value, "Invalid jobs value", "257 is outside 1..256"}},
        {[](S& s) {
             // An image watermark whose file is missing names that path both in the detail and as
             // the subject.
             s.doWatermark = kWatermarkImage;
             s.image = "/nonexistent.png";
         },
         {RunProblemKind::WatermarkImage, "Invalid watermark image",
          "/nonexistent.png does not exist", "/nonexistent.png"}},
        // The earlier of two problems is the one reported.
        {[](S& s) {
             s.jpgQuality = 0;
             s.ddsMipLevel = 99;
         },
         {RunProblemKind::Value, "Invalid dds-mip value", "99 is outside 0..15"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.e.message.toStdString());
        ExpectProblem(Prepare(Front::CommandLine, {texture}, out, c.change), c.e);
    }
    // The conversion type sits on RunAsked, which Prepare does not fill, so this case builds its
    // own request; "png" is refused with the one format there is.
    RunAsked asked;
    asked.inputs = {texture};
    asked.outputFolder = out;
    asked.conversionType = "png";
    ExpectProblem(PrepareRun(asked, settings, state),
                  {RunProblemKind::ConversionType, "Invalid conversion type",
                   "png is not an output format; there is one: jpg (-c jpg)"});
}

TEST_F(PrepareRunTest, CommandLineGathersOnlyOnceEveryCheckPassed) {
    int importing = 0;
    QStringList echo;
    RunAsked asked;
    asked.inputs = {folder};
    asked.outputFolder = out;
    asked.importing = [&] { ++importing; };
    asked.echo = [&](const QString& line) { echo << line; };
    PreparedRun run = PrepareRun(asked, settings, state);
    ASSERT_TRUE(run.problems.empty());
    EXPECT_EQ(importing, 1);
    EXPECT_TRUE(run.severalInputs);
    EXPECT_EQ(run.request->inputs.keys(),
              (QStringList{texture, folder + "/empty.dds", folder + "/sub/b.dds"}));
    EXPECT_EQ(run.request->inputs.value(folder + "/sub/b.dds").subfolder, "sub/");
    EXPECT_EQ(run.request->outputFolder, out + "/");
    EXPECT_EQ(echo.value(0), "Input: " + folder);
    EXPECT_EQ(echo.value(1), "Output: " + out);

    // A failed check gathers nothing.
    Settings bad = settings;
    // A quality of 0 fails a check, so importing must stay at 0.
    bad.jpgQuality = 0;
    importing = 0;
    run = PrepareRun(asked, bad, state);
    EXPECT_EQ(importing, 0);

    // One texture, a list named like one, a file that is no texture.
    asked.inputs = {dir.filePath("in/notes.txt")};
    // A .txt given with -i is neither gathered nor reported as skipped, while p.png below is
    // skipped with the reason.
    run = PrepareRun(asked, settings, state);
    ASSERT_TRUE(run.request);
    EXPECT_TRUE(run.request->inputs.isEmpty());
    EXPECT_TRUE(run.skipped.isEmpty());
    ASSERT_TRUE(WriteBytes(dir.filePath("in/p.png"), "png"));
    asked.inputs = {dir.filePath("in/p.png")};
    run = PrepareRun(asked, settings, state);
    EXPECT_EQ(run.skipped, QStringList{dir.filePath("in/p.png") +
                                       ": not a texture: only .dds files are converted"});
}

// The window and the preview report their own kinds, mostly without a detail: no inputs, or only
// an empty file and a list, is NoInputs; a blank output folder is EmptyOutputFolder; a missing one
// has no detail and the folder with a slash as its subject.
TEST_F(PrepareRunTest, WindowAndPreviewKeepTheirOwnChecks) {
    const struct {
        Front front;
        QStringList inputs;
        QString output;
        std::function<void(Settings&)> change;
        Expected e;
    } cases[] = {
        {Front::Window, {}, out, {}, {RunProblemKind::NoInputs, "Empty input files"}},
        // An empty file and a file of another kind are no inputs either.
        {Front::Window,
         {dir.filePath("in/empty.dds"), dir.filePath("in/notes.txt")},
         out,
         {},
         {RunProblemKind::NoInputs, "Empty input files"}},
        {Front::Window,
         {texture},
         "  ",
         {},
         {RunProblemKind::EmptyOutputFolder, "Empty output folder"}},
        {Front::Window,
         {texture},
         dir.filePath("missing"),
         {},
         {RunProblemKind::OutputFolder, "Invalid output folder", "",
          dir.filePath("missing") + "/"}},
        {Front::Window,
         {texture},
         out,
         [](Settings& s) { s.doImageResize = 1; },
         {RunProblemKind::Width, "Invalid width value"}},
        {Front::Window,
         {texture},
         out,
         [](Settings& s) { s.doWatermark = kWatermarkImage; },
         {RunProblemKind::EmptyWatermarkImage, "Invalid watermark image"}},
        {Front::Window,
         {texture},
         out,
         [this](Settings& s) {
             // A folder given as the watermark image is WatermarkImage with the folder as its
             // subject, unlike the unset image above, which is EmptyWatermarkImage.
             s.doWatermark = kWatermarkImage;
             s.image = folder;
         },
         {RunProblemKind::WatermarkImage, "Invalid watermark image", folder + " is a folder",
          folder}},
        // The window does not check what the command line checks.
        {Front::Preview, {}, "", {}, {RunProblemKind::NoInputs, "Empty input files"}},
        {Front::Preview,
         {texture},
         "",
         [](Settings& s) {
             // The preview needs no output folder but still checks sizes: a width without a height
             // is a Height problem.
             s.doImageResize = 1;
             s.imageWidth = 10;
         },
         {RunProblemKind::Height, "Invalid height value"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.e.message.toStdString());
        ExpectProblem(Prepare(c.front, c.inputs, c.output, c.change), c.e);
    }
    // Out-of-range values the command line refuses run in the window (the
    // configuration file is taken as it stands), a missing file included.
    PreparedRun run = Prepare(Front::Window, {texture, dir.filePath("in/missing.dds"), folder}, out,
                              [](Settings& s) { s.jpgQuality = 0; });
    // With jpgQuality 0, the window gives no problems, and the missing file still joins the
    // inputs; a.dds, named both directly and inside its folder, is listed once.
    ASSERT_TRUE(run.problems.empty());
    EXPECT_EQ(run.request->inputs.keys(),
              (QStringList{texture, folder + "/empty.dds", folder + "/missing.dds",
                           folder + "/sub/b.dds"}));
    // The preview takes the first texture Convert would take, and the input's
    // folder when no output folder is chosen.
    run = Prepare(Front::Preview, {dir.filePath("in/sub"), texture}, "");
    // in/sub comes first, so its b.dds is the preview's one texture, and with no output folder its
    // own folder, with a trailing slash, is the output.
    ASSERT_TRUE(run.problems.empty());
    EXPECT_EQ(run.request->inputs.keys(), QStringList{folder + "/sub/b.dds"});
    EXPECT_EQ(run.request->outputFolder, folder + "/sub/");
}

// A list keeps its paths' folders: relative ones below the current folder,
// absolute ones below the deepest folder they share, or below --base.
TEST_F(PrepareRunTest, ListsKeepTheirTreeWhateverPathsTheyHold) {
    // Builds game/textures with one texture at its top and one each in walls and floor, so the
    // shared folder of the three is game/textures.
    QDir(dir.path()).mkpath("game/textures/walls");
    QDir(dir.path()).mkpath("game/textures/floor");
    const QString walls = dir.filePath("game/textures/walls/w.dds");
    const QString floor = dir.filePath("game/textures/floor/f.dds");
    const QString top = dir.filePath("game/textures/t.dds");
    for (const QString& p : {walls, floor, top})
        ASSERT_TRUE(WriteBytes(p, DdsDxt1(TestPicture(8, 8))));
    const QString list = dir.filePath("list.txt");
    // Writes the list afresh and sets --base on a copy of the state, so no call leaves a base
    // behind for the next.
    auto prepare = [&](const QByteArray& lines, const QString& base = QString()) {
        EXPECT_TRUE(WriteBytes(list, lines));
        RunState withBase = state;
        withBase.cliBase = base;
        RunAsked asked;
        asked.fileList = list;
        asked.outputFolder = out;
        return PrepareRun(asked, settings, withBase);
    };
    // Gives each gathered texture as name@subfolder, in the inputs' key order.
    auto subfolders = [](const PreparedRun& run) {
        QStringList found;
        for (auto it = run.request->inputs.constBegin(); it != run.request->inputs.constEnd(); ++it)
            found << QFileInfo(it.key()).fileName() + "@" + it.value().subfolder;
        return found;
    };
    // As find ~/game/textures gives them: the same tree as -i game/textures.
    PreparedRun run = prepare((walls + "\n" + floor + "\n" + top + "\n").toUtf8());
    // The three absolute paths share game/textures, so t.dds lies at the top with an empty
    // subfolder and the others keep walls/ and floor/.
    ASSERT_TRUE(run.problems.empty());
    EXPECT_EQ(subfolders(run), (QStringList{"f.dds@floor/", "t.dds@", "w.dds@walls/"}));
    // A shard whose paths share a deeper folder: --base keeps the whole tree.
    run = prepare((walls + "\n").toUtf8(), dir.filePath("game"));
    // With --base game the one path keeps textures/walls/; without it, its deepest shared folder
    // is walls itself, so the subfolder is empty.
    EXPECT_EQ(subfolders(run), QStringList{"w.dds@textures/walls/"});
    run = prepare((walls + "\n").toUtf8());
    EXPECT_EQ(subfolders(run), QStringList{"w.dds@"});
    // Outside --base: a failure of its own, and the run goes on.
    run = prepare((walls + "\n" + texture + "\n").toUtf8(), dir.filePath("game"));
    // a.dds lies outside --base: it is skipped with its reason while w.dds is still gathered.
    EXPECT_EQ(subfolders(run), QStringList{"w.dds@textures/walls/"});
    EXPECT_EQ(run.skipped,
              QStringList{texture + " lies outside --base " + dir.filePath("game") + "; skipped"});
    // A listed folder keeps its place below the list's common folder.
    run = prepare((dir.filePath("game/textures/walls") + "\n" + floor + "\n").toUtf8());
    // The listed walls folder and floor's file share game/textures, so w.dds, found inside the
    // folder, keeps walls/.
    EXPECT_EQ(subfolders(run), (QStringList{"f.dds@floor/", "w.dds@walls/"}));
    // --base that names no folder is the run's error.
    run = prepare((walls + "\n").toUtf8(), dir.filePath("nowhere"));
    // A --base that is no folder stops the whole run as an input-file problem rather than skipping
    // lines.
    ExpectProblem(run, {RunProblemKind::InputFile, "Invalid input file",
                        "--base " + dir.filePath("nowhere") + " names no folder"});
}

// Several inputs are taken in the order given, -i's before a list's; the
// standard streams take one picture.
TEST_F(PrepareRunTest, SeveralInputsAndTheStandardStreams) {
    // inputOrder follows the order given, b before a.dds, and in/notes is skipped as no texture.
    const QString b = dir.filePath("in/sub/b.dds");
    ASSERT_TRUE(WriteBytes(dir.filePath("l.txt"), texture.toUtf8() + "\n"));
    RunAsked asked;
    asked.inputs = {b, texture, dir.filePath("in/notes")};
    asked.outputFolder = out;
    PreparedRun run = PrepareRun(asked, settings, state);
    ASSERT_TRUE(run.problems.empty());
    EXPECT_EQ(run.request->inputOrder, (QStringList{b, texture}));
    EXPECT_EQ(run.skipped, QStringList{dir.filePath("in/notes") +
                                       ": not a texture: only .dds files are converted"});
    asked.inputs = {b};
    // With a list as well, the -i input comes first and the list's a.dds after it.
    asked.fileList = dir.filePath("l.txt");
    run = PrepareRun(asked, settings, state);
    ASSERT_TRUE(run.problems.empty());
    EXPECT_EQ(run.request->inputOrder, (QStringList{b, texture}));

    // Each case pairs inputs, list, output and --report so that standard input or output is used
    // twice, or a report or output path names nothing: -o - with two textures, "-" beside another
    // input, --report=- with -o -, a report in a missing folder, and -o naming a file.
    const struct {
        QStringList inputs;
        QString list, output, report;
        Expected e;
    } cases[] = {
        {{texture, b},
         "",
         "-",
         "",
         {RunProblemKind::OutputFolder, "Invalid output folder",
          "-o - writes one picture to standard output; give one texture (-i FILE or -i -), or an "
          "output folder"}},
        {{"-", texture},
         "",
         out,
         "",
         {RunProblemKind::InputFile, "Invalid input file",
          "- (standard input) gives the run's one texture; it goes with no other input"}},
        {{texture},
         "",
         "-",
         "-",
         {RunProblemKind::Report, "Invalid report file",
          "--report=- and -o - would both write to standard output"}},
        {{texture},
         "",
         out,
         dir.filePath("nowhere/r.json"),
         {RunProblemKind::Report, "Invalid report file",
          dir.filePath("nowhere/") + " does not exist"}},
        {{texture},
         "",
         dir.filePath("out.jpg"),
         "",
         {RunProblemKind::OutputFolder, "Invalid output folder",
          dir.filePath("out.jpg") +
              " does not exist: -o takes the folder to write into, and "
              "--filename-mask the file's name (-o " +
              dir.path() + " --filename-mask=out.%ext%)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.e.detail.toStdString());
        // The report path lives on the RunState, so each case sets it on its own copy.
        RunState withReport = state;
        withReport.cliReport = c.report;
        RunAsked one;
        one.inputs = c.inputs;
        one.fileList = c.list;
        one.outputFolder = c.output;
        ExpectProblem(PrepareRun(one, settings, withReport), c.e);
    }
    // One picture to standard output: named in the current folder.
    RunAsked piped;
    // One texture written to "-": the request goes to standard output, and its names are resolved
    // in the current folder.
    piped.inputs = {texture};
    piped.outputFolder = "-";
    run = PrepareRun(piped, settings, state);
    ASSERT_TRUE(run.problems.empty());
    EXPECT_TRUE(run.request->toStandardOutput);
    EXPECT_EQ(run.request->outputFolder, QDir::currentPath() + "/");
}
