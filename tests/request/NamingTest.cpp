/*
 * Checks how output file names, output folders and watermark texts are built from a mask and the
 * facts about one input. Each test builds a Fixture, whose settings start from ResetSettings and
 * whose facts are fixed, then compares OutputFileName, OutputFolderOf, WatermarkText,
 * UsesRunNumbers or NamesFace against exact strings or flags. The facts sit in plain fields, so a
 * test may change them between two calls and name the same input again.
 */
#include "request/Naming.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace tarvix;

namespace {

// Fixed facts keep every expected name exact: 24 bpp, 640x480, random 42 and counter 7, which the
// masks below print as 00042 and 00007.
struct Fixture {
    Settings settings;
    NameFacts state;
    Fixture(const QString& input, const QString& mask) {
        ResetSettings(settings, true);
        settings.filenameMask = mask;
        state.input = input;
        state.extension = "jpg";
        state.bpp = 24;
        state.width = 640;
        state.height = 480;
        state.random = 42;
        state.counter = 7;
    }
    // Reads the fields at call time, so changes made after construction, as in
    // NumbersSizesAndCounters, show in the next name.
    QString Name() const { return OutputFileName(state, settings); }
};

} // namespace

// Placeholder names match in any case (%FILENAME[U]%), and [U] or [u], [t] and [l] set upper,
// title and lower case. An empty mask names the file like %filename%.%ext%.
TEST(OutputFileName, DefaultMaskAndCase) {
    EXPECT_EQ(Fixture("/in/Sunset.DDS", "%filename%.%ext%").Name(), "Sunset.jpg");
    EXPECT_EQ(Fixture("/in/Sunset.DDS", "%FILENAME[U]%_%ext[u]%").Name(), "SUNSET_JPG");
    EXPECT_EQ(Fixture("/in/sUNSET.dds", "%filename[t]%.%ext[t]%").Name(), "Sunset.Jpg");
    EXPECT_EQ(Fixture("/in/MiXed.dds", "%filename[l]%").Name(), "mixed");
    EXPECT_EQ(Fixture("/in/a.dds", "").Name(), "a.jpg");
    EXPECT_EQ(Fixture("/in/a.dds", "%filename%").Name(), "a"); // no extension at all
    // Literal text of the mask is lower-cased.
    EXPECT_EQ(Fixture("/in/a.dds", "Photo_%n%").Name(), "photo_00007");
}

// Only the last dot is the extension, so "a.b.dds" keeps "a.b". Numbers are padded to five digits,
// and a six-digit counter, 123456, keeps its first five, 12345.
TEST(OutputFileName, NumbersSizesAndCounters) {
    Fixture f("/in/a.b.dds", "%filename%_%bpp%_%width%x%height%_%rnd%_%n%.%ext%");
    EXPECT_EQ(f.Name(), "a.b_24_640x480_00042_00007.jpg");
    f.state.counter = 123456;
    f.state.random = 99999;
    EXPECT_EQ(f.Name(), "a.b_24_640x480_99999_12345.jpg"); // six digits lose the last one
}

// The name is checked against the clock read just before it, within two seconds, so a run crossing
// a second boundary still passes.
TEST(OutputFileName, DateAndTimeFromTheLocalClock) {
    Fixture f("/in/a.dds", "%yyyy%-%mm%-%dd% %hh%.%ii%.%ss%");
    const QDateTime before = QDateTime::currentDateTime();
    const QString name = f.Name();
    const QDateTime parsed = QDateTime::fromString(name, "yyyy-MM-dd HH.mm.ss");
    ASSERT_TRUE(parsed.isValid()) << name.toStdString();
    EXPECT_LE(std::llabs(parsed.secsTo(before)), 2);
}

// The input's name is itself "%n%", and it comes out as the counter, 00007, not as literal text.
TEST(OutputFileName, ValuesHoldingPlaceholdersExpandAgain) {
    EXPECT_EQ(Fixture("/in/%n%.dds", "%filename%.%ext%").Name(), "00007.jpg");
}

// After ResetSettings the subfolder is appended to the output folder; keepSubfolders set to 0
// drops it.
TEST(OutputFolderOf, SubfolderOnlyWhenKept) {
    Fixture f("/in/x/a.dds", "%filename%.%ext%");
    EXPECT_EQ(OutputFolderOf("/out/", "x/", f.settings), "/out/x/");
    f.settings.keepSubfolders = 0;
    EXPECT_EQ(OutputFolderOf("/out/", "x/", f.settings), "/out/");
}

// Upper-case %N% and %RND% count too. The watermark text counts only with doWatermark 1, not 2.
// "n%" and "100% n" hold no whole placeholder, so they do not count.
TEST(UsesRunNumbers, CountingPlaceholdersInTheMaskOrTheText) {
    struct Case {
        const char* mask;
        int watermark;
        const char* text;
        bool numbered;
    };
    const Case cases[] = {
        {"%filename%.%ext%", 0, "", false},
        {"%filename%_%N%.%ext%", 0, "", true},
        {"%RND%.%ext%", 0, "", true},
        {"%filename%.%ext%", 1, "copy %n%", true},
        {"%filename%.%ext%", 2, "copy %n%", false}, // a picture watermark has no text
        {"%filename%_%width%.%ext%", 1, "%rnd%", true},
        {"n%.%ext%", 1, "100% n", false},
    };
    for (const Case& c : cases) {
        Fixture f("/in/a.dds", c.mask);
        f.settings.doWatermark = int8_t(c.watermark);
        f.settings.text = c.text;
        EXPECT_EQ(UsesRunNumbers(f.settings), c.numbered) << c.mask << " / " << c.text;
    }
}

// Unlike file names, literal text keeps its case here, a lone "%" stays, and %eol% is left as
// written in either case.
TEST(WatermarkText, KeepsLiteralCase) {
    Fixture f("/in/Pic.dds", "");
    f.settings.text = "Size: %WIDTH%x%height% of %Filename%";
    EXPECT_EQ(WatermarkText(f.state, f.settings), "Size: 640x480 of Pic");
    f.settings.text = "100% sure";
    EXPECT_EQ(WatermarkText(f.state, f.settings), "100% sure");
    f.settings.text = "%eol% stays %EOL%";
    EXPECT_EQ(WatermarkText(f.state, f.settings), "%eol% stays %EOL%");
}

TEST(StripExtension, LastDotOnly) {
    EXPECT_EQ(StripExtension("a.b.dds"), "a.b");
    EXPECT_EQ(StripExtension("name."), "name");
    EXPECT_EQ(StripExtension("name"), "name");
    EXPECT_EQ(StripExtension(""), "");
}

// The suffix goes before the extension of the path's last part, or at the end when the mask has no
// extension. Once the mask names %mip%, %layer% or %face%, the suffix is dropped and the values
// fill in; an empty face leaves "sky_2_".
TEST(OutputFileName, SurfacePlaceholdersAndTheSuffix) {
    const struct {
        const char* mask;
        int mip, layer;
        const char* face;
        const char* suffix;
        const char* name;
    } cases[] = {
        {"%filename%.%ext%", 0, 0, "px", "_px_mip0", "sky_px_mip0.jpg"},
        {"%filename%.%ext%", 2, 3, "", "_3_mip2", "sky_3_mip2.jpg"},
        {"", 1, 0, "", "_mip1", "sky_mip1.jpg"},
        // No extension in the name: at its end.
        {"%filename%", 0, 4, "", "_4", "sky_4"},
        // The extension of the last part, not a dot in a folder's name.
        {"v1.2/%filename%", 0, 1, "", "_1", "v1.2/sky_1"},
        {"out/%filename%.%ext%", 0, 0, "nz", "_nz", "out/sky_nz.jpg"},
        // Any one of the three in the mask: no suffix, the values in place.
        {"%filename%_%face%.%ext%", 3, 0, "ny", "_ny_mip3", "sky_ny.jpg"},
        {"%MIP%-%Layer%-%face%.%ext%", 3, 5, "pz", "_5_pz_mip3", "3-5-pz.jpg"},
        {"%filename%_%layer%.%ext%", 0, 12, "", "", "sky_12.jpg"},
        // One surface: empty suffix, the chosen values.
        {"%filename%_%mip%_%face%.%ext%", 2, 0, "", "", "sky_2_.jpg"},
    };
    // The surface fields are set directly, so each case's suffix is taken as given rather than
    // derived from mip, layer and face.
    for (const auto& c : cases) {
        Fixture f("/in/sky.dds", c.mask);
        f.state.surface.mip = c.mip;
        f.state.surface.layer = c.layer;
        f.state.surface.face = c.face;
        f.state.surface.suffix = c.suffix;
        EXPECT_EQ(f.Name(), c.name) << c.mask;
    }
}

// With default settings no face is named, and a face in the text counts only once doWatermark is
// 1.
TEST(NamesFace, InTheMaskOrAWatermarkText) {
    Settings s;
    ResetSettings(s, true);
    EXPECT_FALSE(NamesFace(s));
    s.filenameMask = "%FACE%.%ext%";
    EXPECT_TRUE(NamesFace(s));
    s.filenameMask = "%filename%.%ext%";
    s.text = "%face%";
    EXPECT_FALSE(NamesFace(s)); // no text watermark drawn
    s.doWatermark = 1;
    EXPECT_TRUE(NamesFace(s));
}
