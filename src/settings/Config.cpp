/*
 * Turns the settings into the bytes of an INI file and back, and applies single option values
 * taken from the command line or a profile. ConfigurationBytes walks the settings table in order,
 * writing each group's keys and, after a group's "Format" key, the per-format keys of each offered
 * extension. ApplyConfiguration starts from the defaults, then reads, clamps and warns key by key,
 * then upgrades values from older layouts. ValueProblem describes what ApplyOption will change in
 * a typed value, and ApplyProfile runs both for each key of the profile's "CLI" group.
 */
#include "settings/Config.h"

#include "core/AppInfo.h"
#include "platform/LocalTime.h"
#include "settings/IniFile.h"
#include "settings/ValueParse.h"
#include "settings/Vocabulary.h"

#include <QFile>
#include <sys/stat.h>

namespace tarvix {
namespace {

// Text is written as stored, reals through FormatReal, and every other type as a whole number.
QString FileValue(const Settings& s, const SettingDef& def) {
    switch (def.type) {
    case FieldType::Text:
        return GetText(s, def);
    case FieldType::Real:
        return FormatReal(GetReal(s, def));
    default:
        // The layout version written is always the one this program writes.
        if (QLatin1String(def.key) == QLatin1String("CFG")) return QStringLiteral("17");
        return QString::number(GetNumber(s, def));
    }
}

// The window geometry is kept only when the user asked for it; every other
// key outside the per-format blocks is always written.
bool IsWritten(const Settings& s, const SettingDef& def) {
    return QLatin1String(def.group) != QLatin1String("Window") || s.saveWindowPosition != 0;
}

// Formats the value after clamping, for the warning's "used" part.
QString EchoNumber(const Settings& s, const SettingDef& def) {
    return def.type == FieldType::Real ? QString::number(double(GetReal(s, def)))
                                       : QString::number(GetNumber(s, def));
}

} // namespace

QByteArray ConfigurationBytes(const Settings& settings) {
    IniWriter writer;
    const auto table = SettingsTable();
    // Groups are compared by content, so a new section begins only when the group name changes; a
    // group's rows must stand together in the table to come out as one section.
    const char* current = nullptr;
    for (size_t i = 0; i < table.size(); ++i) {
        const SettingDef& def = table[i];
        if (def.runOnly) continue;
        // The group is begun before the skips below, so a group whose rows are all skipped, such
        // as Window when saveWindowPosition is 0, is still begun and ended.
        if (!current || qstrcmp(current, def.group) != 0) {
            if (current) writer.EndGroup();
            current = def.group;
            writer.BeginGroup(QString::fromLatin1(current));
        }
        if (def.formatExt) continue; // written in the blocks of the offered formats below
        if (!IsWritten(settings, def)) continue;
        writer.Add(QString::fromLatin1(def.key), FileValue(settings, def));
        // After "Format", each offered format's block follows in list order.
        if (QLatin1String(def.key) == QLatin1String("Format")) {
            // The Input group follows the input extensions; every other group follows the output
            // extensions.
            const bool input = QLatin1String(def.group) == QLatin1String("Input");
            const QStringList& offered = input ? InputExtensions() : OutputExtensions();
            // For offered {png, jpg}, png's keys are written before jpg's; rows tagged with an
            // extension that is not offered are not written.
            for (const QString& ext : offered)
                for (const SettingDef& block : table)
                    if (block.formatExt && QLatin1String(block.group) == QLatin1String(def.group) &&
                        ext == QLatin1String(block.formatExt))
                        writer.Add(QString::fromLatin1(block.key), FileValue(settings, block));
        }
    }
    // An empty table begins no group, so there is none to end.
    if (current) writer.EndGroup();
    return writer.Bytes();
}

void LoadConfiguration(Settings& settings, const QString& path, QSize desktop,
                       QStringList* warnings) {
    std::optional<IniReader> file = IniReader::Open(path);
    struct stat st {};
    // A missing file quietly gives the defaults; the warning comes only when something exists at
    // the path, as lstat sees it without following links, yet cannot be opened as settings.
    if (!file && warnings && !path.isEmpty() &&
        ::lstat(QFile::encodeName(path).constData(), &st) == 0)
        *warnings << QStringLiteral("Warning: ") + path +
                         QStringLiteral(
                             " cannot be read as a settings file; the defaults are used");
    ApplyConfiguration(settings, file, desktop, warnings, path);
}

void ApplyConfiguration(Settings& settings, const std::optional<IniReader>& file, QSize desktop,
                        QStringList* warnings, const QString& path) {
    // The reset comes first, so any key absent from the file keeps its default.
    ResetSettings(settings, false, desktop);
    if (file) {
        for (const SettingDef& def : SettingsTable()) {
            if (def.runOnly) continue;
            const std::optional<QString> raw =
                file->Value(QString::fromLatin1(def.group), QString::fromLatin1(def.key));
            // A file without CFG counts as layout 0, older than every layout the upgrades below
            // check, and a missing X or Y becomes 100.
            if (!raw) {
                const QLatin1String key(def.key);
                if (key == QLatin1String("CFG")) SetNumber(settings, def, 0);
                if (key == QLatin1String("X") || key == QLatin1String("Y"))
                    SetNumber(settings, def, 100);
                continue;
            }
            switch (def.type) {
            case FieldType::Text:
                SetText(settings, def, TrimBlanks(*raw));
                break;
            case FieldType::Real:
                SetReal(settings, def, ParseReal(*raw));
                break;
            default:
                SetNumber(settings, def, ParseConfigInteger(*raw));
                break;
            }
            // The window would otherwise convert with values the command line
            // refuses (a quality of -1 ends up in the encoder's flag word).
            if (ClampToRange(settings, def) && warnings)
                *warnings << QStringLiteral("Warning: %1: %2 = %3 is outside %4 to %5; %6 used")
                                 .arg(path.isEmpty() ? QStringLiteral("config.ini") : path,
                                      QString::fromLatin1(def.key), TrimBlanks(*raw),
                                      QString::number(def.minimum), QString::number(def.maximum),
                                      EchoNumber(settings, def));
        }
    }
    // Layouts before 11 get ".%ext%" added when the mask lacks it, so "%name%" becomes
    // "%name%.%ext%".
    if (settings.cfg < 11 && !settings.filenameMask.contains(QLatin1String("%ext%")))
        settings.filenameMask += QLatin1String(".%ext%");
    // Layouts before 14 move a nonzero rawLoadAs up by two, so 1 becomes 3 while 0 stays 0.
    if (settings.cfg < 14 && settings.rawLoadAs != 0) settings.rawLoadAs += 2;
}

bool SaveConfiguration(const Settings& settings, const QString& path) {
    // An empty path writes nothing and reports failure.
    if (path.isEmpty()) return false;
    return WriteFileAtomically(path, ConfigurationBytes(settings));
}

void ApplyOption(Settings& settings, const SettingDef& def, const QString& value) {
    // Flags ignore the value. Vocabulary words are trimmed and mapped to codes, text is kept
    // untrimmed, and other values are parsed as reals or integers.
    switch (def.optionKind) {
    case OptionKind::None:
        return;
    case OptionKind::SetFlag:
        SetNumber(settings, def, 1);
        break;
    case OptionKind::ClearFlag:
        SetNumber(settings, def, 0);
        break;
    case OptionKind::Value:
        if (def.vocabulary != VocabularyKind::None)
            SetNumber(settings, def, WordToCode(def.vocabulary, TrimBlanks(value)));
        else if (def.type == FieldType::Text)
            SetText(settings, def, value);
        else if (def.type == FieldType::Real)
            SetReal(settings, def, ParseReal(value));
        else
            SetNumber(settings, def, ParseOptionInteger(value));
        break;
    }
    // The companion, looked up in the same group, gets its fixed value after the main setting;
    // when no companion is found, nothing more is set.
    if (def.companionKey)
        if (const SettingDef* companion =
                FindSetting(QString::fromLatin1(def.group), QString::fromLatin1(def.companionKey)))
            SetNumber(settings, *companion, def.companionValue);
}

QString ValueProblem(const SettingDef& def, const QString& value, const QString& extension) {
    // An empty result means the value is used as typed; otherwise the text quotes the value and
    // names the one used instead.
    if (def.optionKind != OptionKind::Value) return QString();
    const QString quoted = QLatin1Char('"') + value + QLatin1Char('"');
    if (def.vocabulary != VocabularyKind::None) {
        // Words match after trimming and upper-casing, so " png " matches PNG. A miss names the
        // word for code 0 for this extension, or "0" when there is none.
        const QString word = TrimBlanks(value).toUpper();
        const QStringList words = Words(def.vocabulary);
        if (words.contains(word)) return QString();
        QString fallback = CodeToWord(def.vocabulary, 0, extension);
        if (fallback.isEmpty()) fallback = QStringLiteral("0");
        return quoted + QStringLiteral(" is not one of ") + words.join(QStringLiteral(", ")) +
               QStringLiteral("; ") + fallback + QStringLiteral(" used");
    }
    if (def.type == FieldType::Text) return QString();
    if (def.type == FieldType::Real) {
        if (IsWholeReal(value)) return QString();
        return quoted + QStringLiteral(" is not a number; ") +
               QString::number(double(ParseReal(value))) + QStringLiteral(" used");
    }
    if (IsWholeOptionInteger(value)) {
        // The field takes the low 32 bits, as designed; a number that loses
        // some is named, since the value used is not the one typed.
        if (FitsOptionInteger(value)) return QString();
        return quoted + QStringLiteral(" does not fit in 32 bits; ") +
               QString::number(ParseOptionInteger(value)) + QStringLiteral(" used");
    }
    // For "abc", the text says it is not a whole number and names whatever ParseOptionInteger made
    // of it.
    return quoted + QStringLiteral(" is not a whole number; ") +
           QString::number(ParseOptionInteger(value)) + QStringLiteral(" used");
}

bool LoadProfile(const QString& path, Settings& settings, QStringList* warnings) {
    const std::optional<IniReader> file = IniReader::Open(path);
    if (!file) return false;
    ApplyProfile(*file, path, settings, warnings);
    return true;
}

void ApplyProfile(const IniReader& profile, const QString& path, Settings& settings,
                  QStringList* warnings) {
    // A profile of a million bad lines gets a few warnings and a count, not a
    // million lines on the terminal.
    constexpr int kMaxWarnings = 20;
    int problems = 0;
    // The text is passed as a lambda, so it is built only for the first twenty problems, while the
    // count keeps growing past them.
    auto warn = [&](const auto& text) {
        if (warnings && ++problems <= kMaxWarnings)
            *warnings << QStringLiteral("Warning: profile ") + path + QStringLiteral(": ") + text();
    };
    const QStringList known = OptionNames(true);
    profile.ForEach(u"CLI", [&](QStringView key, QStringView rawValue) {
        // Keys are upper-cased before lookup, so a profile's keys match in any case.
        const SettingDef* def = FindOption(key.toString().toUpper(), true);
        if (!def) {
            warn([&] {
                // The suggestion is worked out only when the warning will be shown.
                const QString nearest = NearestName(key.toString(), known);
                return QStringLiteral("unknown key ") + key.toString() +
                       QStringLiteral(" ignored") +
                       (nearest.isEmpty()
                            ? QString()
                            : QStringLiteral(" (did you mean ") + nearest + QStringLiteral("?)"));
            });
            return;
        }
        QString value = TrimBlanks(rawValue);
        // Every leading and trailing quote is stripped from the filename mask, so ""%name%""
        // becomes %name%.
        if (def->field == FieldRef(&Settings::filenameMask)) {
            while (value.startsWith(QLatin1Char('"')))
                value.remove(0, 1);
            while (value.endsWith(QLatin1Char('"')))
                value.chop(1);
        }
        const QString problem = ValueProblem(*def, value);
        if (!problem.isEmpty())
            warn([&] { return key.toString() + QStringLiteral(": ") + problem; });
        // The option is applied even after a problem, so the setting holds the fallback the
        // warning named.
        ApplyOption(settings, *def, value);
    });
    // With 25 problems there are twenty warnings plus "5 more lines ignored or changed".
    if (warnings && problems > kMaxWarnings)
        *warnings << QStringLiteral("Warning: profile ") + path +
                         QStringLiteral(": %1 more lines ignored or changed")
                             .arg(problems - kMaxWarnings);
}

} // namespace tarvix
