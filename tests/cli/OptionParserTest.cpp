/*
 * Exercises the command-line option parser through Parse, which resets a Settings and runs
 * ParseOptions over a ParameterList, and checks the settings, run state and parse result it hands
 * back. The cases cover how names and values are split and normalised, the number grammars, word
 * and flag options, options that switch on their feature, later options overriding earlier ones (a
 * profile at its position included), stopping at the first error, shell-made input lists and a
 * replay of stored fuzz inputs.
 */
#include "cli/OptionParser.h"
#include "TestSupport.h"

#include "fuzz/OptionFuzzBody.h"
#include <cmath>

#include "settings/Vocabulary.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvix;

namespace {

struct Parsed {
    Settings settings;
    RunState state;
    ParseResult result;
};

// Every call starts from reset settings and a default RunState, so no case sees another's values.
Parsed Parse(const QStringList& args) {
    Parsed p;
    ResetSettings(p.settings, true);
    p.result = ParseOptions(ParameterList(args), p.settings, p.state);
    return p;
}

} // namespace

TEST(ParameterList, NamesAndValues) {
    const ParameterList params(
        {" --Jpg-Quality=95 ", "-i", "photo", "--x=a=b", "-o=x", "\"--wm-text=a \"b\"\""});
    // Surrounding spaces are trimmed and the name upper-cased, while the value after the first
    // equals sign keeps its case.
    EXPECT_EQ(params.OptionName(0), "--JPG-QUALITY");
    EXPECT_EQ(params.OptionValue(0), "95");
    EXPECT_EQ(params.OptionName(1), "-I");
    // An entry not starting with a dash has an empty name and is all value.
    EXPECT_EQ(params.OptionName(2), "");
    EXPECT_EQ(params.OptionValue(2), "photo");
    // Only the first equals sign splits, so a=b stays whole.
    EXPECT_EQ(params.OptionValue(3), "a=b");
    EXPECT_EQ(params.OptionName(4), "-O=X"); // a short option glued to a value is unknown
    EXPECT_EQ(params.OptionValue(5), "a b"); // double quotes never reach the parser
    // Indexes past the six entries or below zero give empty strings.
    EXPECT_EQ(params.OptionName(9), "");
    EXPECT_EQ(params.OptionValue(-1), "");
}

TEST(ParameterList, BytesThatAreNotUtf8) {
    char arg0[] = "tarvix";
    char arg1[] = "-i";
    char arg2[] = "caf\xE9.dds";
    char* argv[] = {arg0, arg1, arg2, nullptr};
    // The lone byte E9 is not valid UTF-8, yet FromArgv still yields the character U+00E9, and the
    // count of 2 shows argv[0] is dropped.
    const ParameterList params = ParameterList::FromArgv(3, argv);
    ASSERT_EQ(params.Count(), 2);
    EXPECT_EQ(params.At(1), QString::fromUtf8("caf\u00E9.dds"));
}

TEST(ParseOptions, MainOptions) {
    Parsed p = Parse({"-i", "a.dds", "--input=b.dds", "-o", "/tmp/out", "--conversion=jpg"});
    EXPECT_TRUE(p.result.error.isEmpty());
    EXPECT_EQ(p.state.cliInputs, QStringList{"b.dds"}); // the later option wins
    EXPECT_EQ(p.state.cliInputGiven, 1);
    EXPECT_EQ(p.state.outputFolder, "/tmp/out");
    EXPECT_EQ(p.state.conversionType, "jpg");
    p = Parse({"-C", "png"});
    EXPECT_EQ(p.state.conversionType, "png");
    // Assigning a new Parsed replaces the old state, so cliInputGiven 0 shows -C alone sets no
    // input.
    EXPECT_EQ(p.state.cliInputGiven, 0);
}

TEST(ParseOptions, IncorrectNumberOfParameters) {
    // Each entry lacks a usable value: nothing follows, the next word is an option, nothing
    // follows the equals sign, the glued value itself starts with --, or the value is empty.
    for (const QStringList& args :
         {QStringList{"-i"}, QStringList{"-o", "-x"}, QStringList{"--output="},
          QStringList{"--input"}, QStringList{"--width"}, QStringList{"--wm-text=--x"},
          QStringList{"--jpg-quality="}, QStringList{"--profile"}, QStringList{"--profile="},
          QStringList{"-i", ""}}) {
        EXPECT_EQ(Parse(args).result.error, "Incorrect number of parameters")
            << args.join(' ').toStdString();
    }
    // The input flag is set before the value is checked.
    EXPECT_EQ(Parse({"-i"}).state.cliInputGiven, 1);
}

TEST(ParseOptions, ValueGrammars) {
    // Worked values: -20 is kept signed, 95abc reads as 95, $80 is hexadecimal for 128 and %1010
    // binary for 10. Giving width, threshold or contrast also switches on resize, threshold or
    // colour correction.
    Parsed p = Parse({"--width=640", "--height=480", "--brightness=-20", "--jpg-quality=95abc",
                      "--gamma=2.5", "--threshold=$80", "--contrast=%1010"});
    EXPECT_TRUE(p.result.error.isEmpty());
    EXPECT_EQ(p.settings.imageWidth, 640);
    EXPECT_EQ(p.settings.imageHeight, 480);
    EXPECT_EQ(p.settings.doImageResize, 1);
    EXPECT_EQ(p.settings.imageBrightness, -20);
    EXPECT_EQ(p.settings.jpgQuality, 95);
    EXPECT_FLOAT_EQ(p.settings.imageGamma, 2.5f);
    EXPECT_EQ(p.settings.imageThreshold, 128);
    EXPECT_EQ(p.settings.doImageThreshold, 1);
    EXPECT_EQ(p.settings.imageContrast, 10);
    EXPECT_EQ(p.settings.doImageColorCorrection, 1);
    // Text with no digits reads as 0, and NaN is accepted as a float.
    EXPECT_EQ(Parse({"--jpg-quality=abc"}).settings.jpgQuality, 0);
    EXPECT_TRUE(std::isnan(Parse({"--gamma=NaN"}).settings.imageGamma));
}

TEST(ParseOptions, WordsAndFlags) {
    // An unknown word ends as 0, and a padded word is trimmed before lookup.
    Parsed p = Parse({"--dds-load-as=nonsense", "--jpg-chroma= high ", "--invert=0",
                      "--wm-font-effect=strikethrought", "--rotation-type=advanced",
                      "--file-timestamp=original", "--no-subfolders", "--png-interlaced",
                      "--keep-aspect-ratio", "--flip-horizontal", "--greyscale"});
    EXPECT_EQ(p.settings.ddsLoadAs, 0);
    EXPECT_EQ(p.settings.jpgChroma, 3);
    EXPECT_EQ(p.settings.imageInvert, 1); // a flag acts by its presence
    EXPECT_EQ(p.settings.doImageColorCorrection, 1);
    EXPECT_EQ(p.settings.fontEffect, 2);
    EXPECT_EQ(p.settings.imageRotationType, 1);
    EXPECT_EQ(p.settings.fileTimestamp, 1);
    EXPECT_EQ(p.settings.keepSubfolders, 0);
    EXPECT_EQ(p.settings.pngInterlaced, 1);
    EXPECT_EQ(p.settings.keepAspectRatio, 1);
    EXPECT_EQ(p.settings.doImageFlipHorizontal, 1);
    EXPECT_EQ(p.settings.doImageGreyscale, 1);
    EXPECT_EQ(p.settings.doImageColorCorrection, 1);
}

TEST(ParseOptions, CompanionsAndTheLastWatermarkKindWins) {
    // Whichever of --wm-image and --wm-text comes last sets the watermark kind: text last gives 1,
    // image last gives 2.
    Parsed p = Parse({"--wm-image=/x.png", "--wm-text=hello"});
    EXPECT_EQ(p.settings.doWatermark, 1);
    p = Parse({"--wm-text=hello", "--wm-image=/x.png"});
    EXPECT_EQ(p.settings.doWatermark, 2);
    p = Parse({"--fr-solid-top=4", "--fr-solid-opacity=9", "--rotation=45"});
    EXPECT_EQ(p.settings.doFrame, 1);
    EXPECT_EQ(p.settings.solidTop, 4);
    EXPECT_EQ(p.settings.solidOpacity, 9);
    EXPECT_EQ(p.settings.doImageRotation, 1);
    EXPECT_EQ(p.settings.imageRotation, 45);
    // The watermark's rotation leaves the image rotation at 0.
    p = Parse({"--wm-image-rotation=30"});
    EXPECT_EQ(p.settings.watermarkImageRotation, 30);
    EXPECT_EQ(p.settings.imageRotation, 0);
    EXPECT_EQ(Parse({"--wm-solid-opacity=9"}).settings.solidOpacity, 255); // profile-only name
}

TEST(ParseOptions, OtherOptionsAndIgnoredParameters) {
    // A bare word, -v, -h, -u and unknown options all pass without error; the bare photo.dds is
    // not taken as input.
    Parsed p = Parse({"photo.dds", "-v", "-h", "-u", "--bogus=1", "-q", "-d", "-p", "--unknown"});
    EXPECT_TRUE(p.result.error.isEmpty());
    EXPECT_TRUE(p.result.quiet);
    EXPECT_TRUE(p.result.pause);
    EXPECT_EQ(p.state.runMode, RunMode::Debug);
    EXPECT_EQ(p.state.cliInputGiven, 0);
    // Parsing stops at the first error: a pause after it is not seen.
    p = Parse({"-i", "-p"});
    EXPECT_FALSE(p.result.error.isEmpty());
    EXPECT_FALSE(p.result.pause);
}

TEST(ParseOptions, ProfileAtItsPosition) {
    QTemporaryDir dir;
    const QString profile = dir.path() + "/p.ini";
    // The profile uses a [CLI] section, CRLF lines, an upper-case name and spaces around the
    // equals sign.
    ASSERT_TRUE(test::WriteBytes(profile, "[CLI]\r\n--JPG-QUALITY = 70\r\n"));
    // The profile is applied where it stands: after --jpg-quality=50 its 70 wins, before it the 50
    // wins.
    EXPECT_EQ(Parse({"--jpg-quality=50", "--profile=" + profile}).settings.jpgQuality, 70);
    EXPECT_EQ(Parse({"--profile=" + profile, "--jpg-quality=50"}).settings.jpgQuality, 50);
    // A missing file and a folder both fail with the same message.
    EXPECT_EQ(Parse({"--profile=" + dir.path() + "/missing"}).result.error, "Invalid profile file");
    EXPECT_EQ(Parse({"--profile=" + dir.path()}).result.error, "Invalid profile file");
}

TEST(ParseOptions, ThousandsOfParametersAndHugeValues) {
    QStringList args;
    for (int i = 0; i < 5000; ++i)
        args << QStringLiteral("--width=%1").arg(i);
    args << ("--wm-text=" + QString(200000, QLatin1Char('x')));
    args << "--height=99999999999999999999999999999";
    args << "--rotation=" + QString(100000, QLatin1Char('7'));
    // Of 5000 widths the last, 4999, wins; a 200000-character text is kept whole; the two
    // oversized numbers produce no error, and their values are not checked.
    Parsed p = Parse(args);
    EXPECT_TRUE(p.result.error.isEmpty());
    EXPECT_EQ(p.settings.imageWidth, 4999);
    EXPECT_EQ(p.settings.text.size(), 200000);
}

TEST(OptionFuzzFindings, StayFixed) {
    // Each stored fuzz input under cli is fed to ParseArgumentBytes; a crash fails the run, and
    // the count above 0 proves inputs were found, so an empty corpus cannot pass.
    EXPECT_GT(tarvix::test::ReplayFuzzInputs(QStringLiteral("cli"),
                                             [](const QByteArray& b) { ParseArgumentBytes(b); }),
              0);
}

// What a pipeline or a shell hands the parser: several inputs after -i, "-"
// for the standard streams, what becomes of existing outputs, and values that
// do not convert.
TEST(ParseOptions, PipelineCases) {
    // Real files are needed because names after -i's value are kept only while they exist.
    QTemporaryDir dir;
    const QString a = dir.filePath("a.dds"), b = dir.filePath("b.dds"), sub = dir.filePath("sub");
    ASSERT_TRUE(test::WriteBytes(a, "x"));
    ASSERT_TRUE(test::WriteBytes(b, "x"));
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString missing = dir.filePath("missing.dds");
    const struct {
        QStringList args;
        QStringList inputs;
        QString output, list, error;
        int warnings;
    } cases[] = {
        // A shell's "textures/*.dds": every name after -i's value, up to the
        // next option; a folder too.
        {{"-i", a, b, sub, "-o", "out"}, {a, b, sub}, "out", "", "", 0},
        // A name that names nothing ends them, and is ignored with a warning.
        {{"-i", a, missing, b}, {a}, "", "", "", 2},
        {{"-i", a, "-q", b}, {a}, "", "", "", 1},
        // "-" alone: standard input, standard output.
        {{"-i", "-", "-o", "-"}, {"-"}, "-", "", "", 0},
        {{"--input=-", a}, {"-"}, "", "", "", 1},
        // With a list, both.
        {{"--file-list=-", "-i", a}, {a}, "", "-", "", 0},
        // Other options that begin with "-" are still no value.
        {{"-o", "-x"}, {}, "", "", "Incorrect number of parameters", 0},
        {{"-i", "--", a}, {}, "", "", "Incorrect number of parameters", 0},
    };
    // Error cases stop at the error check; lists and warnings are compared only for parses that
    // succeed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Parsed p = Parse(c.args);
        EXPECT_EQ(p.result.error, c.error);
        if (!c.error.isEmpty()) continue;
        EXPECT_EQ(p.state.cliInputs, c.inputs);
        EXPECT_EQ(p.state.outputFolder, c.output);
        EXPECT_EQ(p.state.cliFileList, c.list);
        EXPECT_EQ(p.result.warnings.size(), c.warnings)
            << p.result.warnings.join('\n').toStdString();
    }

    // Words match without regard to case (NEWER), and an unknown word falls back to replace with
    // one warning.
    const struct {
        const char* arg;
        int existing;
        int warnings;
    } existing[] = {{"--existing=skip", kExistingSkip, 0},
                    {"--existing=NEWER", kExistingNewer, 0},
                    {"--existing=replace", kExistingReplace, 0},
                    {"--existing=later", kExistingReplace, 1}};
    for (const auto& c : existing) {
        SCOPED_TRACE(c.arg);
        const Parsed p = Parse({c.arg});
        EXPECT_EQ(p.settings.existingOutput, c.existing);
        EXPECT_EQ(p.result.warnings.size(), c.warnings);
    }

    // A ranged value that did not convert is kept as typed, for its error.
    Parsed p = Parse({"--jpg-quality=abc", "--jobs=4", "--base=/b", "--report=-", "--wait"});
    // Only a value that failed to convert is kept, under its display name: Jobs took 4, so nothing
    // of it is stored.
    EXPECT_EQ(p.state.typedValues.value("JPG Quality"), "abc");
    EXPECT_FALSE(p.state.typedValues.contains("Jobs"));
    EXPECT_EQ(p.state.cliBase, "/b");
    EXPECT_EQ(p.state.cliReport, "-");
    EXPECT_EQ(p.result.warnings.size(), 1); // --wait is known
    // A later value that converts forgets the typed one.
    p = Parse({"--jpg-quality=abc", "--jpg-quality=80"});
    EXPECT_FALSE(p.state.typedValues.contains("JPG Quality"));
    // Jobs is untouched by these options, so it equals the default from an empty parse.
    EXPECT_EQ(p.settings.jobs, Parse({}).settings.jobs);
    EXPECT_GE(Parse({}).settings.jobs, 1); // one per processor by default
}
