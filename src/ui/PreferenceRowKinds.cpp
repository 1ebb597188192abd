// How each kind of row of the preferences dialog is made (its widgets and their
// signals), shows its setting and stores it back: one handler a kind.

#include "ui/PreferencesDialog.h"

#include "core/AppInfo.h"
#include "core/FormatRegistry.h"
#include "core/StringTable.h"
#include "settings/SettingsTable.h"
#include "settings/ValueParse.h"
#include "ui/Icons.h"
#include "ui/MainWindow.h"
#include "ui/PreferenceControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTimeZone>
#include <cmath>
#include <limits>

namespace tarvix {

// The per-kind handlers are grouped as static members of a nested struct, which gives them access
// to the dialog's private members (settings_, themes_, main_, rows_).
struct PreferencesDialog::RowKinds {
    using RowWidgets = PreferencesDialog::RowWidgets;
    // A field or drop-down that leaves room for the "..." button beside it.
    static constexpr int kShortWidth = kControlWidth - kButtonSide - 4;
    // One entry per kind. create builds the widgets for row index k into w. load fills them from
    // the settings and must accept a null def. store writes them back and is only called with a
    // definition.
    struct Handler {
        void (*create)(PreferencesDialog& d, QWidget* parent, RowWidgets& w, int k);
        void (*load)(PreferencesDialog& d, RowWidgets& w, const SettingDef* def);
        void (*store)(PreferencesDialog& d, const RowWidgets& w, const SettingDef& def);
    };
    // Returns one of ten static handler tables; Number and NumberUnit share a table.
    static const Handler& Of(RowKind kind);

    static QComboBox* ComboOf(const RowWidgets& w) { return static_cast<QComboBox*>(w.control); }
    static QLineEdit* EditOf(const RowWidgets& w) { return static_cast<QLineEdit*>(w.control); }
    // A row without a setting reads as 0.
    static int Number(const PreferencesDialog& d, const SettingDef* def) {
        return def ? GetNumber(d.settings_, *def) : 0;
    }
    // Names a row's secondary widget, as in "Watermark/Font:button".
    static QString Name(const RowWidgets& w, const char* part) {
        return w.row->Id() + QLatin1Char(':') + QLatin1String(part);
    }
    static QComboBox* NewCombo(QWidget* parent, int k, int width) {
        auto* combo = new QComboBox(parent);
        // RowTop(k) places the control on the row's line; the height of 21 matches the other
        // drop-downs.
        combo->setGeometry(kControlLeft, RowTop(k), width, 21);
        return combo;
    }
    static QLineEdit* NewEdit(QWidget* parent, int k, int width) {
        auto* edit = new QLineEdit(parent);
        edit->setGeometry(kControlLeft, RowTop(k), width, 20);
        // A long text must come back whole, not cut at the field's usual limit.
        edit->setMaxLength(std::numeric_limits<int>::max());
        return edit;
    }
    // The "..." button beside a field, calling pick.
    static void Dots(PreferencesDialog& d, QWidget* parent, RowWidgets& w, int k,
                     std::function<void()> pick) {
        auto* button = new QPushButton(QStringLiteral("..."), parent);
        button->setObjectName(Name(w, "button"));
        button->setGeometry(kControlRight - kButtonSide + 1, RowTop(k) - 1, kButtonSide,
                            kButtonSide);
        // The dialog is the connection's context, so the lambda is disconnected once the dialog is
        // destroyed.
        QObject::connect(button, &QPushButton::clicked, &d, std::move(pick));
        w.button = button;
    }
    // A stored code without an item shows (and then stores) the first one.
    static void SelectIndex(QComboBox* combo, int index) {
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
    }
    // Null for a plain Number row. LoadNumber then reads 0, selecting the fixed item, and
    // StoreNumber writes no unit.
    static const SettingDef* UnitDef(const PreferenceRow& row) {
        return row.unitKey
                   ? FindSetting(QString::fromLatin1(row.group), QString::fromLatin1(row.unitKey))
                   : nullptr;
    }

    // Combo: a drop-down whose setting holds the selected index, or, for the
    // special rows, a text or depth the items stand for.
    static void CreateCombo(PreferencesDialog&, QWidget* parent, RowWidgets& w, int k) {
        w.control = NewCombo(parent, k, kControlWidth);
    }
    // Items are added here, not in create. addItem appends, so each load expects an empty
    // drop-down.
    static void LoadCombo(PreferencesDialog& d, RowWidgets& w, const SettingDef* def) {
        const PreferenceRow& row = *w.row;
        QComboBox* combo = ComboOf(w);
        const Settings& s = d.settings_;
        switch (row.special) {
        case RowSpecial::Language:
            combo->addItem(QStringLiteral("English"));
            combo->setCurrentIndex(0);
            return;
        // Sorts a copy of the themes by id, ignoring case; the stable sort keeps ids that differ
        // only in case in their listed order. Themes with no name are skipped, and the selected
        // index counts only the items actually added.
        case RowSpecial::Theme: {
            QList<ThemeEntry> sorted = d.themes_;
            std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
                return a.id.compare(b.id, Qt::CaseInsensitive) < 0;
            });
            int selected = 0;
            for (const ThemeEntry& theme : sorted) {
                if (theme.name.isEmpty()) continue;
                if (theme.id == s.uiTheme) selected = combo->count();
                combo->addItem(theme.name, theme.id);
            }
            // With no named theme there is one "None" item holding an empty id, which StoreCombo
            // would store.
            if (combo->count() == 0) combo->addItem(Pref("None"), QString());
            combo->setCurrentIndex(selected);
            return;
        }
        // Labels are upper-case and item data is the extension as listed. An unknown stored format
        // selects the first item.
        case RowSpecial::InputFormat: {
            const QStringList& formats = InputExtensions();
            int selected = 0;
            for (const QString& format : formats) {
                if (format.isEmpty()) continue;
                if (format == s.inputFormat) selected = combo->count();
                combo->addItem(CommandIcon(MenuIds(), QStringLiteral("New")), format.toUpper(),
                               format);
            }
            combo->setCurrentIndex(selected);
            return;
        }
        // Without a main window the drop-down stays empty. StoreCombo then looks up index 0 of
        // OutputExtensions, because an empty current data converts to 0.
        case RowSpecial::OutputFormat:
            if (d.main_) d.main_->FillFormatList(combo, true);
            return;
        // "Auto" is index 0 and the depths follow in list order. With the list "8,24", a stored 24
        // selects index 2. A depth not in the list makes findText return -1, leaving nothing
        // selected.
        case RowSpecial::Bpp: {
            combo->addItem(Pref("Auto"));
            for (const QString& bpp : BppList(QString::fromLatin1(row.format))
                                          .split(QLatin1Char(','), Qt::SkipEmptyParts))
                combo->addItem(bpp);
            const int value = Number(d, def);
            combo->setCurrentIndex(value == 0 ? 0 : combo->findText(QString::number(value)));
            return;
        }
        case RowSpecial::None:
            break;
        }
        // Label keys come from the vocabulary, or from the fixed items, and are translated through
        // the "Preferences" strings. Either way the selected index is the stored code.
        if (row.words != VocabularyKind::None) {
            for (const QString& key : DialogLabelKeys(
                     row.words, row.format ? QString::fromLatin1(row.format) : QString()))
                combo->addItem(GetText(QStringLiteral("Preferences"), key));
        } else {
            for (const char* item : row.items)
                combo->addItem(Pref(item));
        }
        SelectIndex(combo, Number(d, def));
    }
    // Each special row stores the text or depth its items stand for. An ordinary drop-down stores
    // its index, and an empty selection (-1) stores 0.
    static void StoreCombo(PreferencesDialog& d, const RowWidgets& w, const SettingDef& def) {
        QComboBox* combo = ComboOf(w);
        Settings& s = d.settings_;
        switch (w.row->special) {
        case RowSpecial::Language:
            SetText(s, def, QStringLiteral("en"));
            return;
        case RowSpecial::Theme:
        case RowSpecial::InputFormat:
            SetText(s, def, combo->currentData().toString());
            return;
        case RowSpecial::OutputFormat:
            SetText(s, def, OutputExtensions().value(combo->currentData().toInt()));
            return;
        case RowSpecial::Bpp:
            // Index 0 ("Auto") and no selection both store 0; any other item stores its text read
            // as a number.
            SetNumber(s, def, combo->currentIndex() > 0 ? combo->currentText().toInt() : 0);
            return;
        case RowSpecial::None:
            SetNumber(s, def, std::max(0, combo->currentIndex()));
            return;
        }
    }

    static void CreateCheck(PreferencesDialog&, QWidget* parent, RowWidgets& w, int k) {
        auto* check = new QCheckBox(parent);
        check->setGeometry(kControlLeft, RowTop(k), kControlWidth, 20);
        w.control = check;
    }
    // Any non-zero stored value shows as checked; store writes back only 1 or 0.
    static void LoadCheck(PreferencesDialog& d, RowWidgets& w, const SettingDef* def) {
        static_cast<QCheckBox*>(w.control)->setChecked(Number(d, def) != 0);
    }
    static void StoreCheck(PreferencesDialog& d, const RowWidgets& w, const SettingDef& def) {
        SetNumber(d.settings_, def, static_cast<QCheckBox*>(w.control)->isChecked() ? 1 : 0);
    }

    // Edit and ImageChooser: a text field (with "..." for the picture).
    static void CreateEdit(PreferencesDialog&, QWidget* parent, RowWidgets& w, int k) {
        w.control = NewEdit(parent, k, kControlWidth);
    }
    static void CreateImageChooser(PreferencesDialog& d, QWidget* parent, RowWidgets& w, int k) {
        w.control = NewEdit(parent, k, kShortWidth);
        Dots(d, parent, w, k, [&d] { d.PickImage(); });
    }
    // Without a setting the field is blank.
    static void LoadText(PreferencesDialog& d, RowWidgets& w, const SettingDef* def) {
        EditOf(w)->setText(def ? GetText(d.settings_, *def) : QString());
        EditOf(w)->setCursorPosition(0); // show where the text begins
    }
    static void StoreText(PreferencesDialog& d, const RowWidgets& w, const SettingDef& def) {
        // The text is passed through OneLine before it is stored.
        SetText(d.settings_, def, OneLine(EditOf(w)->text()));
    }

    // Number and NumberUnit: a digits-only field and a unit drop-down, of one
    // fixed item or of the unit setting's words.
    static void CreateNumber(PreferencesDialog&, QWidget* parent, RowWidgets& w, int k) {
        const PreferenceRow& row = *w.row;
        auto* edit = new QLineEdit(parent);
        edit->setGeometry(kControlLeft, RowTop(k), 160, 20);
        // Accepts empty text or up to ten digits, with no sign. The validator is the field's
        // child, so it is deleted with the field.
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,10}")), edit));
        w.control = edit;
        QStringList items;
        // A NumberUnit row takes its items from the unit setting's vocabulary, a Number row from
        // its single fixed item. Both are then translated.
        if (const SettingDef* unit = UnitDef(row))
            items = DialogLabelKeys(unit->vocabulary);
        else
            for (const char* item : row.items)
                items << QString::fromLatin1(item);
        auto* combo = new QComboBox(parent);
        combo->setObjectName(Name(w, "unit"));
        int widest = 0;
        for (const QString& item : items) {
            const QString text = GetText(QStringLiteral("Preferences"), item);
            combo->addItem(text);
            widest = std::max(widest, combo->fontMetrics().horizontalAdvance(text));
        }
        // The designed 70 pixels, or what the desktop font needs for the word
        // and the arrow, taken from the number field beside it.
        const int width = std::max(70, widest + 34);
        combo->setGeometry(kControlRight - width, RowTop(k) - 1, width, 21);
        w.unit = combo;
        // The number field is shortened so it ends 10 pixels to the left of the unit drop-down.
        edit->resize(combo->x() - 10 - kControlLeft, edit->height());
    }
    static void LoadNumber(PreferencesDialog& d, RowWidgets& w, const SettingDef* def) {
        EditOf(w)->setText(QString::number(Number(d, def)));
        auto* unit = static_cast<QComboBox*>(w.unit);
        const int code = Number(d, UnitDef(*w.row));
        // A unit code outside the drop-down's items selects the first item.
        unit->setCurrentIndex(code >= 0 && code < unit->count() ? code : 0);
    }
    static void StoreNumber(PreferencesDialog& d, const RowWidgets& w, const SettingDef& def) {
        // The field may be empty; what it stores then is whatever ParseOptionInteger returns.
        SetNumber(d.settings_, def, ParseOptionInteger(EditOf(w)->text()));
        if (const SettingDef* unit = UnitDef(*w.row))
            SetNumber(d.settings_, *unit,
                      std::max(0, static_cast<QComboBox*>(w.unit)->currentIndex()));
    }

    // Slider: a track bar and a spin box showing one value, kept in step.
    static void CreateSlider(PreferencesDialog&, QWidget* parent, RowWidgets& w, int k) {
        const PreferenceRow& row = *w.row;
        auto* slider = new QSlider(Qt::Horizontal, parent);
        slider->setGeometry(kControlLeft, RowTop(k), 170, 20);
        w.control = slider;
        if (row.scale == SliderScale::Hundredths) {
            slider->setRange(row.minimum, row.maximum);
            auto* spin = new HundredthsSpinBox(parent);
            spin->setLocale(QLocale::c());
            spin->setDecimals(2);
            spin->setRange(row.minimum / 100.0, row.maximum / 100.0);
            spin->setSingleStep(0.01);
            spin->setKeyboardTracking(true);
            // The check leaves the spin box alone when it already shows this value. Typing 1.25
            // sets the track to 125, and the echo finds 125 and does not rewrite the field being
            // edited.
            QObject::connect(slider, &QSlider::valueChanged, spin, [spin](int v) {
                if (int(std::lround(spin->value() * 100)) != v) spin->setValue(v / 100.0);
            });
            QObject::connect(spin, &QDoubleSpinBox::valueChanged, slider,
                             [slider](double v) { slider->setValue(int(std::lround(v * 100))); });
            w.spin = spin;
        } else {
            // With Offset100 and a range of -100 to 100, the track runs 0 to 200, and a track at
            // 150 shows 50 in the spin box.
            const int offset = row.scale == SliderScale::Offset100 ? 100 : 0;
            slider->setRange(row.minimum + offset, row.maximum + offset);
            auto* spin = new ClampingSpinBox(parent);
            spin->setRange(row.minimum, row.maximum);
            spin->Attach();
            QObject::connect(slider, &QSlider::valueChanged, spin,
                             [spin, offset](int v) { spin->setValue(v - offset); });
            QObject::connect(spin, &QSpinBox::valueChanged, slider,
                             [slider, offset](int v) { slider->setValue(v + offset); });
            w.spin = spin;
        }
        w.spin->setObjectName(Name(w, "spin"));
        w.spin->setGeometry(kControlRight - 70, RowTop(k), 70, 20);
    }
    static void LoadSlider(PreferencesDialog& d, RowWidgets& w, const SettingDef* def) {
        const PreferenceRow& row = *w.row;
        auto* slider = static_cast<QSlider*>(w.control);
        if (row.scale == SliderScale::Hundredths) {
            // A real setting's stored value is read in the spin box's units and converted to
            // hundredths below.
            const float real = def ? GetReal(d.settings_, *def) : 0.0f;
            const float fallback = def ? def->defaultReal : 0.0f;
            // An unusable stored value shows as the nearest value the range has.
            const double hundredths =
                std::round(double(std::isnan(real) ? fallback : real) * 100.0);
            // Worked example: a stored 1.5 becomes 150. A stored 9.0 with a maximum of 500 is
            // clamped to 500 and shows as 5.00.
            const int value = int(std::clamp(hundredths, double(row.minimum), double(row.maximum)));
            slider->setValue(value);
            static_cast<QDoubleSpinBox*>(w.spin)->setValue(value / 100.0);
        } else {
            // Out-of-range stored numbers are clamped to the row's range. The track gets the value
            // plus the offset.
            const int value = std::clamp(Number(d, def), row.minimum, row.maximum);
            static_cast<QSpinBox*>(w.spin)->setValue(value);
            slider->setValue(value + (row.scale == SliderScale::Offset100 ? 100 : 0));
        }
    }
    // A real value is rounded to two decimals before it is stored, so 1.256 is stored as 1.26.
    // Other scales store the spin box's value, without the track's offset.
    static void StoreSlider(PreferencesDialog& d, const RowWidgets& w, const SettingDef& def) {
        if (w.row->scale == SliderScale::Hundredths)
            SetReal(d.settings_, def,
                    float(std::lround(static_cast<QDoubleSpinBox*>(w.spin)->value() * 100)) /
                        100.0f);
        else
            SetNumber(d.settings_, def, static_cast<QSpinBox*>(w.spin)->value());
    }

    // Colour: a swatch button and a read-only field with the six digits.
    static void CreateColour(PreferencesDialog& d, QWidget* parent, RowWidgets& w, int k) {
        auto* swatch = new QPushButton(parent);
        swatch->setObjectName(Name(w, "button"));
        swatch->setGeometry(kControlLeft, RowTop(k) - 1, 44, 22);
        swatch->setIconSize(QSize(34, 12));
        auto* field = new QLineEdit(parent);
        field->setObjectName(Name(w, "field"));
        field->setGeometry(kControlLeft + 50, RowTop(k), kControlWidth - 50, 20);
        field->setReadOnly(true);
        w.button = swatch;
        w.field = field;
        w.control = field;
        const QString id = w.row->Id();
        QObject::connect(swatch, &QPushButton::clicked, &d,
                         [&d, id] { d.PickColour(d.rows_[id]); });
    }
    // The stored text is parsed and rewritten with HexOf, so the field always shows that form.
    // Without a setting, an empty text is parsed.
    static void LoadColour(PreferencesDialog& d, RowWidgets& w, const SettingDef* def) {
        const QString hex = HexOf(ColorText(def ? GetText(d.settings_, *def) : QString()));
        static_cast<QLineEdit*>(w.field)->setText(hex);
        static_cast<QPushButton*>(w.button)->setIcon(
            ColourIcon(ToQColor(ColorText(hex)), QSize(34, 12)));
    }
    static void StoreColour(PreferencesDialog& d, const RowWidgets& w, const SettingDef& def) {
        // Stores the field as shown, already in HexOf's form.
        SetText(d.settings_, def, static_cast<QLineEdit*>(w.field)->text());
    }

    // ColourList: a drop-down of the colours of a comma list, and "..." to add one.
    static bool FontColours(const RowWidgets& w) {
        return QLatin1String(w.row->key) == QLatin1String("Font Color");
    }
    static void CreateColourList(PreferencesDialog& d, QWidget* parent, RowWidgets& w, int k) {
        w.control = NewCombo(parent, k, kShortWidth);
        const QString id = w.row->Id();
        const char* list = FontColours(w) ? "Font Colors" : "Back Colors";
        Dots(d, parent, w, k, [&d, id, list] { d.AddListColour(d.rows_[id], list); });
    }
    // The definition is not used: the list and the current colour are read from the Settings
    // fields. The current colour is matched as a parsed colour; with no match the first entry is
    // selected, and an empty list leaves no selection.
    static void LoadColourList(PreferencesDialog& d, RowWidgets& w, const SettingDef*) {
        const Settings& s = d.settings_;
        const bool font = FontColours(w);
        const Rgb current = ColorText(font ? s.fontColor : s.backColor);
        QComboBox* combo = ComboOf(w);
        int selected = 0;
        for (const QString& entry : CommaList(font ? s.fontColors : s.backColors)) {
            const Rgb rgb = ColorText(entry);
            if (rgb == current) selected = combo->count();
            combo->addItem(ColourIcon(ToQColor(rgb), QSize(16, 16)), ColorLabel(entry), HexOf(rgb));
        }
        combo->setCurrentIndex(combo->count() > 0 ? selected : -1);
    }
    // With nothing selected, the colour already stored is written again in HexOf's form.
    static void StoreColourList(PreferencesDialog& d, const RowWidgets& w, const SettingDef& def) {
        QComboBox* combo = ComboOf(w);
        SetText(d.settings_, def,
                combo->currentIndex() >= 0 ? combo->currentData().toString()
                                           : HexOf(ColorText(GetText(d.settings_, def))));
    }

    // FontChooser: a drop-down of font names, and "..." for the font chooser.
    static void CreateFontChooser(PreferencesDialog& d, QWidget* parent, RowWidgets& w, int k) {
        w.control = NewCombo(parent, k, kShortWidth);
        Dots(d, parent, w, k, [&d] { d.PickFont(); });
    }
    static void LoadFontChooser(PreferencesDialog& d, RowWidgets& w, const SettingDef*) {
        Settings& s = d.settings_;
        // A blank list is seeded with the current font, in the dialog's copy of the settings
        // itself.
        if (TrimBlanks(s.fonts).isEmpty()) s.fonts = s.font;
        QComboBox* combo = ComboOf(w);
        for (const QString& name : CommaList(s.fonts))
            combo->addItem(name);
        // The current font is found ignoring case; when it is missing the first name is selected.
        const int found = combo->findText(s.font, Qt::MatchFixedString);
        combo->setCurrentIndex(found >= 0 ? found : 0);
    }
    static void StoreFontChooser(PreferencesDialog& d, const RowWidgets& w, const SettingDef& def) {
        // Stores the displayed name rather than the item's data.
        SetText(d.settings_, def, ComboOf(w)->currentText());
    }

    static void CreateDateTime(PreferencesDialog&, QWidget* parent, RowWidgets& w, int k) {
        auto* picker = new QDateTimeEdit(parent);
        picker->setGeometry(kControlLeft, RowTop(k), kControlWidth, 21);
        picker->setDisplayFormat(QStringLiteral("yyyy/MM/dd hh:mm"));
        // The stored seconds are wall-clock fields counted as if they were UTC.
        picker->setTimeSpec(Qt::UTC);
        w.control = picker;
    }
    // Reads the stored number as seconds since the epoch in UTC. Without a setting it shows the
    // epoch itself.
    static void LoadDateTime(PreferencesDialog& d, RowWidgets& w, const SettingDef* def) {
        static_cast<QDateTimeEdit*>(w.control)->setDateTime(
            QDateTime::fromSecsSinceEpoch(Number(d, def), QTimeZone::utc()));
    }
    static void StoreDateTime(PreferencesDialog& d, const RowWidgets& w, const SettingDef& def) {
        const qint64 seconds =
            static_cast<QDateTimeEdit*>(w.control)->dateTime().toSecsSinceEpoch();
        // The number is clamped to the 32-bit range, so a date outside it is stored as the nearest
        // limit.
        SetNumber(d.settings_, def,
                  std::clamp<qint64>(seconds, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
    }
};

// DateTime leaves the switch by break and reaches the final return, so any kind not listed also
// gets the DateTime handler.
const PreferencesDialog::RowKinds::Handler& PreferencesDialog::RowKinds::Of(RowKind kind) {
    static const Handler combo{CreateCombo, LoadCombo, StoreCombo};
    static const Handler check{CreateCheck, LoadCheck, StoreCheck};
    static const Handler edit{CreateEdit, LoadText, StoreText};
    static const Handler number{CreateNumber, LoadNumber, StoreNumber};
    static const Handler slider{CreateSlider, LoadSlider, StoreSlider};
    static const Handler colour{CreateColour, LoadColour, StoreColour};
    static const Handler colourList{CreateColourList, LoadColourList, StoreColourList};
    static const Handler font{CreateFontChooser, LoadFontChooser, StoreFontChooser};
    static const Handler image{CreateImageChooser, LoadText, StoreText};
    static const Handler dateTime{CreateDateTime, LoadDateTime, StoreDateTime};
    switch (kind) {
    case RowKind::Combo:
        return combo;
    case RowKind::Check:
        return check;
    case RowKind::Edit:
        return edit;
    case RowKind::Number:
    case RowKind::NumberUnit:
        return number;
    case RowKind::Slider:
        return slider;
    case RowKind::Colour:
        return colour;
    case RowKind::ColourList:
        return colourList;
    case RowKind::FontChooser:
        return font;
    case RowKind::ImageChooser:
        return image;
    case RowKind::DateTime:
        break;
    }
    return dateTime;
}

void PreferencesDialog::CreateRowControls(QWidget* parent, RowWidgets& w, int k) {
    RowKinds::Of(w.row->kind).create(*this, parent, w, k);
}

void PreferencesDialog::LoadRow(RowWidgets& w) {
    // A row without a setting still loads, with a null definition; every load handler accepts
    // that.
    RowKinds::Of(w.row->kind).load(*this, w, RowSetting(*w.row));
}

void PreferencesDialog::StoreRow(const RowWidgets& w) {
    // A row without a setting is never stored.
    if (const SettingDef* def = RowSetting(*w.row)) RowKinds::Of(w.row->kind).store(*this, w, *def);
}

} // namespace tarvix
