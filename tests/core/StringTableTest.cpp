/*
 * Checks the string table lookups that the program's texts go through, and the placeholder filling
 * done by FormatText. The fixture loads the program's own table before each of its tests. One test
 * scans every source file under src for the ways code asks for a text by name and checks that each
 * of those texts exists. The loader test swaps in a small hand-built table and then loads the
 * program's table back, so the tests that follow in the same process see the real texts again.
 */
#include "core/StringTable.h"

#include "TestSupport.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tarvix;

class StringTableTest : public ::testing::Test {
protected:
    // Reloading before every fixture test means a test run after the loader test still looks up
    // the program's texts.
    void SetUp() override { LoadStringTable(); }
};

TEST_F(StringTableTest, LookupIgnoresCase) {
    EXPECT_EQ(GetText("Menu", "Exit"), "Exit");
    EXPECT_EQ(GetText("menu", "exit"), "Exit");
    EXPECT_EQ(GetText("MENU", "Exit"), "Exit");
    EXPECT_EQ(GetText("Menu", "Custom Converter"), "Find a File Converter...");
    EXPECT_EQ(GetText("Custom-Converter", "Title"), "Find a File Converter");
    // Alternating groups exercise the remembered group both ways.
    EXPECT_EQ(GetText("About", "Email"), "E-mail:");
    EXPECT_EQ(GetText("Uninstall", "Next"), "Next");
    EXPECT_EQ(GetText("About", "Website"), "Web:");
}

TEST_F(StringTableTest, MissingGroupKeyOrEmptyKey) {
    EXPECT_EQ(GetText("Nope", "Exit"), "%NO_STRING_ERROR%");
    EXPECT_EQ(GetText("Menu", "Nope"), "%NO_STRING_ERROR%");
    EXPECT_EQ(GetText("Menu", ""), "%NO_STRING_ERROR%");
    // A key matches only when it is whole: a prefix such as "Exi" or a longer key such as "Exits"
    // does not find "Exit".
    EXPECT_EQ(GetText("Menu", "Exi"), "%NO_STRING_ERROR%");
    EXPECT_EQ(GetText("Menu", "Exits"), "%NO_STRING_ERROR%");
    EXPECT_EQ(GetText("", ""), "%NO_STRING_ERROR%");
}

// Every text the program's code asks for by name is in the table: a missing
// one would show "%NO_STRING_ERROR%" to the user.
TEST_F(StringTableTest, EveryTextTheCodeAsksForExists) {
    // GetText("Group", "Key") in any of its spellings, and the helpers that
    // name one group: Msg, Pref, Dlg and DialogText, Progress(group, key).
    const struct {
        QRegularExpression pattern;
        const char* group; // null: the first capture is the group
    } lookups[] = {
        {QRegularExpression(
             R"re(GetText\((?:QStringLiteral\()?"([^"]+)"\)?,\s*(?:QStringLiteral\()?"([^"]+)")re"),
         nullptr},
        {QRegularExpression(R"re(\bProgress\("([^"]+)",\s*"([^"]+)")re"), nullptr},
        {QRegularExpression(R"re(\bMsg\("([^"]+)"\))re"), "Msg"},
        {QRegularExpression(R"re(\bPref\("([^"]+)"\))re"), "Preferences"},
        {QRegularExpression(R"re(\b(?:Dlg|DialogText)\("([^"]+)"\))re"), "Dialog"},
    };
    int found = 0;
    // The source directory comes in as a string literal, and adjacent literals join, so the search
    // covers every .cpp and .h file in src and all its subfolders.
    QDirIterator it(QStringLiteral(TARVIX_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString text = QString::fromUtf8(tarvix::test::ReadBytes(path));
        for (const auto& lookup : lookups)
            for (auto m = lookup.pattern.globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                const QString group =
                    lookup.group ? QString::fromLatin1(lookup.group) : match.captured(1);
                // When the pattern fixes the group, the key is the first capture, otherwise the
                // second; for example, Pref("Title") is checked as Preferences/Title.
                const QString key = match.captured(lookup.group ? 1 : 2);
                ++found;
                EXPECT_NE(GetText(group, key), "%NO_STRING_ERROR%")
                    << path.toStdString() << ": " << group.toStdString() << "/"
                    << key.toStdString();
            }
    }
    EXPECT_GT(found, 50); // the sources were read
}

TEST(StringTableLoader, DuplicateKeysAreKeptAndTheFirstSortedWins) {
    // The data holds UTF-16 strings, each ending in a null. The marker _GROUP_ is followed by the
    // group's name and then key and value pairs, and _END_ closes the list. Key "a" appears twice,
    // first with zeta and then with alpha.
    static const char16_t data[] =
        u"_GROUP_\0G\0b\0two\0a\0zeta\0a\0alpha\0B2\0x\0_GROUP_\0H\0k\0v\0_END_\0";
    LoadStringTableFrom(data, sizeof(data) / sizeof(char16_t));
    // Sorting puts alpha ahead of zeta for the duplicate key, so alpha is found even though zeta
    // came first in the data.
    EXPECT_EQ(GetText("g", "A"), "alpha");
    EXPECT_EQ(GetText("g", "b"), "two");
    EXPECT_EQ(GetText("g", "b2"), "x");
    EXPECT_EQ(GetText("h", "K"), "v");
    EXPECT_EQ(GetText("g", "c"), "%NO_STRING_ERROR%");
    // Loads the program's table back so that later tests outside the fixture do not see this small
    // table.
    LoadStringTableFrom(kStringTableData, kStringTableDataLength);
}

TEST(FormatText, PlaceholdersAndEmptyArguments) {
    const QString text = "Files converted: %s1% of %s2%";
    EXPECT_EQ(FormatText(text, "3", "5"), "Files converted: 3 of 5");
    // An empty argument leaves its placeholder in the text instead of removing it.
    EXPECT_EQ(FormatText(text, "", "5"), "Files converted: %s1% of 5");
    EXPECT_EQ(FormatText("%S1%+%s1%", "x"), "x+x");
    // The two empty arguments stand for %s1% and %s2%, which this text does not use. %s4% takes
    // "d" and %s3% takes "c", so the result is "dc".
    EXPECT_EQ(FormatText("%s4%%s3%", "", "", "c", "d"), "dc");
    EXPECT_EQ(FormatText("", "x"), "");
    EXPECT_EQ(FormatText("a\r\nb %s1%", "c"), "a\r\nb c");
}
