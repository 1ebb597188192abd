// The choosers the preferences dialog opens: a colour, a colour added to a
// list, a font, the watermark picture.

#include "ui/PreferencesDialog.h"

#include "core/FormatRegistry.h"
#include "settings/ValueParse.h"
#include "ui/Dialogs.h"
#include "ui/PreferenceControls.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>

namespace tarvix {

// Builds a file-dialog filter: "Caption (patterns)" entries joined by ";;", such as "... (*.png)".
// The list opens with one entry for all three formats, then one per format using its input
// description, then all files.
QString PreferencesDialog::ImageFilter() {
    const QString jpeg = QStringLiteral("*.jpg *.jpeg *.jpe *.jif");
    const QString png = QStringLiteral("*.png");
    const QString bmp = QStringLiteral("*.bmp *.rle *.dib");
    auto entry = [](const QString& caption, const QString& patterns) {
        return caption + QStringLiteral(" (") + patterns + QLatin1Char(')');
    };
    return QStringList{entry(DialogText("All Supported Files"),
                             jpeg + QLatin1Char(' ') + png + QLatin1Char(' ') + bmp),
                       entry(InputFormat(QStringLiteral("jpg")).description, jpeg),
                       entry(InputFormat(QStringLiteral("png")).description, png),
                       entry(InputFormat(QStringLiteral("bmp")).description, bmp),
                       DialogText("All Files") + QStringLiteral(" (*)")}
        .join(QStringLiteral(";;"));
}

// The chooser opens on the field's current colour. A cancel (no value) or the same colour leaves
// the field and the swatch untouched. The setting itself changes only when StoreColour runs.
void PreferencesDialog::PickColour(RowWidgets& w) {
    auto* field = static_cast<QLineEdit*>(w.field);
    const Rgb current = ColorText(field->text());
    const std::optional<QColor> chosen = chooseColor(ToQColor(current));
    if (!chosen) return;
    const Rgb rgb{chosen->red(), chosen->green(), chosen->blue()};
    if (rgb == current) return;
    field->setText(HexOf(rgb));
    // The icon size matches the one CreateColour and LoadColour give the swatch.
    static_cast<QPushButton*>(w.button)->setIcon(ColourIcon(ToQColor(rgb), QSize(34, 12)));
}

// The chooser opens on the drop-down's current colour. listKey "Font Colors" selects the font
// list; any other key selects the background list.
void PreferencesDialog::AddListColour(RowWidgets& w, const char* listKey) {
    auto* combo = static_cast<QComboBox*>(w.control);
    const Rgb start = ColorText(combo->currentData().toString());
    const std::optional<QColor> chosen = chooseColor(ToQColor(start));
    if (!chosen) return;
    const Rgb rgb{chosen->red(), chosen->green(), chosen->blue()};
    const QString hex = HexOf(rgb);
    // A reference, so the append below changes the dialog's copy of the settings directly.
    QString& list = QLatin1String(listKey) == QLatin1String("Font Colors") ? settings_.fontColors
                                                                           : settings_.backColors;
    bool known = false;
    // Entries are compared as parsed colours, so an entry written in another form of the same
    // colour counts as already present and is not added twice.
    for (const QString& entry : CommaList(list))
        known = known || ColorText(entry) == rgb;
    if (!known) {
        combo->addItem(ColourIcon(ToQColor(rgb), QSize(16, 16)), ColorLabel(hex), hex);
        // Kept even when the dialog is then cancelled, as the design has it.
        list += QLatin1Char(',') + hex;
    }
    // Selects the last item holding this hex, which is the new item when one was just added. The
    // item data is HexOf's form on both sides, so the strings compare alike.
    for (int i = combo->count() - 1; i >= 0; --i)
        if (combo->itemData(i).toString() == hex) {
            combo->setCurrentIndex(i);
            break;
        }
}

// Finds its controls through their "Group/Key" names and does nothing if any of the three is
// missing.
void PreferencesDialog::PickFont() {
    auto* combo = qobject_cast<QComboBox*>(Control(QStringLiteral("Watermark/Font")));
    auto* size = qobject_cast<QLineEdit*>(Control(QStringLiteral("Watermark/Font Size")));
    auto* style = qobject_cast<QComboBox*>(Control(QStringLiteral("Watermark/Font Style")));
    if (!combo || !size || !style) return;
    const QString stored = combo->currentText();
    QFont start(stored);
    const int points = ParseOptionInteger(size->text());
    // Only a parsed size between 1 and 5000 points is handed to the chooser; otherwise the font
    // keeps its default size.
    if (points > 0 && points <= 5000) start.setPointSize(points);
    const std::optional<QFont> chosen = chooseFont(start);
    if (!chosen) return;
    // A font that is not installed opens the chooser on a stand-in; taking
    // the stand-in is no choice of the user's, so the stored name stays.
    QString name = chosen->family();
    if (!stored.isEmpty() && !QFontDatabase::hasFamily(stored) && name == QFontInfo(start).family())
        name = stored;
    // A family not in the list yet is added to the drop-down and appended to settings_.fonts at
    // once.
    if (!CommaList(settings_.fonts).contains(name)) {
        combo->addItem(name);
        settings_.fonts += QLatin1Char(',') + name;
    }
    // MatchFixedString ignores case, so a stored "arial" still finds "Arial".
    combo->setCurrentIndex(combo->findText(name, Qt::MatchFixedString));
    if (chosen->pointSize() > 0) size->setText(QString::number(chosen->pointSize()));
    // Style items stand for the chooser's flags: bold 256, italic 512; underline
    // (4) and strikeout (8) make a value no item has, so the style stays.
    const int flags = (chosen->bold() ? 256 : 0) + (chosen->italic() ? 512 : 0) +
                      (chosen->underline() ? 4 : 0) + (chosen->strikeOut() ? 8 : 0);
    // Bold and italic give 768, index 3; bold alone gives 256, index 1. Bold with underline gives
    // 260, and 260 % 256 is 4, so the style stays. The count check skips an index the drop-down
    // lacks.
    if (flags % 256 == 0 && flags / 256 < style->count()) style->setCurrentIndex(flags / 256);
}

void PreferencesDialog::PickImage() {
    auto* field = qobject_cast<QLineEdit*>(Control(QStringLiteral("Watermark/Image")));
    if (!field) return;
    // The chooser opens on the current path, or on the last chosen folder when the field is blank.
    QString start = TrimBlanks(field->text());
    if (start.isEmpty()) start = LastChosenFolder();
    const QString chosen = chooseImage(start, ImageFilter());
    // Called with the chooser's result even when it is empty; the field changes only for a path
    // that was actually chosen.
    RememberChosen(chosen);
    if (!chosen.isEmpty()) field->setText(chosen);
}

} // namespace tarvix
