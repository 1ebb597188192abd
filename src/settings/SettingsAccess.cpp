// Reading and writing a setting through its entry of the table, whatever the
// type of its field; its range; its debug echo.

#include "settings/SettingsTable.h"

#include "settings/Vocabulary.h"

#include <algorithm>
#include <cmath>

namespace tarvix {

// Reads through whichever member pointer the entry holds. A byte field widens with its sign, a
// float is truncated toward zero (2.7 gives 2), and a text field gives 0.
int32_t GetNumber(const Settings& s, const SettingDef& def) {
    if (auto p = std::get_if<int8_t Settings::*>(&def.field)) return s.**p;
    if (auto p = std::get_if<int32_t Settings::*>(&def.field)) return s.**p;
    if (auto p = std::get_if<float Settings::*>(&def.field)) return static_cast<int32_t>(s.**p);
    return 0;
}

// Fields that are not floats are read as numbers and converted.
float GetReal(const Settings& s, const SettingDef& def) {
    if (auto p = std::get_if<float Settings::*>(&def.field)) return s.**p;
    return static_cast<float>(GetNumber(s, def));
}

QString GetText(const Settings& s, const SettingDef& def) {
    if (auto p = std::get_if<QString Settings::*>(&def.field)) return s.**p;
    return QString();
}

// Keeps only the bits the field holds: 200 stored in a byte field reads back through GetNumber as
// -56, and 4294967297 stored in a 32-bit field reads back as 1. Text fields are left alone.
void SetNumber(Settings& s, const SettingDef& def, int64_t value) {
    if (auto p = std::get_if<int8_t Settings::*>(&def.field))
        s.** p = static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF));
    else if (auto p = std::get_if<int32_t Settings::*>(&def.field))
        s.** p = static_cast<int32_t>(static_cast<uint32_t>(value & 0xFFFFFFFF));
    else if (auto p = std::get_if<float Settings::*>(&def.field))
        s.** p = static_cast<float>(value);
}

// Fields of other types are left alone, as SetText does for fields that are not text.
void SetReal(Settings& s, const SettingDef& def, float value) {
    if (auto p = std::get_if<float Settings::*>(&def.field)) s.** p = value;
}

void SetText(Settings& s, const SettingDef& def, const QString& value) {
    if (auto p = std::get_if<QString Settings::*>(&def.field)) s.** p = value;
}

// Returns whether the field changed. A NaN real is replaced by the default; since NaN never equals
// anything, it is always written back. A gamma of 12.0 becomes 9.99, and a JPG quality of 0
// becomes 1.
bool ClampToRange(Settings& s, const SettingDef& def) {
    if (!def.ranged) return false;
    if (def.type == FieldType::Real) {
        const float value = GetReal(s, def);
        const float low = float(def.minimum), high = float(def.maximum);
        const float kept = std::isnan(value) ? def.defaultReal : std::clamp(value, low, high);
        if (kept == value) return false;
        SetReal(s, def, kept);
        return true;
    }
    const int32_t value = GetNumber(s, def);
    const int32_t kept = std::clamp(value, int32_t(def.minimum), int32_t(def.maximum));
    if (kept == value) return false;
    SetNumber(s, def, kept);
    return true;
}

bool IsInRange(const Settings& s, const SettingDef& def) {
    if (!def.ranged) return true;
    if (def.type == FieldType::Real) {
        // Compared in the field's own precision, so the bounds themselves pass.
        const float value = GetReal(s, def);
        return value >= float(def.minimum) && value <= float(def.maximum);
    }
    const int32_t value = GetNumber(s, def);
    return value >= int32_t(def.minimum) && value <= int32_t(def.maximum);
}

// Without an echo label, the key plus ": " is used, for example "JPG Quality: ".
QString EchoLabel(const SettingDef& def) {
    return def.echo ? QString::fromLatin1(def.echo)
                    : QString::fromLatin1(def.key) + QStringLiteral(": ");
}

QString EchoValue(const Settings& s, const SettingDef& def, const QString& ext) {
    switch (def.type) {
    case FieldType::Text:
        return GetText(s, def);
    case FieldType::Real:
        // Uses two decimals: a gamma of 1 shows as "1.00".
        return QString::number(GetReal(s, def), 'f', 2);
    default:
        if (def.vocabulary != VocabularyKind::None) {
            // An extension from the caller wins; without one, the entry's own format extension is
            // passed to the word lookup.
            const QString extension =
                ext.isEmpty() && def.formatExt ? QString::fromLatin1(def.formatExt) : ext;
            return CodeToWord(def.vocabulary, GetNumber(s, def), extension);
        }
        // Numbers without a vocabulary, flags included, show as plain decimals.
        return QString::number(GetNumber(s, def));
    }
}

} // namespace tarvix
