#pragma once
// The preferences dialog's nine pages as data: each row names its caption, the
// kind of control, its choices or range and the setting it shows. The dialog
// builds, fills and stores every page by walking these tables.

#include "settings/Vocabulary.h"

#include <QString>
#include <vector>

namespace tarvix {

enum class RowKind {
    Combo,        // drop-down; the setting holds the selected index
    Check,        // check box
    Edit,         // text field
    Number,       // digits-only field and a unit drop-down of one fixed item
    NumberUnit,   // the same with a unit choice stored in its own setting
    Slider,       // track bar and spin box showing one value
    Colour,       // swatch button and read-only field with the six digits
    ColourList,   // drop-down of colours from a comma list, and "..."
    FontChooser,  // drop-down of font names, and "..."
    ImageChooser, // text field with a file path, and "..."
    DateTime,     // date and time picker
};

// Rows whose items or stored value are not a plain index.
enum class RowSpecial {
    None,
    Language,     // one item "English"; stores "en"
    Theme,        // the themes' display names; stores the theme id
    InputFormat,  // the offered input formats; stores the extension
    OutputFormat, // the offered output formats with descriptions; stores the extension
    Bpp,          // "Auto" and the format's depths; stores the depth (0 for Auto)
};

enum class SliderScale {
    Plain,
    Offset100,  // the track holds value + 100
    Hundredths, // the track holds value x 100, the spin box the value with two decimals
};

// A row enabled (or shown) only while another row of its page holds a value:
// a check box its state (1 checked), a drop-down its index.
struct RowRule {
    const char* key = nullptr; // the other row's setting, in the same group; none: always
    int value = 1;
};

struct PreferenceRow {
    const char* caption = nullptr; // key of the "Preferences" string group
    RowKind kind = RowKind::Combo;
    const char* group = nullptr; // the setting shown (group and key); none when null
    const char* key = nullptr;
    VocabularyKind words = VocabularyKind::None; // combo items: the vocabulary's labels
    std::vector<const char*> items = {};         // or these keys; Number: the unit item
    int minimum = 0, maximum = 0;                // slider range, in the spin box's terms
    SliderScale scale = SliderScale::Plain;
    const char* unitKey = nullptr; // NumberUnit: the setting holding the unit (its words the items)
    RowSpecial special = RowSpecial::None;
    const char* format = nullptr; // Bpp, and a compression's words: the output format
    bool hidden = false;
    RowRule enabledWhen;
    RowRule visibleWhen;

    PreferenceRow EnabledWhen(const char* otherKey, int value = 1) const;
    PreferenceRow VisibleWhen(const char* otherKey, int value = 1) const;

    // "Group/Key": how the dialog names the row's controls.
    QString Id() const;
};

// A container below row 0 of its page, shown for one choice of row 0: the
// format of that name (a format row), or the item at index choice.
struct PreferenceArea {
    QString name;        // a format's extension, or the choice it stands for
    int choice = -1;     // row 0's index that shows it; -1: chosen by format
    int innerHeight = 0; // scrolls when non-zero (inner width 420)
    std::vector<PreferenceRow> rows;
};

struct PreferencePage {
    const char* key = nullptr; // caption of the page list and title (its text equals the key)
    int innerHeight = 0;       // the page scrolls when non-zero
    std::vector<PreferenceRow> rows;
    std::vector<PreferenceArea> areas;
};

const std::vector<PreferencePage>& PreferencePages();

// What the preferences ask the main window to reload once stored.
enum class InterfaceReload {
    Nothing,
    Theme,       // another theme: every icon set, the menus and the buttons
    ToolbarSize, // the same theme at another toolbar size: the toolbar only
};

// The page numbers the main window opens the dialog on.
enum PreferencesPage { kPageGeneral = 0, kPageOutput = 3 };

// "Text Size" and "Image Size" hold 1 for a scaled watermark, which the word
// list (one word, FIXED) never selects: their Scale rows stay hidden.
inline constexpr int kWatermarkSizeScaled = 1;

} // namespace tarvix
