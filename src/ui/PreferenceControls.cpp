/*
 * Helpers from which the preferences dialog builds its pages: text lookups in the "Preferences"
 * and "Dialog" string groups, colour conversions to hex, QColor, a swatch icon and a readable
 * name, text cleaning, and two spin boxes that take freely typed numbers and clamp them into
 * range. Scrolling returns the widget a page's rows go into. KeepWheelForScrolling must run on
 * that widget after its controls exist, because it reaches only the children present at the time
 * of the call. A ClampingSpinBox clamps while typing only once Attach has been called;
 * valueFromText clamps regardless.
 */
#include "ui/PreferenceControls.h"

#include "core/StringTable.h"
#include "settings/ValueParse.h"
#include "ui/PreferencesDialog.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace tarvix {

QString Pref(const char* key) {
    return GetText(QStringLiteral("Preferences"), QString::fromLatin1(key));
}

QString DialogText(const char* key) {
    return GetText(QStringLiteral("Dialog"), QString::fromLatin1(key));
}

// Each channel is padded to two digits, so Rgb 255, 128, 0 gives "FF8000".
QString HexOf(const Rgb& c) {
    return QStringLiteral("%1%2%3")
        .arg(c.red, 2, 16, QLatin1Char('0'))
        .arg(c.green, 2, 16, QLatin1Char('0'))
        .arg(c.blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QColor ToQColor(const Rgb& c) {
    return QColor(c.red, c.green, c.blue);
}

// A swatch filled entirely with one colour.
QIcon ColourIcon(const QColor& colour, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Texts that must stay on one line: blanks trimmed, tabs and line breaks gone.
QString OneLine(QString text) {
    // The characters are removed, not turned into spaces, so "a\nb" becomes "ab".
    text.remove(QLatin1Char('\t')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return TrimBlanks(text);
}

QStringList CommaList(const QString& text) {
    QStringList items;
    // SkipEmptyParts drops "" but not " ", so the trim check below catches blank items: " a, ,b ,"
    // gives "a" and "b".
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = TrimBlanks(part);
        if (!trimmed.isEmpty()) items << trimmed;
    }
    return items;
}

void ClampingSpinBox::Attach() {
    // Text that is not a whole number yet, such as "" or "-", is left alone. Typing 150 where 100
    // is the most sets 100 and rewrites the text. The rewrite fires textChanged again, but the new
    // text is in range, so it goes no further.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        bool ok = false;
        const qlonglong typed = text.toLongLong(&ok);
        if (!ok) return;
        const qlonglong clamped = std::clamp<qlonglong>(typed, minimum(), maximum());
        if (clamped != typed) {
            setValue(int(clamped));
            lineEdit()->setText(QString::number(clamped));
        }
    });
}

// Up to ten digits with an optional sign is allowed, so an out-of-range number is still Acceptable
// and clamping is left to Attach and valueFromText. Anything else, such as a letter, is Invalid
// and the keystroke is refused. A sign alone or an empty text matches the pattern but does not
// parse, so it is Intermediate.
QValidator::State ClampingSpinBox::validate(QString& text, int&) const {
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]{0,10}$"));
    if (!digits.match(text).hasMatch()) return QValidator::Invalid;
    bool ok = false;
    text.toLongLong(&ok);
    return ok ? QValidator::Acceptable : QValidator::Intermediate;
}

int ClampingSpinBox::valueFromText(const QString& text) const {
    // Clamping happens on the 64-bit value, before the narrowing to int.
    return int(std::clamp<qlonglong>(text.toLongLong(), minimum(), maximum()));
}

QValidator::State HundredthsSpinBox::validate(QString& text, int&) const {
    // Up to six digits on each side of the point is allowed. "1." and "." match the pattern; only
    // the first parses, so "." is Intermediate.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]{0,6}([.][0-9]{0,6})?$"));
    if (!number.match(text).hasMatch()) return QValidator::Invalid;
    bool ok = false;
    text.toDouble(&ok);
    return ok ? QValidator::Acceptable : QValidator::Intermediate;
}

double HundredthsSpinBox::valueFromText(const QString& text) const {
    // The value is rounded to hundredths and then clamped: "1.236" becomes 123.6, rounded to 124,
    // giving 1.24.
    const double v = std::round(text.toDouble() * 100.0) / 100.0;
    return std::clamp(v, minimum(), maximum());
}

namespace {

class WheelOnlyWhenFocused : public QObject {
public:
    using QObject::QObject;
    // Only wheel events reaching an unfocused widget are stopped; a focused control still takes
    // the wheel as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->hasFocus()) return false;
        event->ignore(); // handed on to the scrolling page
        return true;
    }
};

} // namespace

void KeepWheelForScrolling(QWidget* inner) {
    // The filter is parented to inner and goes when inner does; one instance serves every control.
    auto* filter = new WheelOnlyWhenFocused(inner);
    const QList<QWidget*> controls = inner->findChildren<QWidget*>();
    for (QWidget* control : controls)
        if (qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractSpinBox*>(control) ||
            qobject_cast<QAbstractSlider*>(control)) {
            // WheelFocus would let the wheel itself focus the control, after which the filter
            // would let it take the wheel.
            if (control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
            control->installEventFilter(filter);
        }
}

// A height of zero or less means no scrolling: one plain widget is returned as both halves.
// Otherwise the scroll area takes ownership of a fixed 420-pixel-wide inner widget of the given
// height.
std::pair<QWidget*, QWidget*> Scrolling(QWidget* parent, int innerHeight) {
    if (innerHeight <= 0) {
        auto* plain = new QWidget(parent);
        return {plain, plain};
    }
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inner = new QWidget;
    inner->setFixedSize(420, innerHeight);
    scroll->setWidget(inner);
    scroll->verticalScrollBar()->setSingleStep(10);
    return {scroll, inner};
}

QString ColorLabel(const QString& colorText) {
    static const char* const named[][2] = {
        {"000000", "Black"},  {"C0C0C0", "Silver"}, {"808080", "Gray"},   {"FFFFFF", "White"},
        {"800000", "Maroon"}, {"FF0000", "Red"},    {"800080", "Purple"}, {"FF00FF", "Fuchsia"},
        {"008000", "Green"},  {"00FF00", "Lime"},   {"808000", "Olive"},  {"FFFF00", "Yellow"},
        {"000080", "Navy"},   {"0000FF", "Blue"},   {"008080", "Teal"},   {"00FFFF", "Aqua"},
        {"FF8000", "Orange"}, {"804000", "Brown"},  {"8000FF", "Violet"}};
    // Matching ignores case: "ff0000" gives the "Red" text, while "123456" gives the "Color" text
    // followed by " #123456".
    const QString upper = colorText.toUpper();
    for (const auto& entry : named)
        if (upper == QLatin1String(entry[0])) return Pref(entry[1]);
    return Pref("Color") + QStringLiteral(" #") + upper;
}

} // namespace tarvix
