/*
 * Tests the ResetSettings defaults, ColorText parsing, and the settings table that ties each group
 * and key to a Settings field. Most tests reach fields through SettingDef entries with GetNumber,
 * SetNumber, GetText and SetText, so they cover every table row instead of a few named fields.
 */
#include "settings/Settings.h"
#include "core/AppInfo.h"
#include "platform/LocalTime.h"
#include "settings/SettingsTable.h"
#include "settings/Vocabulary.h"

#include <gtest/gtest.h>

using namespace tarvix;

// Every default is a value the program itself accepts: inside its range, a code
// its word list names (so the echo and the Preferences show it), a colour where
// a colour is meant. The defaults' values stand in config.ini's designed layout
// (SaveConfiguration.ExactLayoutOfTheDefaults).
TEST(ResetSettings, EveryDefaultIsAValueTheProgramAccepts) {
    // The window defaults and the command-line defaults must both pass every check.
    for (bool commandLine : {false, true}) {
        Settings s;
        ResetSettings(s, commandLine);
        for (const SettingDef& def : SettingsTable()) {
            SCOPED_TRACE(def.key);
            if (def.ranged) {
                EXPECT_TRUE(IsInRange(s, def));
            }
            // Entries of these four kinds are not checked against a word list; every other kind
            // needs a word for its default code.
            if (def.vocabulary != VocabularyKind::None && def.vocabulary != VocabularyKind::Frame &&
                def.vocabulary != VocabularyKind::Watermark &&
                def.vocabulary != VocabularyKind::Compression) {
                EXPECT_FALSE(CodeToWord(def.vocabulary, GetNumber(s, def)).isEmpty());
            }
            // Keys ending in Color must hold colour text.
            if (QLatin1String(def.key).endsWith(QLatin1String("Color"))) {
                EXPECT_TRUE(IsColorText(GetText(s, def)));
            }
        }
        EXPECT_EQ(s.text, ProductNotice());
        // The offered formats, and a mask that names a file after its texture.
        EXPECT_EQ(s.inputFormat, InputExtensions().value(0));
        EXPECT_EQ(s.outputFormat, OutputExtensions().value(0));
        EXPECT_TRUE(s.filenameMask.contains("%filename%"));
    }
}

TEST(ResetSettings, DatesAreTheLocalClock) {
    Settings s;
    // Reading the clock before and after the call brackets the value that ResetSettings takes.
    const int64_t before = LocalNowSeconds();
    ResetSettings(s, false);
    const int64_t after = LocalNowSeconds();
    EXPECT_GE(s.updateDate, before);
    EXPECT_LE(s.updateDate, after);
    EXPECT_GE(s.customTimestamp, before);
    EXPECT_LE(s.customTimestamp, after);
}

TEST(ResetSettings, CommandLineDiffersOnlyInKeepAspectRatio) {
    Settings cli, win;
    ResetSettings(cli, true);
    ResetSettings(win, false);
    EXPECT_EQ(cli.keepAspectRatio, 0);
    EXPECT_EQ(win.keepAspectRatio, 1);
    for (const SettingDef& def : SettingsTable()) {
        // The one field expected to differ is skipped; comparing both the number and the text
        // covers every field type.
        if (QLatin1String(def.key) == QLatin1String("Keep Aspect Ratio")) continue;
        if (def.defaultKind == DefaultKind::Now) continue; // the clock may tick between the two
        EXPECT_EQ(GetNumber(cli, def), GetNumber(win, def)) << def.key;
        EXPECT_EQ(GetText(cli, def), GetText(win, def)) << def.key;
    }
}

TEST(ResetSettings, WindowIsCentredOnTheDesktop) {
    Settings s;
    // The window is centred when the desktop is strictly larger than 510 by 260: (1920 - 510) / 2
    // = 705 and (1080 - 260) / 2 = 410. A narrower desktop, an equal one, or no size at all gives
    // 100.
    ResetSettings(s, false, QSize(1920, 1080));
    EXPECT_EQ(s.x, 705);
    EXPECT_EQ(s.y, 410);
    ResetSettings(s, false, QSize(500, 1080));
    EXPECT_EQ(s.x, 100);
    ResetSettings(s, false, QSize(510, 260));
    EXPECT_EQ(s.x, 100); // strictly wider only
    EXPECT_EQ(s.y, 100);
    ResetSettings(s, false);
    EXPECT_EQ(s.x, 100);
}

TEST(ResetSettings, EmptiesHistoriesButKeepsNonPersistedFields) {
    // Fields that ResetSettings must not touch are set beforehand to show that they survive.
    Settings s;
    s.recentOutFolders = "/a/\t/b/";
    s.recentFiles = "x";
    s.configPath = "/keep/config.ini";
    s.layoutControlTop = 42;
    ResetSettings(s, false);
    EXPECT_TRUE(s.recentOutFolders.isEmpty());
    EXPECT_TRUE(s.recentFiles.isEmpty());
    EXPECT_EQ(s.configPath, "/keep/config.ini");
    EXPECT_EQ(s.layoutControlTop, 42);
}

TEST(ColorText, ReadsSixHexDigits) {
    // Six hex digits in either case give the three channels; any other length gives the zero
    // Rgb{}.
    EXPECT_EQ(ColorText("FF8000"), (Rgb{255, 128, 0}));
    EXPECT_EQ(ColorText("ff8000"), (Rgb{255, 128, 0}));
    EXPECT_EQ(ColorText("FFF"), Rgb{});
    EXPECT_EQ(ColorText(""), Rgb{});
    EXPECT_EQ(ColorText("FF80001"), Rgb{});
    // A pair stops at its first non-digit, keeping what was read.
    EXPECT_EQ(ColorText("ZZ8000").red, 0);
    // 'F' is read as 15 before '#' stops the pair, and each later pair is read on its own.
    EXPECT_EQ(ColorText("F#8000").red, 15);
    EXPECT_EQ(ColorText("ZZ8000").green, 128);
}

TEST(SettingsTable, EightBitFieldsKeepTheLowBits) {
    Settings s;
    const SettingDef* maximized = FindSetting("Window", "IsMaximized");
    ASSERT_NE(maximized, nullptr);
    // Only the low 8 bits are kept: 257 gives 1, 256 gives 0, and 200 gives 200 - 256 = -56 in the
    // signed field.
    SetNumber(s, *maximized, 257);
    EXPECT_EQ(s.isMaximized, 1);
    SetNumber(s, *maximized, 256);
    EXPECT_EQ(s.isMaximized, 0);
    SetNumber(s, *maximized, 200);
    EXPECT_EQ(s.isMaximized, -56);
    // The lookup ignores case in both group and key. The wide value loses its upper bits, leaving
    // 5.
    const SettingDef* quality = FindSetting("output", "jpg quality");
    ASSERT_NE(quality, nullptr);
    SetNumber(s, *quality, 0x1'0000'0005LL);
    EXPECT_EQ(s.jpgQuality, 5);
}

TEST(SettingsTable, SameKeyInTwoGroupsIsTwoFields) {
    const SettingDef* inFormat = FindSetting("Input", "Format");
    const SettingDef* outFormat = FindSetting("Output", "Format");
    const SettingDef* rotation = FindSetting("Transform", "Image Rotation");
    const SettingDef* wmRotation = FindSetting("Watermark", "Image Rotation");
    ASSERT_TRUE(inFormat && outFormat && rotation && wmRotation);
    EXPECT_NE(inFormat, outFormat);
    EXPECT_NE(rotation, wmRotation);
    Settings s;
    // Writing through one entry leaves the other entry's field alone.
    SetNumber(s, *rotation, 90);
    SetNumber(s, *wmRotation, 45);
    EXPECT_EQ(s.imageRotation, 90);
    EXPECT_EQ(s.watermarkImageRotation, 45);
}

TEST(SettingsTable, EveryKeyIsUniqueWithinItsGroup) {
    const auto table = SettingsTable();
    // Every pair of entries is compared once, and the comparison here is exact, case included.
    for (size_t i = 0; i < table.size(); ++i)
        for (size_t j = i + 1; j < table.size(); ++j)
            EXPECT_FALSE(QLatin1String(table[i].group) == QLatin1String(table[j].group) &&
                         QLatin1String(table[i].key) == QLatin1String(table[j].key))
                << table[i].key;
}
