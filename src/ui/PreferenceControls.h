#pragma once
// The pieces the preferences dialog is built of: where a row sits, its spin
// boxes, the wheel rule of pages that scroll, and colours as the dialog shows
// them.

#include "settings/Settings.h"

#include <QColor>
#include <QDoubleSpinBox>
#include <QIcon>
#include <QSpinBox>
#include <QString>
#include <QStringList>
#include <utility>

class QWidget;

namespace tarvix {

struct PreferenceRow;
struct SettingDef;

// The setting a row shows; none for a row of fixed items.
const SettingDef* RowSetting(const PreferenceRow& row);

// The texts of the "Preferences" and "Dialog" groups.
QString Pref(const char* key);
QString DialogText(const char* key);

// Where row k of a page sits: its caption at the left, its controls between
// kControlLeft and kControlRight, one row every kRowStep pixels.
inline constexpr int kCaptionLeft = 10;
inline constexpr int kCaptionWidth = 160;
inline constexpr int kControlLeft = 170;
inline constexpr int kControlRight = 410;
inline constexpr int kControlWidth = kControlRight - kControlLeft;
inline constexpr int kRowStep = 30;
inline constexpr int kButtonSide = 22; // the "..." button, beside a shortened field
inline constexpr int RowTop(int k) {
    return 10 + kRowStep * k;
}

// Six upper-case hexadecimal digits.
QString HexOf(const Rgb& c);
QColor ToQColor(const Rgb& c);
QIcon ColourIcon(const QColor& colour, QSize size);
// Texts that must stay on one line: blanks trimmed, tabs and line breaks gone.
QString OneLine(QString text);
// The items of a comma list, blanks trimmed, empty ones left out.
QStringList CommaList(const QString& text);

// A spin box that takes any whole number as it is typed and brings it into its
// range at once, as the design's spin fields do (typing 150 where 100 is the
// most gives 100).
class ClampingSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

    // Brings what is typed into the range as it is typed.
    void Attach();

protected:
    QValidator::State validate(QString& text, int&) const override;
    int valueFromText(const QString& text) const override;
};

// A real value (gamma, an exposure): any decimal number, brought into the
// range and shown with two decimals once typing ends.
class HundredthsSpinBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

protected:
    QValidator::State validate(QString& text, int&) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override { return QString::number(value, 'f', 2); }
};

// A page or area whose rows do not fit scrolls: the widget placed on the page
// and the one its rows go into (the same widget when it does not scroll).
std::pair<QWidget*, QWidget*> Scrolling(QWidget* parent, int innerHeight);
// Inside a page that scrolls, a drop-down, spin box or slider takes the wheel
// only once focused: otherwise the wheel scrolls the page the user is reading.
void KeepWheelForScrolling(QWidget* inner);

} // namespace tarvix
