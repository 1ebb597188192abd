// The preferences dialog driven as a user would: pages, every row of the page
// tables, dependency rules, sliders, choosers, OK, Defaults and Cancel.

#include "ui/PreferencesDialog.h"

#include "DdsBuilder.h"
#include "GuiSupport.h"
#include "TestSupport.h"
#include "core/StringTable.h"
#include "request/ConversionRequest.h"
#include "settings/Config.h"
#include "settings/SettingsTable.h"
#include "ui/MainWindow.h"

#include <FreeImage.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QToolBar>
#include <QTreeWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace tarvix;
using namespace tarvix::test;

namespace {

// Fixture for driving the dialog: it uses the window, settings and temporary dir it inherits from
// WindowTest, and adds helpers that find a row's widgets by its "Page/Key" id, as in "Output/JPG
// Quality".
class PreferencesTest : public WindowTest {
protected:
    // Runs before each test so that OK and Defaults write config.ini inside the temporary dir; the
    // tests that reload the file or check that it was never written rely on this path.
    void Prepare() override { settings.configPath = dir.path() + "/config.ini"; }

    // Builds the dialog with the main window as parent, the fixture's settings, a start page index
    // and an optional theme list, then shows it so that isVisible checks mean something; the
    // caller owns the returned dialog.
    std::unique_ptr<PreferencesDialog> Open(int page = 0, QList<ThemeEntry> themes = {}) {
        auto dialog = std::make_unique<PreferencesDialog>(window.get(), settings, page, themes);
        dialog->show();
        return dialog;
    }
    // Looks up a row's main control by id and casts it to the wanted widget type. A missing or
    // wrongly typed control records a failure that names the id but does not stop the test, and
    // nullptr comes back.
    template <typename T> static T* Get(PreferencesDialog& d, const char* id) {
        T* w = qobject_cast<T*>(d.Control(QString::fromLatin1(id)));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    // Typed shorthands so tests read Combo, Check, Edit or Track instead of spelling out the
    // template argument.
    static QComboBox* Combo(PreferencesDialog& d, const char* id) { return Get<QComboBox>(d, id); }
    static QCheckBox* Check(PreferencesDialog& d, const char* id) { return Get<QCheckBox>(d, id); }
    static QLineEdit* Edit(PreferencesDialog& d, const char* id) { return Get<QLineEdit>(d, id); }
    static QSlider* Track(PreferencesDialog& d, const char* id) { return Get<QSlider>(d, id); }
    // Slider rows have the QSlider as their control, so the spin box is fetched as the "spin"
    // companion instead. Nothing is checked here: a row without that companion gives nullptr.
    static QAbstractSpinBox* Spin(PreferencesDialog& d, const char* id) {
        return qobject_cast<QAbstractSpinBox*>(d.Companion(QString::fromLatin1(id), "spin"));
    }
    // True only when both the control and its caption label are enabled, so a dependency rule that
    // greys out one of them but not the other fails the check. The row must have a caption
    // companion, because it is dereferenced unchecked.
    static bool Enabled(PreferencesDialog& d, const char* id) {
        return d.Control(QString::fromLatin1(id))->isEnabled() &&
               d.Companion(QString::fromLatin1(id), "caption")->isEnabled();
    }
};

// Keys as a keyboard sends them, after selecting what the field holds.
void Type(QAbstractSpinBox* spin, const QString& text, bool enter = false) {
    // Focus and select-all come first so that the typed characters replace the field's current
    // text instead of being added to it.
    spin->setFocus();
    spin->selectAll();
    for (QChar c : text) {
        // Each character goes as a KeyPress with key code 0 and the character as its text, so the
        // spin box treats it as typed input. No KeyRelease is sent.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(spin, &press);
    }
    // Return is sent only when asked for, to finish the edit as a user pressing Enter would.
    if (enter) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(spin, &press);
    }
}

// The config.ini lines in which two settings differ, "(none)" when none do.
std::string ConfigDifference(const Settings& a, const Settings& b) {
    // Both settings are serialized the way config.ini is written and split on CRLF, so lines are
    // compared by position; a missing or extra line shifts every later one and shows up as several
    // differences.
    const QStringList x = QString::fromUtf8(ConfigurationBytes(a)).split("\r\n");
    const QStringList y = QString::fromUtf8(ConfigurationBytes(b)).split("\r\n");
    QStringList diff;
    // Runs to the longer list. QStringList::value gives an empty string past the end, so a line
    // present on only one side appears as "line / " or " / line".
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i)
        if (x.value(i) != y.value(i)) diff << x.value(i) + " / " + y.value(i);
    // Joined into one std::string so that a failing EXPECT_EQ against "(none)" prints every
    // differing pair.
    return diff.isEmpty() ? "(none)" : diff.join("; ").toStdString();
}

// Reads the text the spin box shows, formatting included (for example "0.00"), rather than its
// numeric value; findChild returns the first QLineEdit inside it.
QString SpinText(QAbstractSpinBox* spin) {
    return spin->findChild<QLineEdit*>()->text();
}

} // namespace

// Known hex codes get a name whatever their case; any other code gets "Color #" and the code in
// upper case, so "123abc" gives "Color #123ABC".
TEST(ColorLabel, NamedColoursAndOthers) {
    EXPECT_EQ(ColorLabel("FF8000"), "Orange");
    EXPECT_EQ(ColorLabel("ff8000"), "Orange");
    EXPECT_EQ(ColorLabel("00FFFF"), "Aqua");
    EXPECT_EQ(ColorLabel("123abc"), "Color #123ABC");
}

// Opened on kPageOutput, which the test expects to be index 3, the fourth name in the list below.
TEST_F(PreferencesTest, FramePagesAndStartPage) {
    auto d = Open(kPageOutput);
    EXPECT_EQ(d->windowTitle(), "Preferences...");
    EXPECT_EQ(d->size(), QSize(600, 350));
    // Equal minimum and maximum sizes pin the dialog at 600 by 350.
    EXPECT_EQ(d->minimumSize(), d->maximumSize()); // not resizable
    EXPECT_TRUE(d->isModal());
    // ASSERT because the loop below indexes nine items unchecked.
    ASSERT_EQ(d->pageList()->topLevelItemCount(), 9);
    const QStringList names = {"General",    "Interface", "Input",     "Output",  "Transform",
                               "Adjustment", "Frame",     "Watermark", "Advanced"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(d->pageList()->topLevelItem(i)->text(0), names[i]);
    EXPECT_EQ(d->CurrentPage(), 3);
    EXPECT_EQ(d->pageTitle()->text(), "Output");
    EXPECT_TRUE(d->pageTitle()->font().bold());
    EXPECT_EQ(d->pageTitle()->font().pointSize(), 10);
    // Choosing a page in the list shows it alone.
    d->pageList()->setCurrentItem(d->pageList()->topLevelItem(6));
    EXPECT_EQ(d->pageTitle()->text(), "Frame");
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(d->PageWidget(i)->isVisible(), i == 6) << i;
    EXPECT_EQ(d->okButton()->text(), "OK");
    EXPECT_EQ(d->cancelButton()->text(), "Cancel");
    EXPECT_EQ(d->defaultsButton()->text(), "Defaults");
    // Only the Transform page scrolls.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(qobject_cast<QScrollArea*>(d->PageWidget(i)) != nullptr, i == 4) << i;
    // Escape is Cancel.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // QDialog handles Escape by rejecting, so the dialog hides and returns Rejected without any
    // button being pressed.
    QApplication::sendEvent(d.get(), &escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

// Walks the page tables from PreferencePages, covering rows placed directly on a page and rows
// inside its areas, and checks that the dialog built a control and a caption for each one.
TEST_F(PreferencesTest, EveryRowHasItsCaptionAndOnlyOfferedFormatsShow) {
    auto d = Open();
    int rows = 0;
    for (const PreferencePage& page : PreferencePages()) {
        // Pointers into both kinds of row are gathered into one list so that they all get the same
        // checks.
        std::vector<const PreferenceRow*> all;
        for (const PreferenceRow& r : page.rows)
            all.push_back(&r);
        for (const PreferenceArea& a : page.areas)
            for (const PreferenceRow& r : a.rows)
                all.push_back(&r);
        for (const PreferenceRow* r : all) {
            ++rows;
            // ASSERT stops at the first row the dialog did not build, before its caption is looked
            // up.
            ASSERT_NE(d->Control(r->Id()), nullptr) << r->Id().toStdString();
            auto* caption = qobject_cast<QLabel*>(d->Companion(r->Id(), "caption"));
            ASSERT_NE(caption, nullptr);
            // The caption must equal the "Preferences" string for the row's caption key. It must
            // also not read "%NO_STRING_ERROR%", because the equality above would still pass if
            // both sides produced that text.
            EXPECT_EQ(caption->text(), GetText("Preferences", r->caption));
            EXPECT_NE(caption->text(), "%NO_STRING_ERROR%") << r->caption;
            // Only rows with a group are tied to a stored setting, and FindSetting must know its
            // group and key; rows without a group skip this check.
            if (r->group) {
                EXPECT_NE(FindSetting(r->group, r->key), nullptr) << r->key;
            }
        }
    }
    // The lower bound keeps the test from passing when the walk covers almost nothing, for example
    // if the tables came back empty.
    EXPECT_GT(rows, 70);
    // The formats the program offers have their areas, shown; no other has one
    // (their settings stay in config.ini, unseen).
    d->ShowPage(2);
    ASSERT_NE(d->AreaWidget("Input", "dds"), nullptr);
    EXPECT_TRUE(d->AreaWidget("Input", "dds")->isVisible());
    d->ShowPage(3);
    ASSERT_NE(d->AreaWidget("Output", "jpg"), nullptr);
    EXPECT_TRUE(d->AreaWidget("Output", "jpg")->isVisible());
    for (const char* other : {"gif", "ico", "raw", "tiff"})
        EXPECT_EQ(d->AreaWidget("Input", other), nullptr) << other;
    for (const char* other : {"bmp", "png", "pcx", "tiff", "webp"})
        EXPECT_EQ(d->AreaWidget("Output", other), nullptr) << other;
    // A row that belongs to a format without an area has no control either.
    EXPECT_EQ(d->Control("Input/RAW Load As"), nullptr);
    // Keep Subfolders has its row on the Advanced page.
    d->ShowPage(8);
    // The control is visible only because page 8 is the one shown.
    EXPECT_TRUE(d->Control("Advanced/Keep Subfolders")->isVisible());
    EXPECT_TRUE(Check(*d, "Advanced/Keep Subfolders")->isChecked());
}

TEST_F(PreferencesTest, OkWithoutEditsKeepsEveryValueAndSavesConfig) {
    // Values away from the defaults in every kind of row.
    settings.updateRange = 4;
    settings.saveWindowPosition = 0;
    settings.uiSize = 0;
    settings.ddsLoadAs = 2;
    settings.jpgBpp = 8;
    settings.jpgQuality = 42;
    settings.jpgChroma = 3;
    settings.jpgSaveAs = 2;
    settings.doImageRotation = 1;
    settings.imageRotationType = 1;
    settings.imageRotation = 275;
    settings.imageRotationBackColor = "12AB34";
    settings.doImageResize = 1;
    settings.imageWidth = 640;
    settings.imageHeightUnit = 1;
    settings.imageHeight = 50;
    settings.keepAspectRatio = 0;
    settings.imageResizeAlgorithm = 5;
    settings.imageBrightness = -37;
    settings.imageContrast = 12;
    settings.imageGamma = 2.25f;
    settings.doImageThreshold = 1;
    settings.imageThreshold = 200;
    settings.doFrame = 1;
    settings.solidLeft = 7;
    settings.solidTopColor = "00FF00";
    settings.solidOpacity = 99;
    settings.doWatermark = 2;
    settings.text = "two words";
    settings.fontColor = "FF0000";
    settings.fontStyle = 3;
    settings.textPosition = 4;
    settings.textXOffset = 33;
    settings.image = "/tmp/logo.png";
    settings.imageOpacity = 17;
    settings.filenameMask = "%filename%_x.%ext%";
    settings.fileTimestamp = 2;
    settings.customTimestamp = 1546344000; // 2019-01-01 12:00
    settings.outFoldersHistory = 0;
    settings.outFoldersNumber = 9;
    // A copy taken before the dialog opens, so it cannot see anything OK changes.
    const Settings before = settings;

    auto d = Open();
    d->okButton()->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // Only what OK always recomputes differs: the language, colour correction,
    // and the theme, which is empty while no theme is installed.
    Settings want = before;
    want.language = "en";
    want.doImageColorCorrection = 1;
    want.uiTheme = "";
    // Comparing the serialized form checks every stored field, not only the ones set above.
    EXPECT_EQ(ConfigDifference(settings, want), "(none)");
    // And config.ini holds it.
    Settings loaded;
    // Loading the file back checks what OK wrote to disk, not just the settings in memory.
    LoadConfiguration(loaded, settings.configPath);
    EXPECT_EQ(ConfigDifference(loaded, want), "(none)");
}

// Each controlling row changes its dependents at once, while the dialog is open: rows are enabled
// or disabled and areas shown or hidden before OK is pressed.
TEST_F(PreferencesTest, DependencyRules) {
    settings.doImageRotation = 0;
    settings.doImageResize = 1;
    auto d = Open();
    EXPECT_FALSE(Enabled(*d, "Transform/Image Rotation Type"));
    EXPECT_FALSE(Enabled(*d, "Transform/Image Rotation"));
    // A row's companions, such as the spin box, colour button and unit combo, follow the rule as
    // well as its control and caption.
    EXPECT_FALSE(d->Companion("Transform/Image Rotation", "spin")->isEnabled());
    EXPECT_FALSE(d->Companion("Transform/Image Rotation Back Color", "button")->isEnabled());
    // setChecked emits the change signal, so the rule runs just as it would on a click.
    Check(*d, "Transform/Do Image Rotation")->setChecked(true);
    EXPECT_TRUE(Enabled(*d, "Transform/Image Rotation Type"));
    EXPECT_TRUE(Enabled(*d, "Transform/Image Rotation Back Color"));

    for (const char* id :
         {"Transform/Image Width", "Transform/Image Height", "Transform/Keep Aspect Ratio",
          "Transform/Image Resize Type", "Transform/Image Resize Algorithm"})
        EXPECT_TRUE(Enabled(*d, id)) << id;
    Check(*d, "Transform/Do Image Resize")->setChecked(false);
    EXPECT_FALSE(Enabled(*d, "Transform/Image Width"));
    EXPECT_FALSE(d->Companion("Transform/Image Width", "unit")->isEnabled());
    EXPECT_FALSE(Enabled(*d, "Transform/Image Resize Algorithm"));

    EXPECT_FALSE(Enabled(*d, "Adjustment/Image Threshold"));
    Check(*d, "Adjustment/Do Image Threshold")->setChecked(true);
    EXPECT_TRUE(Enabled(*d, "Adjustment/Image Threshold"));

    d->ShowPage(6);
    // The solid area stays hidden while Do Frame is at index 0 and appears at index 1.
    EXPECT_FALSE(d->AreaWidget("Frame", "solid")->isVisible());
    Combo(*d, "Frame/Do Frame")->setCurrentIndex(1);
    EXPECT_TRUE(d->AreaWidget("Frame", "solid")->isVisible());

    d->ShowPage(7);
    QComboBox* type = Combo(*d, "Watermark/Do Watermark");
    // Returns the visibility of the text area and the image area as a pair, so each Do Watermark
    // index is checked on both: 0 shows neither, 1 shows text, 2 shows image.
    const auto shown = [&] {
        return std::pair{d->AreaWidget("Watermark", "text")->isVisible(),
                         d->AreaWidget("Watermark", "image")->isVisible()};
    };
    EXPECT_EQ(shown(), std::pair(false, false));
    type->setCurrentIndex(1);
    EXPECT_EQ(shown(), std::pair(true, false));
    type->setCurrentIndex(2);
    EXPECT_EQ(shown(), std::pair(false, true));
    // The Scale rows stay hidden: Size offers only "Fixed".
    type->setCurrentIndex(1);
    EXPECT_EQ(Combo(*d, "Watermark/Text Size")->count(), 1);
    // The slider and its caption are checked separately, because hiding one without the other
    // would leave a stray widget on the page.
    EXPECT_FALSE(Track(*d, "Watermark/Text Scale")->isVisible());
    EXPECT_FALSE(d->Companion("Watermark/Text Scale", "caption")->isVisible());

    EXPECT_FALSE(Enabled(*d, "Advanced/Custom Timestamp"));
    // Custom Timestamp is enabled at index 2 only; setting index 1 afterwards disables it again,
    // so the rule tests for that exact index and not for any non-zero one.
    Combo(*d, "Advanced/File Timestamp")->setCurrentIndex(2);
    EXPECT_TRUE(Enabled(*d, "Advanced/Custom Timestamp"));
    Combo(*d, "Advanced/File Timestamp")->setCurrentIndex(1);
    EXPECT_FALSE(Enabled(*d, "Advanced/Custom Timestamp"));

    // Every surface: no level or item to choose. One channel: no alpha to
    // drop or composite.
    d->ShowPage(2);
    // With the default surfaces choice the mip level row starts enabled, which makes the change
    // below observable.
    EXPECT_TRUE(Enabled(*d, "Input/DDS Mip Level"));
    // Choosing every surface disables Mip Level and Layer but leaves Cube Layout and Alpha
    // enabled; Alpha is disabled only once the channel is set to A.
    Combo(*d, "Input/DDS Surfaces")->setCurrentIndex(kDdsSurfacesAll);
    EXPECT_FALSE(Enabled(*d, "Input/DDS Mip Level"));
    EXPECT_FALSE(Enabled(*d, "Input/DDS Layer"));
    EXPECT_TRUE(Enabled(*d, "Input/DDS Cube Layout"));
    EXPECT_TRUE(Enabled(*d, "Input/DDS Alpha"));
    Combo(*d, "Input/DDS Channel")->setCurrentIndex(kDdsChannelA);
    EXPECT_FALSE(Enabled(*d, "Input/DDS Alpha"));
    // The exposure in hundredths of a stop, negative values too.
    QAbstractSpinBox* exposure = Spin(*d, "Input/DDS Exposure");
    EXPECT_EQ(SpinText(exposure), "0.00");
    Type(exposure, "-2.25", true);
    EXPECT_EQ(Track(*d, "Input/DDS Exposure")->value(), -225);
    // "-40" lies below the spin box's range and is shown as its minimum, "-10.00".
    Type(exposure, "-40", true);
    EXPECT_EQ(SpinText(exposure), "-10.00");
    Type(exposure, "1.5", true);
    Combo(*d, "Input/DDS HDR")->setCurrentIndex(kDdsHdrFilmic);
    // OK stores the combo indexes and the exposure as the spin box holds it: "1.5" typed becomes
    // 1.5f.
    d->okButton()->click();
    EXPECT_EQ(settings.ddsSurfaces, kDdsSurfacesAll);
    EXPECT_EQ(settings.ddsChannel, kDdsChannelA);
    EXPECT_EQ(settings.ddsHdr, kDdsHdrFilmic);
    EXPECT_FLOAT_EQ(settings.ddsExposure, 1.5f);
}

// Every slider row pairs a QSlider with a spin box, and a change on either side must move the
// other.
TEST_F(PreferencesTest, SlidersAndSpinBoxesStayInStep) {
    auto d = Open(kPageOutput);
    QAbstractSpinBox* quality = Spin(*d, "Output/JPG Quality");
    // "150" is above the spin box's maximum, so it shows "100" and the track follows without
    // Return being pressed.
    Type(quality, "150");
    EXPECT_EQ(SpinText(quality), "100");
    EXPECT_EQ(Track(*d, "Output/JPG Quality")->value(), 100);
    Type(quality, "37");
    EXPECT_EQ(Track(*d, "Output/JPG Quality")->value(), 37);

    QAbstractSpinBox* rotation = Spin(*d, "Transform/Image Rotation");
    // "-5" is below the rotation minimum and ends up as 0 on both the spin box and the track.
    Type(rotation, "-5");
    EXPECT_EQ(SpinText(rotation), "0");
    EXPECT_EQ(Track(*d, "Transform/Image Rotation")->value(), 0);

    // Brightness: the track holds value + 100.
    Track(*d, "Adjustment/Image Brightness")->setValue(30);
    // With the offset of 100, a track value of 30 shows as -70; contrast works the same way, so
    // typing "25" puts 125 on the track.
    EXPECT_EQ(static_cast<QSpinBox*>(Spin(*d, "Adjustment/Image Brightness"))->value(), -70);
    Type(Spin(*d, "Adjustment/Image Contrast"), "25");
    EXPECT_EQ(Track(*d, "Adjustment/Image Contrast")->value(), 125);

    // Gamma: hundredths on the track, two decimals in the spin box.
    QAbstractSpinBox* gamma = Spin(*d, "Adjustment/Image Gamma");
    EXPECT_EQ(SpinText(gamma), "1.00");
    Type(gamma, "2.5", true);
    EXPECT_EQ(Track(*d, "Adjustment/Image Gamma")->value(), 250);
    EXPECT_EQ(SpinText(gamma), "2.50");
    // "12" is above the gamma maximum and is shown as "9.99"; moving the track back to 250 then
    // reformats the spin box to "2.50".
    Type(gamma, "12", true);
    EXPECT_EQ(SpinText(gamma), "9.99");
    Track(*d, "Adjustment/Image Gamma")->setValue(250);
    EXPECT_EQ(SpinText(gamma), "2.50");

    d->okButton()->click();
    EXPECT_EQ(settings.jpgQuality, 37);
    EXPECT_EQ(settings.imageRotation, 0);
    EXPECT_EQ(settings.imageBrightness, -70);
    EXPECT_EQ(settings.imageContrast, 25);
    EXPECT_FLOAT_EQ(settings.imageGamma, 2.5f);
    // OK stores the spin box values. Colour correction comes out as 1 because gamma, brightness
    // and contrast are all away from neutral here.
    EXPECT_EQ(settings.doImageColorCorrection, 1);
}

// OK recomputes doImageColorCorrection from the adjustment rows: all neutral gives 0 even if it
// was 1 before, and any single change gives 1.
TEST_F(PreferencesTest, NeutralAdjustmentsClearColourCorrection) {
    settings.doImageColorCorrection = 1;
    auto d = Open();
    d->okButton()->click();
    EXPECT_EQ(settings.doImageColorCorrection, 0);
    // Each case moves one adjustment a single step off neutral: Invert on, gamma track 99 (0.99),
    // or brightness track 101 (+1).
    for (auto set : std::vector<std::function<void(PreferencesDialog&)>>{
             [](PreferencesDialog& p) { Check(p, "Adjustment/Image Invert")->setChecked(true); },
             [](PreferencesDialog& p) { Track(p, "Adjustment/Image Gamma")->setValue(99); },
             [](PreferencesDialog& p) {
                 Track(p, "Adjustment/Image Brightness")->setValue(101);
             }}) {
        // The settings go back to their defaults before each case, and configPath is set again
        // afterwards so the save still lands in the temporary dir.
        ResetSettings(settings, false);
        settings.configPath = dir.path() + "/config.ini";
        auto p = Open();
        set(*p);
        p->okButton()->click();
        EXPECT_EQ(settings.doImageColorCorrection, 1);
    }
}

TEST_F(PreferencesTest, ColourControlsAndLists) {
    // The list is parsed despite its uneven spaces around the commas, which gives three items.
    settings.fontColors = "000000, FF0000 ,FF8000";
    settings.fontColor = "123456"; // not in the list: the first shows and is stored
    // "zz" is not a colour: the field shows "000000", and OK stores that value further down.
    settings.imageRotationBackColor = "zz";
    auto d = Open();
    QComboBox* fontColor = Combo(*d, "Watermark/Font Color");
    ASSERT_EQ(fontColor->count(), 3);
    EXPECT_EQ(fontColor->itemText(2), "Orange");
    EXPECT_EQ(fontColor->currentIndex(), 0);
    EXPECT_EQ(Edit(*d, "Transform/Image Rotation Back Color")->text(), "000000");

    // chooseColor stands in for the colour dialog. Returning the optional answer lets one hook
    // serve every case, with an empty optional meaning the user cancelled.
    std::optional<QColor> answer = QColor(0xFF, 0x00, 0x00);
    d->chooseColor = [&](const QColor&) { return answer; };
    // A colour already listed is only selected.
    qobject_cast<QAbstractButton*>(d->Companion("Watermark/Font Color", "button"))->click();
    EXPECT_EQ(fontColor->count(), 3);
    EXPECT_EQ(fontColor->currentIndex(), 1);
    // Selecting a colour that is already listed leaves the fontColors string exactly as loaded,
    // spaces included.
    EXPECT_EQ(settings.fontColors, "000000, FF0000 ,FF8000");
    // A new one is appended at once, to the list and to the setting.
    answer = QColor(0x12, 0x34, 0x56);
    qobject_cast<QAbstractButton*>(d->Companion("Watermark/Font Color", "button"))->click();
    EXPECT_EQ(fontColor->count(), 4);
    EXPECT_EQ(fontColor->currentText(), "Color #123456");
    // A new colour is appended to the stored string with a bare comma at once, before OK is
    // pressed.
    EXPECT_EQ(settings.fontColors, "000000, FF0000 ,FF8000,123456");
    // Cancelling the chooser changes nothing.
    answer.reset();
    qobject_cast<QAbstractButton*>(d->Companion("Watermark/Back Color", "button"))->click();
    qobject_cast<QAbstractButton*>(d->Companion("Frame/Solid Left Color", "button"))->click();
    // With the chooser cancelled, both rows keep their previous value, "000000".
    EXPECT_EQ(Edit(*d, "Frame/Solid Left Color")->text(), "000000");
    // The swatch writes the chosen colour into its field.
    answer = QColor(0xAB, 0xCD, 0xEF);
    qobject_cast<QAbstractButton*>(d->Companion("Frame/Solid Left Color", "button"))->click();
    EXPECT_EQ(Edit(*d, "Frame/Solid Left Color")->text(), "ABCDEF");

    // Cancel keeps the list addition and stores nothing else.
    d->cancelButton()->click();
    EXPECT_EQ(settings.fontColors, "000000, FF0000 ,FF8000,123456");
    EXPECT_EQ(settings.fontColor, "123456");
    EXPECT_EQ(settings.solidLeftColor, "000000");
    EXPECT_FALSE(QFile::exists(settings.configPath));

    settings.fontColor = "123456";
    // "123456" is now in the list, so reopening selects it instead of falling back to the first
    // item.
    auto again = Open();
    EXPECT_EQ(Combo(*again, "Watermark/Font Color")->currentText(), "Color #123456");
    again->okButton()->click();
    EXPECT_EQ(settings.fontColor, "123456");
    // The invalid "zz" was replaced by the field's "000000", and OK stores that.
    EXPECT_EQ(settings.imageRotationBackColor, "000000");
}

TEST_F(PreferencesTest, FontChooserAddsToTheListAndSetsSizeAndStyle) {
    settings.fonts = "Arial, DejaVu Sans";
    settings.font = "Nowhere Sans"; // not listed: the first shows and is stored
    auto d = Open();
    QComboBox* font = Combo(*d, "Watermark/Font");
    EXPECT_EQ(font->currentText(), "Arial");
    QFont chosen("Liberation Serif");
    chosen.setPointSize(31);
    chosen.setBold(true);
    chosen.setItalic(true);
    QFont started;
    // chooseFont stands in for the font dialog: it records the font the chooser was opened with
    // and answers with the prepared font.
    d->chooseFont = [&](const QFont& start) {
        started = start;
        return std::optional<QFont>(chosen);
    };
    qobject_cast<QAbstractButton*>(d->Companion("Watermark/Font", "button"))->click();
    EXPECT_EQ(started.family(), "Arial");
    // The chooser opens on the family shown in the combo at point size 14.
    EXPECT_EQ(started.pointSize(), 14);
    EXPECT_EQ(font->currentText(), "Liberation Serif");
    EXPECT_EQ(font->count(), 3);
    // The new family is appended the way colours are, with a bare comma, and becomes the current
    // item.
    EXPECT_EQ(settings.fonts, "Arial, DejaVu Sans,Liberation Serif");
    EXPECT_EQ(Edit(*d, "Watermark/Font Size")->text(), "31");
    // The chosen size is written into the Font Size field, and bold plus italic selects the "Bold
    // Italic" style.
    EXPECT_EQ(Combo(*d, "Watermark/Font Style")->currentText(), "Bold Italic");
    // An underlined choice matches no style item: the style stays.
    chosen = QFont("Arial");
    chosen.setPointSize(9);
    chosen.setUnderline(true);
    qobject_cast<QAbstractButton*>(d->Companion("Watermark/Font", "button"))->click();
    EXPECT_EQ(font->count(), 3); // already listed
    EXPECT_EQ(Combo(*d, "Watermark/Font Style")->currentText(), "Bold Italic");
    EXPECT_EQ(Combo(*d, "Watermark/Font Effect")->currentIndex(), 0);
    // A stored font that is not installed opens the chooser on a stand-in;
    // OK on the stand-in keeps the stored name.
    font->setItemText(font->currentIndex(), "No Such Font Family");
    d->chooseFont = [](QFont start) {
        start.setFamily(QFontInfo(start).family());
        return std::optional<QFont>(start);
    };
    qobject_cast<QAbstractButton*>(d->Companion("Watermark/Font", "button"))->click();
    EXPECT_EQ(font->currentText(), "No Such Font Family");
    font->setItemText(font->currentIndex(), "Arial");
    // OK then stores the restored name, size 9 from the underlined choice, and the style set by
    // hand.
    Combo(*d, "Watermark/Font Style")->setCurrentIndex(3); // the stand-in was plain
    d->okButton()->click();
    EXPECT_EQ(settings.font, "Arial");
    EXPECT_EQ(settings.fontSize, 9);
    EXPECT_EQ(settings.fontStyle, 3);
}

TEST_F(PreferencesTest, ImageChooserAndTextsOnOneLine) {
    auto d = Open();
    QString start, filter;
    QString answer;
    // chooseImage stands in for the file dialog and records its start path and filter; an empty
    // answer means the user cancelled.
    d->chooseImage = [&](const QString& s, const QString& f) {
        start = s;
        filter = f;
        return answer;
    };
    Edit(*d, "Watermark/Image")->setText("  /pictures/old.png ");
    qobject_cast<QAbstractButton*>(d->Companion("Watermark/Image", "button"))->click();
    // The start path is the field's text with its surrounding spaces trimmed.
    EXPECT_EQ(start, "/pictures/old.png");
    EXPECT_EQ(filter, "All Supported Files (*.jpg *.jpeg *.jpe *.jif *.png *.bmp *.rle *.dib);;"
                      "JPEG File (*.jpg *.jpeg *.jpe *.jif);;Portable Network Graphics (*.png);;"
                      "Windows or OS/2 Bitmap (*.bmp *.rle *.dib);;All Files (*)");
    EXPECT_EQ(Edit(*d, "Watermark/Image")->text(), "  /pictures/old.png "); // cancelled
    answer = "/pictures/logo.png";
    qobject_cast<QAbstractButton*>(d->Companion("Watermark/Image", "button"))->click();
    EXPECT_EQ(Edit(*d, "Watermark/Image")->text(), "/pictures/logo.png");

    // On OK, text rows drop line breaks and tabs and trim their ends, so " first\r\nsecond\tthird
    // " becomes "firstsecondthird". An empty number field is stored as 0.
    Edit(*d, "Watermark/Text")->setText(" first\r\nsecond\tthird ");
    Edit(*d, "Advanced/Filename Mask")->setText("\t%filename%\n.%ext% ");
    Edit(*d, "Frame/Solid Left")->setText("");
    d->okButton()->click();
    EXPECT_EQ(settings.image, "/pictures/logo.png");
    EXPECT_EQ(settings.text, "firstsecondthird");
    EXPECT_EQ(settings.filenameMask, "%filename%.%ext%");
    EXPECT_EQ(settings.solidLeft, 0);
}

// Values that config.ini could hold but that no control offers are shown as valid ones, and OK
// stores what is shown.
TEST_F(PreferencesTest, WhateverConfigHoldsShowsAndStoresValidValues) {
    settings.jpgQuality = 500;
    settings.jpgChroma = 9;
    settings.imageRotation = -40;
    // A NaN gamma shows and is stored as 1.0.
    settings.imageGamma = std::numeric_limits<float>::quiet_NaN();
    // 17 matches no depth item, so the combo shows index 0 and OK stores 0.
    settings.jpgBpp = 17; // not a depth the format has
    settings.imageWidth = -12;
    settings.uiTheme = "no-such-theme";
    // A 100 KiB text survives the round trip whole: the text row cuts nothing.
    settings.text = QString(100 * 1024, QLatin1Char('w'));
    auto d = Open();
    EXPECT_EQ(Track(*d, "Output/JPG Quality")->value(), 100);
    EXPECT_EQ(Combo(*d, "Output/JPG Chroma")->currentIndex(), 0);
    // An unknown theme id shows as "None", and OK stores an empty theme.
    EXPECT_EQ(Combo(*d, "Interface/UI Theme")->currentText(), "None");
    d->okButton()->click();
    EXPECT_EQ(settings.jpgQuality, 100);
    EXPECT_EQ(settings.jpgChroma, 0);
    EXPECT_EQ(settings.imageRotation, 0);
    EXPECT_FLOAT_EQ(settings.imageGamma, 1.0f);
    EXPECT_EQ(settings.jpgBpp, 0);
    EXPECT_EQ(settings.imageWidth, -12); // no range: kept as it was
    EXPECT_EQ(settings.text.size(), 100 * 1024);
    EXPECT_EQ(settings.uiTheme, "");
}

TEST_F(PreferencesTest, ThemesAndIconSizeRebuildTheWindow) {
    // The entry "x" has an empty name and is left out of the list; the other two are sorted by id,
    // so "alpha" comes first.
    const QList<ThemeEntry> themes = {{"zeta", "Zeta Look"}, {"alpha", "Alpha Look"}, {"x", ""}};
    settings.uiTheme = "zeta";
    settings.uiSize = 2;
    auto d = Open(1, themes);
    QComboBox* theme = Combo(*d, "Interface/UI Theme");
    ASSERT_EQ(theme->count(), 2); // sorted by id; a theme without a name is left out
    EXPECT_EQ(theme->itemText(0), "Alpha Look");
    EXPECT_EQ(theme->currentText(), "Zeta Look");
    // Only the size: the toolbar is rebuilt at the new size, the menu stays.
    QMenuBar* menu = window->menuBar();
    Combo(*d, "Interface/UI Size")->setCurrentIndex(0);
    d->okButton()->click();
    EXPECT_EQ(settings.uiSize, 0);
    // UI Size index 0 gives 16 by 16 toolbar icons.
    EXPECT_EQ(window->mainToolbar()->iconSize(), QSize(16, 16));
    EXPECT_EQ(window->menuBar(), menu);
    // The theme: everything is rebuilt.
    auto again = Open(1, themes);
    Combo(*again, "Interface/UI Theme")->setCurrentIndex(0);
    again->okButton()->click();
    EXPECT_EQ(settings.uiTheme, "alpha");
    EXPECT_NE(window->menuBar(), menu);
}

// Defaults first asks for confirmation. No leaves the dialog open with its edits; Yes resets the
// settings, saves them and closes the dialog.
TEST_F(PreferencesTest, DefaultsAskFirst) {
    settings.jpgQuality = 50;
    auto d = Open();
    Track(*d, "Output/JPG Quality")->setValue(60);
    {
        // The closer answers the message box with No and records what it showed.
        MessageBoxCloser closer(QMessageBox::No);
        d->defaultsButton()->click();
        EXPECT_EQ(closer.seen.count, 1);
        EXPECT_EQ(closer.seen.caption, "Reset to Defaults");
        EXPECT_EQ(closer.seen.text,
                  "Are you sure you want to reset all your settings to the default values?");
        EXPECT_EQ(closer.seen.icon, QMessageBox::Question);
    }
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Track(*d, "Output/JPG Quality")->value(), 60); // the edit survives
    EXPECT_EQ(settings.jpgQuality, 50);
    {
        MessageBoxCloser closer(QMessageBox::Yes);
        d->defaultsButton()->click();
    }
    EXPECT_FALSE(d->isVisible());
    // After Yes the quality is back to 95, configPath is kept, and config.ini already holds the
    // defaults.
    EXPECT_EQ(settings.jpgQuality, 95);
    EXPECT_EQ(settings.configPath, dir.path() + "/config.ini");
    Settings loaded;
    LoadConfiguration(loaded, settings.configPath);
    EXPECT_EQ(loaded.jpgQuality, 95);
}

TEST_F(PreferencesTest, ASettingsFileThatCannotBeWrittenIsReported) {
    ASSERT_TRUE(WriteBytes(dir.path() + "/plain-file", "x"));
    // A plain file stands where the folder should be, so saving config.ini has to fail.
    settings.configPath = dir.path() + "/plain-file/config.ini"; // no folder can be there
    auto d = Open();
    Track(*d, "Output/JPG Quality")->setValue(70);
    MessageBoxCloser closer;
    d->okButton()->click();
    EXPECT_EQ(closer.seen.count, 1);
    EXPECT_EQ(closer.seen.text, "Unable to save the file: " + settings.configPath + "!");
    // The failure is reported once, but the edited value still applies for the rest of the
    // session.
    EXPECT_EQ(settings.jpgQuality, 70); // kept for this session
}

TEST_F(PreferencesTest, WindowCommandsOpenTheDialogOnTheirPages) {
    int seenPage = -1;
    // Dispatch blocks while the modal dialog runs, so this check is queued with singleShot(0) to
    // run inside the dialog's event loop. It waits for the dialog to become the active modal
    // widget, records its page and cancels it, which lets Dispatch return.
    auto inspect = [&] {
        WaitUntil(
            [&] { return qobject_cast<PreferencesDialog*>(QApplication::activeModalWidget()); });
        auto* d = qobject_cast<PreferencesDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seenPage = d->CurrentPage();
        d->cancelButton()->click();
    };
    QTimer::singleShot(0, inspect);
    // Format Options opens on the Output page and Preferences on the General page.
    window->Dispatch(kCommandFormatOptions);
    EXPECT_EQ(seenPage, kPageOutput);
    QTimer::singleShot(0, inspect);
    window->Dispatch(kCommandPreferences);
    EXPECT_EQ(seenPage, kPageGeneral);
}

TEST_F(PreferencesTest, ChangesInTheDialogShapeTheNextConversion) {
    // A 64 by 48 DDS picture is loaded as the next conversion's input.
    ASSERT_TRUE(WriteBytes(dir.path() + "/pic.dds", DdsBgra32(TestPicture(64, 48))));
    ASSERT_TRUE(window->AcceptInputFile(dir.path() + "/pic.dds"));
    // The same queued pattern edits the open dialog: quality 20, frame on with an 8 pixel left
    // side, and red chosen through the hook for its colour.
    QTimer::singleShot(0, [&] {
        WaitUntil(
            [&] { return qobject_cast<PreferencesDialog*>(QApplication::activeModalWidget()); });
        auto* d = qobject_cast<PreferencesDialog*>(QApplication::activeModalWidget());
        Type(Spin(*d, "Output/JPG Quality"), "20");
        Combo(*d, "Frame/Do Frame")->setCurrentIndex(1);
        Edit(*d, "Frame/Solid Left")->setText("8");
        d->chooseColor = [](const QColor&) { return std::optional<QColor>(QColor(255, 0, 0)); };
        qobject_cast<QAbstractButton*>(d->Companion("Frame/Solid Left Color", "button"))->click();
        d->okButton()->click();
    });
    window->Dispatch(kCommandPreferences);
    EXPECT_EQ(settings.jpgQuality, 20);
    EXPECT_EQ(settings.doFrame, 1);

    // ProgressWatch records the progress label shown during the conversion.
    ProgressWatch watch;
    window->Dispatch(kCommandConvert);
    EXPECT_EQ(watch.label, "Files converted: 1 of 1");
    const QString out = dir.path() + "/pic.jpg";
    // The JPEG's luminance quantization table must match the one for quality 20.
    EXPECT_EQ(InspectJpeg(out).luminanceTable, ExpectedLuminanceTable(20));
    FIBITMAP* jpeg = FreeImage_Load(FIF_JPEG, QFile::encodeName(out).constData(), 0);
    ASSERT_NE(jpeg, nullptr);
    RGBQUAD left{}, middle{};
    // Pixel (2, 24) lies inside the red left side and (32, 24) near the middle of the picture; the
    // loose bounds allow for JPEG error.
    FreeImage_GetPixelColor(jpeg, 2, 24, &left);
    FreeImage_GetPixelColor(jpeg, 32, 24, &middle);
    EXPECT_GT(left.rgbRed, 200);
    EXPECT_LT(left.rgbGreen, 60);
    EXPECT_FALSE(middle.rgbRed > 200 && middle.rgbGreen < 60 && middle.rgbBlue < 60);
    FreeImage_Unload(jpeg);
    // And the next start sees them.
    Settings loaded;
    LoadConfiguration(loaded, settings.configPath);
    EXPECT_EQ(loaded.jpgQuality, 20);
    // The colour is stored as upper-case hex.
    EXPECT_EQ(loaded.solidLeftColor, "FF0000");
}

// Every slider offers the range config.ini values are held to on load.
TEST(PreferencePages, EverySliderOffersItsSettingsRange) {
    int sliders = 0;
    // For each slider row, the setting must be ranged and the slider's limits must equal that
    // range. Hundredths rows scale by 100, so a maximum of 9.99 becomes 999; lround absorbs float
    // error.
    auto check = [&](const PreferenceRow& row) {
        if (row.kind != RowKind::Slider) return;
        ++sliders;
        const SettingDef* def =
            FindSetting(QString::fromLatin1(row.group), QString::fromLatin1(row.key));
        ASSERT_NE(def, nullptr) << row.key;
        ASSERT_TRUE(def->ranged) << row.key;
        const double factor = row.scale == SliderScale::Hundredths ? 100.0 : 1.0;
        EXPECT_EQ(row.minimum, std::lround(def->minimum * factor)) << row.key;
        EXPECT_EQ(row.maximum, std::lround(def->maximum * factor)) << row.key;
        EXPECT_LT(row.minimum, row.maximum) << row.key;
    };
    for (const PreferencePage& page : PreferencePages()) {
        for (const PreferenceRow& row : page.rows)
            check(row);
        for (const PreferenceArea& area : page.areas)
            for (const PreferenceRow& row : area.rows)
                check(row);
    }
    // The exact count makes adding or removing a slider row show up here.
    EXPECT_EQ(sliders, 18);
}

// Scrolling a long page with the wheel leaves its drop-downs, spin boxes and
// sliders alone unless one of them has the focus.
TEST_F(PreferencesTest, TheWheelScrollsLongPagesUntilAControlIsFocused) {
    // Both rows are enabled so that a wheel change would not be blocked simply because the control
    // is disabled.
    settings.doImageRotation = settings.doImageResize = 1; // their rows enabled
    auto d = Open(4);                                      // Transform: longer than the dialog
    QComboBox* type = Combo(*d, "Transform/Image Resize Algorithm");
    QSlider* angle = Track(*d, "Transform/Image Rotation");
    const int before = type->currentIndex(), angleBefore = angle->value();
    // Sends one wheel notch downwards (-120) at local point (5, 5) of the widget.
    auto wheel = [](QWidget* w) {
        QWheelEvent event(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    };
    wheel(type);
    wheel(angle);
    // Without focus, neither the combo nor the slider takes the wheel.
    EXPECT_EQ(type->currentIndex(), before);
    EXPECT_EQ(angle->value(), angleBefore);
    // The dialog has to be the active window before the combo can take focus; WaitUntil allows up
    // to 2000 ms for that.
    QApplication::setActiveWindow(d.get());
    type->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(WaitUntil([&] { return type->hasFocus(); }, 2000));
    wheel(type);
    EXPECT_NE(type->currentIndex(), before);
}

// Every row can be reached: no control lies beyond the scrolled room that
// holds it, on any page or area (rows added to an area must grow its room).
TEST_F(PreferencesTest, EveryRowLiesInsideItsScrolledRoom) {
    auto d = Open();
    int checked = 0;
    // Covers each QScrollArea in the dialog, the Transform page included. Only direct children of
    // its inner widget are checked, skipping hidden ones and nested scroll areas.
    for (QScrollArea* area : d->findChildren<QScrollArea*>()) {
        QWidget* inner = area->widget();
        if (!inner) continue;
        for (QWidget* control : inner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->isHidden() || qobject_cast<QScrollArea*>(control)) continue;
            ++checked;
            // The failure message gives the control's bottom edge against the inner height, which
            // shows how far the room must grow.
            EXPECT_TRUE(inner->rect().contains(control->geometry()))
                << area->objectName().toStdString() << ": " << control->objectName().toStdString()
                << " at " << control->geometry().bottom() << " of " << inner->height();
        }
    }
    // The lower bound keeps the test from passing if almost no controls were found.
    EXPECT_GT(checked, 20);
    // Every caption names its control.
    for (QLabel* caption : d->findChildren<QLabel*>()) {
        if (!caption->objectName().endsWith(":caption")) continue;
        EXPECT_EQ(caption->buddy() ? caption->buddy()->objectName() + ":caption" : QString(),
                  caption->objectName());
    }
}
