/*
 * Builds, once, the data tables that describe every page of the preferences dialog: nine pages,
 * each with its rows and, for some, areas that appear for one choice of the page's first row.
 * Small builders (Row, Choice, Items, Number, Slider, Special, OutputArea) each return one
 * PreferenceRow or area. Choice and Slider read the setting's definition through FindSetting to
 * get its word list, format or range. BuildPages puts the pages in their fixed order, and
 * PreferencePages keeps the result in a function-local static and returns a reference to it. The
 * rows hold const char* pointers to string literals, and EnabledWhen and VisibleWhen return
 * modified copies, so whole rows can be written inline in the page initialisers.
 */
#include "ui/PreferencePages.h"

#include "settings/SettingsTable.h"

#include <cmath>

namespace tarvix {
namespace {

using K = RowKind;
using V = VocabularyKind;

// The settings groups the rows name as their setting's group. They also begin each row's Id,
// "Group/Key", so "Watermark" and "Font" give the "Watermark/Font" control that PickFont looks up.
constexpr const char* G = "General";
constexpr const char* UI = "Interface";
constexpr const char* IN = "Input";
constexpr const char* OUT = "Output";
constexpr const char* TR = "Transform";
constexpr const char* AD = "Adjustment";
constexpr const char* FR = "Frame";
constexpr const char* WM = "Watermark";
constexpr const char* AV = "Advanced";

// A bare row with no items, range or rule. The caption, group and key pointers are stored as
// given, not copied, so they must live as long as the tables do; string literals do.
PreferenceRow Row(const char* caption, RowKind kind, const char* group, const char* key) {
    PreferenceRow row;
    row.caption = caption;
    row.kind = kind;
    row.group = group;
    row.key = key;
    return row;
}

// A drop-down of the setting's own word list, in the labels the vocabulary
// gives its codes (a compression's list is its format's).
PreferenceRow Choice(const char* caption, const char* group, const char* key) {
    // Both lookups use Latin-1 names, matching how Id builds its text from the same pointers.
    PreferenceRow row = Row(caption, K::Combo, group, key);
    const SettingDef* def = FindSetting(QString::fromLatin1(group), QString::fromLatin1(key));
    Q_ASSERT(def && def->vocabulary != VocabularyKind::None);
    row.words = def->vocabulary;
    // formatExt is passed on to DialogLabelKeys in LoadCombo, so a compression row lists the words
    // of its own format.
    row.format = def->formatExt;
    return row;
}

// The setting stores the index into this list, so the order of the items is the stored code: under
// "Update Range", "Every week" is 1 and "Never" is 5.
PreferenceRow Items(const char* caption, const char* group, const char* key,
                    std::vector<const char*> items) {
    PreferenceRow row = Row(caption, K::Combo, group, key);
    row.items = std::move(items);
    return row;
}

// With no unitKey, CreateNumber gives the unit drop-down this single item, and LoadNumber always
// selects it (index 0).
PreferenceRow Number(const char* caption, const char* group, const char* key, const char* unit) {
    PreferenceRow row = Row(caption, K::Number, group, key);
    row.items = {unit};
    return row;
}

// The range is the setting's own, so the dialog offers exactly what a loaded
// config.ini is held to; real values are edited in hundredths.
PreferenceRow Slider(const char* caption, const char* group, const char* key,
                     SliderScale scale = SliderScale::Plain) {
    PreferenceRow row = Row(caption, K::Slider, group, key);
    const SettingDef* def = FindSetting(QString::fromLatin1(group), QString::fromLatin1(key));
    Q_ASSERT(def && def->ranged);
    // Offset100 keeps the factor 1: its offset is added to the track range only in CreateSlider,
    // so minimum and maximum stay in the spin box's terms.
    const double factor = scale == SliderScale::Hundredths ? 100.0 : 1.0;
    // Worked example: a Hundredths setting ranged 0.1 to 5.0 gives minimum 10 and maximum 500. A
    // Plain range of 0 to 100 stays 0 to 100.
    row.minimum = int(std::lround(def->minimum * factor));
    row.maximum = int(std::lround(def->maximum * factor));
    row.scale = scale;
    return row;
}

// A drop-down whose items and stored value come from the RowSpecial branch in LoadCombo and
// StoreCombo, not from words or items.
PreferenceRow Special(const char* caption, const char* group, const char* key, RowSpecial special) {
    PreferenceRow row = Row(caption, K::Combo, group, key);
    row.special = special;
    return row;
}

// An area tied to a format by name (choice -1) and not scrolled (height 0). Its first row is the
// depth drop-down for ext, followed by the format's other rows.
PreferenceArea OutputArea(const char* ext, const char* bppKey, std::vector<PreferenceRow> more) {
    PreferenceRow bpp = Special("Bits Per Pixel", OUT, bppKey, RowSpecial::Bpp);
    // LoadCombo's Bpp case reads this format to fetch the depth list through BppList.
    bpp.format = ext;
    std::vector<PreferenceRow> rows{bpp};
    // more is taken by value, so its rows are moved in rather than copied a second time.
    for (PreferenceRow& r : more)
        rows.push_back(std::move(r));
    return {QString::fromLatin1(ext), -1, 0, std::move(rows)};
}

std::vector<PreferencePage> BuildPages() {
    std::vector<PreferencePage> pages;

    // Page order matters: the main window opens the dialog by index (kPageGeneral 0, kPageOutput
    // 3). A height of 0 means the page does not scroll.
    pages.push_back({"General",
                     0,
                     {Special("Language", G, "Language", RowSpecial::Language),
                      Items("Check For Updates", G, "Update Range",
                            {"Every day", "Every week", "Every month", "Every 3 months",
                             "Every 6 months", "Never"}),
                      Row("Save window position", K::Check, G, "Save Window Position")},
                     {}});

    // The toolbar size is an index: Small 0, Medium 1, Large 2.
    pages.push_back({"Interface",
                     0,
                     {Special("UI Theme", UI, "UI Theme", RowSpecial::Theme),
                      Items("UI Size", UI, "UI Size", {"Small", "Medium", "Large"})},
                     {}});

    // Only the formats the program offers have an area: the others' settings
    // are kept in config.ini and profiles but never shown.
    pages.push_back(
        {"Input",
         0,
         {Special("Input Format", IN, "Format", RowSpecial::InputFormat)},
         {{"dds",
           -1,
           230,
           {Choice("Load As", IN, "DDS Load As"),
            // Every surface is written under "all": no level or item to choose.
            Slider("Mip Level", IN, "DDS Mip Level").EnabledWhen("DDS Surfaces", kDdsSurfacesOne),
            Slider("Layer", IN, "DDS Layer").EnabledWhen("DDS Surfaces", kDdsSurfacesOne),
            Choice("Cube Layout", IN, "DDS Cube Layout"),
            Choice("Normal Map", IN, "DDS Normal Map"),
            // One channel is the whole picture: no alpha to drop or composite.
            Choice("Alpha", IN, "DDS Alpha").EnabledWhen("DDS Channel", kDdsChannelAll),
            Row("Background Color", K::Colour, IN, "DDS Background")
                .EnabledWhen("DDS Alpha", kDdsAlphaBackground),
            Choice("Surfaces", IN, "DDS Surfaces"), Choice("HDR", IN, "DDS HDR"),
            Slider("Exposure", IN, "DDS Exposure", SliderScale::Hundredths),
            Choice("Channel", IN, "DDS Channel")}}}});

    // Fourth in the list, matching kPageOutput (3). Only jpg has an output area here.
    pages.push_back({"Output",
                     0,
                     {Special("Output Format", OUT, "Format", RowSpecial::OutputFormat)},
                     {OutputArea("jpg", "JPG BPP",
                                 {Slider("Image Quality", OUT, "JPG Quality"),
                                  Choice("Chroma Subsampling", OUT, "JPG Chroma"),
                                  Choice("Save As", OUT, "JPG Save As")})}});

    // A NumberUnit row names a sibling setting in the same group that holds the unit index.
    // CreateNumber fills the unit drop-down from that setting's vocabulary, and StoreNumber writes
    // its index back.
    PreferenceRow width = Row("Image Width", K::NumberUnit, TR, "Image Width");
    width.unitKey = "Image Width Unit";
    PreferenceRow height = Row("Image Height", K::NumberUnit, TR, "Image Height");
    height.unitKey = "Image Height Unit";
    // The check rows and the EnabledWhen rules share these keys, so the rules always name the
    // setting the check box stores. The default value 1 means "enabled while checked".
    const char* rotation = "Do Image Rotation";
    const char* resize = "Do Image Resize";
    // Twelve rows are taller than the page, so it scrolls at an inner height of 375.
    pages.push_back(
        {"Transform",
         375,
         {Row("Image Rotation", K::Check, TR, rotation),
          Choice("Rotation Type", TR, "Image Rotation Type").EnabledWhen(rotation),
          Slider("Rotation Angle", TR, "Image Rotation").EnabledWhen(rotation),
          Row("Background Color", K::Colour, TR, "Image Rotation Back Color").EnabledWhen(rotation),
          Row("Image Resize", K::Check, TR, resize), width.EnabledWhen(resize),
          height.EnabledWhen(resize),
          Row("Keep Aspect Ratio", K::Check, TR, "Keep Aspect Ratio").EnabledWhen(resize),
          Choice("Resize Type", TR, "Image Resize Type").EnabledWhen(resize),
          Choice("Resize Algorithm", TR, "Image Resize Algorithm").EnabledWhen(resize),
          Row("Image Flip Horizontal", K::Check, TR, "Do Image Flip Horizontal"),
          Row("Image Flip Vertical", K::Check, TR, "Do Image Flip Vertical")},
         {}});

    // Brightness and contrast use a track shifted by 100, and gamma uses a track in hundredths.
    // Threshold Level is editable only while its check box is checked.
    pages.push_back(
        {"Adjustment",
         0,
         {Slider("Image Brightness", AD, "Image Brightness", SliderScale::Offset100),
          Slider("Image Contrast", AD, "Image Contrast", SliderScale::Offset100),
          Slider("Image Gamma", AD, "Image Gamma", SliderScale::Hundredths),
          Row("Image Invert", K::Check, AD, "Image Invert"),
          Row("Image Greyscale", K::Check, AD, "Do Image Greyscale"),
          Row("Image Threshold", K::Check, AD, "Do Image Threshold"),
          Slider("Threshold Level", AD, "Image Threshold").EnabledWhen("Do Image Threshold")},
         {}});

    // The "solid" area appears while the Frame Type drop-down's index is kFrameSolid.
    pages.push_back(
        {"Frame",
         0,
         {Choice("Frame Type", FR, "Do Frame")},
         {{"solid",
           kFrameSolid,
           310,
           {Number("Left", FR, "Solid Left", "Pixels"),
            Number("Right", FR, "Solid Right", "Pixels"), Number("Top", FR, "Solid Top", "Pixels"),
            Number("Bottom", FR, "Solid Bottom", "Pixels"),
            Row("Left Color", K::Colour, FR, "Solid Left Color"),
            Row("Right Color", K::Colour, FR, "Solid Right Color"),
            Row("Top Color", K::Colour, FR, "Solid Top Color"),
            Row("Bottom Color", K::Colour, FR, "Solid Bottom Color"),
            Slider("Opacity", FR, "Solid Opacity")}}}});

    // Both Scale rows start hidden and are shown only while their Size drop-down holds
    // kWatermarkSizeScaled. They are built before the page because hidden must be set after
    // VisibleWhen makes its copy.
    PreferenceRow textScale =
        Slider("Scale", WM, "Text Scale").VisibleWhen("Text Size", kWatermarkSizeScaled);
    textScale.hidden = true;
    PreferenceRow imageScale =
        Slider("Scale", WM, "Image Scale").VisibleWhen("Image Size", kWatermarkSizeScaled);
    imageScale.hidden = true;
    // Two areas, chosen by the Watermark Type index (kWatermarkText or kWatermarkImage). The text
    // area scrolls at 610 and the image area at 310.
    pages.push_back(
        {"Watermark",
         0,
         {Choice("Watermark Type", WM, "Do Watermark")},
         {{"text",
           kWatermarkText,
           610,
           {Row("Text", K::Edit, WM, "Text"),
            Row("Font", K::FontChooser, WM, "Font"),
            Number("Font Size", WM, "Font Size", "Points"),
            Number("Font Leading", WM, "Font Leading", "Pixels"),
            Row("Font Color", K::ColourList, WM, "Font Color"),
            Choice("Font Style", WM, "Font Style"),
            Choice("Font Effect", WM, "Font Effect"),
            Row("Antialiasing", K::Check, WM, "Text Antialiasing"),
            Choice("Text Alignment", WM, "Text Alignment"),
            Number("Text Padding", WM, "Text Padding", "Pixels"),
            Slider("Text Opacity", WM, "Text Opacity"),
            Row("Background Color", K::ColourList, WM, "Back Color"),
            Slider("Background Opacity", WM, "Back Opacity"),
            Choice("Boundary", WM, "Text Boundary"),
            Choice("Position", WM, "Text Position"),
            Number("X-Offset", WM, "Text X Offset", "Pixels"),
            Number("Y-Offset", WM, "Text Y Offset", "Pixels"),
            Slider("Rotation Angle", WM, "Text Rotation"),
            Choice("Size", WM, "Text Size"),
            textScale}},
          {"image",
           kWatermarkImage,
           310,
           {Row("Image", K::ImageChooser, WM, "Image"),
            Row("Image Greyscale", K::Check, WM, "Image Greyscale"),
            Slider("Opacity", WM, "Image Opacity"), Choice("Boundary", WM, "Image Boundary"),
            Choice("Position", WM, "Image Position"),
            Number("X-Offset", WM, "Image X Offset", "Pixels"),
            Number("Y-Offset", WM, "Image Y Offset", "Pixels"),
            Slider("Rotation Angle", WM, "Image Rotation"), Choice("Size", WM, "Image Size"),
            imageScale}}}});

    // The Custom Timestamp picker is enabled only while File Timestamp holds kTimestampCustom. Out
    // Folders History stores 0 for "Clean On Exit" and 1 for "Keep Folders".
    pages.push_back({"Advanced",
                     0,
                     {Row("Filename Mask", K::Edit, AV, "Filename Mask"),
                      Choice("File Timestamp", AV, "File Timestamp"),
                      Row("Custom Timestamp", K::DateTime, AV, "Custom Timestamp")
                          .EnabledWhen("File Timestamp", kTimestampCustom),
                      Items("Out Folders History", AV, "Out Folders History",
                            {"Clean On Exit", "Keep Folders"}),
                      Slider("Out Folders Number", AV, "Out Folders Number"),
                      Row("Keep Subfolders", K::Check, AV, "Keep Subfolders"),
                      Choice("Existing Output", AV, "Existing Output")},
                     {}});
    return pages;
}

} // namespace

// Returns a changed copy and leaves this row as it was, so the call can be chained on a temporary.
// A second call replaces the first rule; it does not add to it.
PreferenceRow PreferenceRow::EnabledWhen(const char* otherKey, int value) const {
    PreferenceRow row = *this;
    row.enabledWhen = {otherKey, value};
    return row;
}

// Same as EnabledWhen, but it sets the rule for showing the row rather than enabling it.
PreferenceRow PreferenceRow::VisibleWhen(const char* otherKey, int value) const {
    PreferenceRow row = *this;
    row.visibleWhen = {otherKey, value};
    return row;
}

// A row without a setting is named "Row/" plus its caption, or just "Row/" with no caption.
// Otherwise the name is group and key, as in "Transform/Image Width"; the dialog uses it as the
// key of rows_ and as the prefix of control names.
QString PreferenceRow::Id() const {
    if (!group || !key) return QStringLiteral("Row/") + QString::fromLatin1(caption ? caption : "");
    return QString::fromLatin1(group) + QLatin1Char('/') + QString::fromLatin1(key);
}

// The tables are built on the first call only. Every later call returns the same vector, so
// pointers into its rows stay valid for the rest of the program.
const std::vector<PreferencePage>& PreferencePages() {
    static const std::vector<PreferencePage> pages = BuildPages();
    return pages;
}

} // namespace tarvix
