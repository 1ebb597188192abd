/*
 * Fills a Settings record with defaults from the settings table and parses six-digit hexadecimal
 * colour text. ResetSettings walks every table entry and picks each default by its DefaultKind.
 * Fixed values come from the entry itself; the others come from the clock, the desktop size, the
 * format lists, the product notice or the processor count.
 */
#include "settings/Settings.h"

#include "core/AppInfo.h"
#include "platform/LocalTime.h"
#include "settings/SettingsTable.h"

#include <algorithm>
#include <unistd.h>

namespace tarvix {

// A new record gets the windowed defaults with no desktop size, so the window lands at 100, 100.
Settings::Settings() {
    ResetSettings(*this, false);
}

void ResetSettings(Settings& settings, bool forCommandLine, QSize desktop) {
    // Read once, so every clock-based default gets the same second.
    const int64_t now = LocalNowSeconds();
    for (const SettingDef& def : SettingsTable()) {
        switch (def.defaultKind) {
        case DefaultKind::Fixed:
            if (def.type == FieldType::Text)
                SetText(settings, def, QString::fromUtf8(def.defaultText));
            else if (def.type == FieldType::Real)
                SetReal(settings, def, def.defaultReal);
            else
                SetNumber(settings, def, def.defaultNumber);
            break;
        case DefaultKind::Now:
            SetNumber(settings, def, now);
            break;
        case DefaultKind::CentredX:
            // The window is 510 wide, so on a 1920-wide desktop x is (1920 - 510) / 2 = 705. An
            // empty QSize has width -1, which gives 100.
            SetNumber(settings, def, desktop.width() > 510 ? (desktop.width() - 510) / 2 : 100);
            break;
        case DefaultKind::CentredY:
            SetNumber(settings, def, desktop.height() > 260 ? (desktop.height() - 260) / 2 : 100);
            break;
        case DefaultKind::FirstInput:
            // value(0) gives an empty string when the list is empty.
            SetText(settings, def, InputExtensions().value(0));
            break;
        case DefaultKind::FirstOutput:
            SetText(settings, def, OutputExtensions().value(0));
            break;
        case DefaultKind::Notice:
            SetText(settings, def, ProductNotice());
            break;
        case DefaultKind::KeepAspect:
            SetNumber(settings, def, forCommandLine ? 0 : 1);
            break;
        case DefaultKind::Processors:
            // sysconf gives -1 on failure, which the clamp raises to 1. The top is the entry's
            // maximum: with a range up to 256, a 512-processor machine gets 256, and an unranged
            // entry gets 1.
            SetNumber(settings, def,
                      std::clamp<int64_t>(::sysconf(_SC_NPROCESSORS_ONLN), 1,
                                          int64_t(def.ranged ? def.maximum : 1)));
            break;
        }
    }
}

namespace {
int HexDigit(QChar ch) {
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}
} // namespace

// The pairs are red, green and blue: "FF8000" gives 255, 128, 0, and "5GFFFF" gives red 5 because
// reading stops at G.
Rgb ColorText(const QString& text) {
    if (text.size() != 6) return Rgb{};
    int channels[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        // Each pair is read like a hexadecimal number: reading stops at the first
        // character that is not a digit, keeping what was read so far.
        for (int i = 0; i < 2; ++i) {
            const int digit = HexDigit(text[2 * c + i]);
            if (digit < 0) break;
            channels[c] = channels[c] * 16 + digit;
        }
    }
    return Rgb{channels[0], channels[1], channels[2]};
}

bool IsColorText(const QString& text) {
    return text.size() == 6 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return HexDigit(c) >= 0; });
}

} // namespace tarvix
