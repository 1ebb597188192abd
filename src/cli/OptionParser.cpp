/*
 * Reads the command-line parameters into the settings and the run state. ParameterList holds the
 * decoded parameters together with a same-index flag for those whose bytes were not valid UTF-8.
 * OptionName gives an upper-case option name without its value, and OptionValue gives what follows
 * "=" for long options or the whole parameter otherwise. ParseOptions walks the list once from
 * left to right, handling input, output and conversion first, then the options defined in the
 * settings table, then the path options and the plain switches. Bad values only add warnings,
 * while a missing value, a non-UTF-8 path or an unreadable profile stops parsing with error set.
 */
#include "cli/OptionParser.h"

#include "cli/OptionCatalog.h"
#include "core/AppInfo.h"
#include "platform/Paths.h"
#include "settings/Config.h"
#include "settings/IniFile.h"
#include "settings/SettingsTable.h"
#include "settings/ValueParse.h"
#include "settings/Vocabulary.h"

#include <QFileInfo>
#include <optional>

namespace tarvix {

ParameterList::ParameterList(QStringList parameters, QList<bool> notUtf8)
    : parameters_(std::move(parameters)), notUtf8_(std::move(notUtf8)) {}

// argv[0] is skipped, and notUtf8 gets one entry per parameter, so both lists share indexes.
ParameterList ParameterList::FromArgv(int argc, char** argv) {
    QStringList list;
    QList<bool> notUtf8;
    for (int i = 1; i < argc; ++i) {
        bool utf8 = true;
        list << DecodeUnmarkedText(QByteArrayView(argv[i]), &utf8);
        notUtf8 << !utf8;
    }
    return ParameterList(std::move(list), std::move(notUtf8));
}

const QString& ParameterList::At(qsizetype k) const {
    static const QString empty;
    // Any index outside the list, including k + 1 at the end, yields a shared empty string, so
    // callers can look ahead without a bounds check.
    return k >= 0 && k < parameters_.size() ? parameters_[k] : empty;
}

QString ParameterList::OptionName(qsizetype k) const {
    // The parameter is trimmed, upper-cased and stripped of quotes: "--Jpg-Quality=95" gives
    // "--JPG-QUALITY", "-i" gives "-I", and "file.dds" gives an empty name, meaning no option.
    const QString name = TrimSpaces(At(k)).toString().toUpper().remove(QLatin1Char('"'));
    if (name.startsWith(QLatin1String("--"))) {
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        return eq < 0 ? name : name.left(eq);
    }
    if (name.startsWith(QLatin1Char('-'))) return name;
    return QString();
}

QString ParameterList::OptionValue(qsizetype k, bool path) const {
    QString value = TrimSpaces(At(k)).toString();
    // Quotes are removed only from values that are not paths; a path keeps every character.
    if (!path) value.remove(QLatin1Char('"'));
    // Only long options are split, at the first "=": "--output=/tmp/a=b" gives "/tmp/a=b". A short
    // option or a bare word comes back whole, so callers move k to the value's parameter first.
    if (value.startsWith(QLatin1String("--"))) {
        const qsizetype eq = value.indexOf(QLatin1Char('='));
        if (eq >= 0) return value.mid(eq + 1);
    }
    return value;
}

namespace {

const QString kIncorrectCount = QStringLiteral("Incorrect number of parameters");

// What to type instead, for an option given without its value: most tools take
// "--name value", this one "--name=value".
QString NeedsValue(const ParameterList& params, qsizetype k, const QString& typed) {
    // Short form: "-i needs a value after it: -i VALUE". Long form: a following word that is not
    // an option becomes the example, so "--output /tmp" gives "--output needs its value after
    // \"=\": --output=/tmp".
    const QString name = typed.section(QLatin1Char('='), 0, 0);
    if (!name.startsWith(QLatin1String("--")))
        return name + QStringLiteral(" needs a value after it: ") + name + QStringLiteral(" VALUE");
    const QString next =
        k + 1 < params.Count() ? TrimSpaces(params.At(k + 1)).toString() : QString();
    const QString example =
        next.isEmpty() || next.startsWith(QLatin1Char('-')) ? QStringLiteral("VALUE") : next;
    return name + QStringLiteral(" needs its value after \"=\": ") + name + QLatin1Char('=') +
           example;
}

// A path whose bytes are not UTF-8 names no file this program can name back:
// read as another encoding it would be another file.
QString NotUtf8Error(const QString& shown) {
    return QStringLiteral("Path not valid UTF-8: ") + shown;
}

bool Is(const QString& name, const char* a, const char* b = nullptr) {
    // The second name is optional and is compared only when given.
    return name == QLatin1String(a) || (b && name == QLatin1String(b));
}

// Switches that count only as the first parameter.
const char* const kFirstOnly[] = {"-H", "-?", "--HELP", "-V", "--VERSION", "-U", "-T"};

// Names are compared exactly, so the caller passes the upper-cased name.
bool IsOneOf(const QString& name, const auto& list) {
    for (const char* n : list)
        if (name == QLatin1String(n)) return true;
    return false;
}

// The option as the user typed it, without a value.
// "JPEG", "DDS": the offered formats as users call them.
QString FormatNames(const QStringList& extensions) {
    // "jpg" is shown as JPEG and every other extension in upper case: {"jpg", "dds"} gives "JPEG,
    // DDS".
    QStringList names;
    for (const QString& ext : extensions)
        names << (ext == QLatin1String("jpg") ? QStringLiteral("JPEG") : ext.toUpper());
    return names.join(QStringLiteral(", "));
}

// Keeps the user's spelling and cuts the value only from long options: "--Jpg-Quality=95" gives
// "--Jpg-Quality", while "-o" stays as typed.
QString Typed(const ParameterList& params, qsizetype k) {
    const QString typed = TrimSpaces(params.At(k)).toString();
    const qsizetype eq =
        typed.startsWith(QLatin1String("--")) ? typed.indexOf(QLatin1Char('=')) : -1;
    return eq < 0 ? typed : typed.left(eq);
}

QString UnknownOptionWarning(const ParameterList& params, qsizetype k, const QString& name) {
    const QString typed = TrimSpaces(params.At(k)).toString();
    // The first-position switches are known but were placed elsewhere, so they get their own
    // message instead of a suggestion.
    if (IsOneOf(name, kFirstOnly))
        return QStringLiteral("Warning: option ") + typed +
               QStringLiteral(" ignored (it counts only as the first parameter)");
    // Every option a user may mean: the table's, the parser's own, the
    // first-position switches and the special modes.
    QStringList known;
    // The candidates are upper-cased like name; a suggestion is shown in lower case, and an empty
    // one is not shown at all.
    for (const OptionEntry& option : OptionCatalog()) {
        known << option.longName.toUpper();
        if (!option.shortName.isEmpty()) known << option.shortName.toUpper();
    }
    for (const char* n : kFirstOnly)
        known << QString::fromLatin1(n);
    const QString nearest = NearestName(name, known);
    return QStringLiteral("Warning: unknown option ") + typed + QStringLiteral(" ignored") +
           (nearest.isEmpty()
                ? QString()
                : QStringLiteral(" (did you mean ") + nearest.toLower() + QStringLiteral("?)"));
}

// The path after "--name=": none, with the error in result, when it is not
// UTF-8 or missing.
std::optional<QString> PathValue(const ParameterList& params, qsizetype k, ParseResult& result) {
    // The UTF-8 check comes before the missing-value check, so a non-UTF-8 path reports its
    // encoding even if it looks empty.
    const QString value = params.OptionValue(k, true);
    if (params.NotUtf8(k)) {
        result.error = NotUtf8Error(value);
        return std::nullopt;
    }
    // "--report" given with no "=" comes back from OptionValue as "--report" itself, and the "--"
    // prefix marks it as having no value.
    if (value.isEmpty() || value.startsWith(QLatin1String("--"))) {
        result.error = kIncorrectCount;
        result.detail = NeedsValue(params, k, Typed(params, k));
        return std::nullopt;
    }
    return value;
}

} // namespace

// Returns at the first hard error; otherwise it returns the collected warnings with quiet and
// pause set, and error left empty.
ParseResult ParseOptions(const ParameterList& params, Settings& settings, RunState& state) {
    ParseResult result;
    for (qsizetype k = 0; k < params.Count(); ++k) {
        const QString name = params.OptionName(k);
        // A word that does not start with "-" is warned about and skipped, unless -i's look-ahead
        // has already taken it as an input.
        if (name.isEmpty()) {
            if (!TrimSpaces(params.At(k)).isEmpty())
                result.warnings << QStringLiteral("Warning: parameter ") + params.At(k) +
                                       QStringLiteral(" ignored (it is no option; the files and "
                                                      "folders to convert follow -i)");
            continue;
        }

        if (Is(name, "-I", "--INPUT") || Is(name, "-O", "--OUTPUT") ||
            Is(name, "-C", "--CONVERSION")) {
            if (Is(name, "-I", "--INPUT")) state.cliInputGiven = 1;
            const qsizetype at = k;
            // For a short option the value is the next parameter, and moving k means the loop
            // skips that parameter next time.
            if (!name.startsWith(QLatin1String("--"))) ++k; // the value is the next parameter
            const bool isPath = !Is(name, "-C", "--CONVERSION");
            const QString value = params.OptionValue(k, isPath);
            if (isPath && params.NotUtf8(k)) {
                result.error = NotUtf8Error(value);
                return result;
            }
            // "-" alone is standard input, or standard output.
            const bool stream = isPath && value == QLatin1String("-");
            // A value starting with "-" is treated as the next option rather than a value, so "-o
            // -q" reports a missing value. A lone "-" is accepted only for paths, so "-c -" is
            // still an error. A short option at the end reads an empty value and fails here.
            if (value.isEmpty() || (value.startsWith(QLatin1Char('-')) && !stream)) {
                result.error = kIncorrectCount;
                // The message names the option's own parameter, at, not the value parameter k now
                // points to.
                result.detail = NeedsValue(params, at, TrimSpaces(params.At(at)).toString());
                return result;
            }
            if (Is(name, "-I", "--INPUT")) {
                // The files and folders named after the value, as a shell
                // expands "textures/*.dds", are inputs of the same run.
                state.cliInputs = QStringList{value};
                // Following words are taken as more inputs while they are not options, exist
                // relative to the current folder and are valid UTF-8; the first word that fails
                // stops the run of inputs and gets the "ignored" warning on the next pass. The
                // count check is needed because a word past the end also yields an empty option
                // name.
                while (!stream && params.OptionName(k + 1).isEmpty() && k + 1 < params.Count() &&
                       !params.NotUtf8(k + 1) &&
                       FileExists(FromCurrentFolder(params.OptionValue(k + 1, true))))
                    state.cliInputs << params.OptionValue(++k, true);
            } else if (Is(name, "-O", "--OUTPUT")) {
                state.outputFolder = value;
            } else {
                state.conversionType = value;
            }
            continue;
        }

        if (const SettingDef* def = FindOption(name, false)) {
            // Options of formats the product does not offer are kept, as stored
            // settings may rely on, but do nothing: the user is told so.
            if (def->formatExt) {
                const bool input = QLatin1String(def->group) == QLatin1String("Input");
                const QStringList& offered = input ? InputExtensions() : OutputExtensions();
                // The option is only warned about here; it is still applied below.
                if (!offered.contains(QLatin1String(def->formatExt)))
                    result.warnings
                        << QStringLiteral("Warning: %1 has no effect: this program %2 %3")
                               .arg(Typed(params, k),
                                    input ? QStringLiteral("reads") : QStringLiteral("writes"),
                                    FormatNames(offered));
            }
            QString value;
            if (def->optionKind == OptionKind::Value) {
                // Only --WM-IMAGE is a path among table options, so only it keeps quotes and is
                // checked for UTF-8.
                const bool isPath = name == QLatin1String("--WM-IMAGE");
                value = params.OptionValue(k, isPath);
                if (isPath && params.NotUtf8(k)) {
                    result.error = NotUtf8Error(value);
                    return result;
                }
                // Switches skip this check and keep an empty value.
                if (value.isEmpty() || value.startsWith(QLatin1String("--"))) {
                    result.error = kIncorrectCount;
                    result.detail = NeedsValue(params, k, Typed(params, k));
                    return result;
                }
            }
            // The text the user typed is kept for a ranged setting with a problem and dropped
            // after a later valid value, so an earlier bad text never outlives a good one.
            const QString problem = ValueProblem(*def, value);
            // A ranged value that did not convert: its range error names
            // what was typed, not the number it was read as.
            if (def->ranged && !problem.isEmpty())
                state.typedValues.insert(QLatin1String(def->key), TrimSpaces(value).toString());
            else if (def->ranged)
                state.typedValues.remove(QLatin1String(def->key));
            if (!problem.isEmpty())
                result.warnings << QStringLiteral("Warning: ") + Typed(params, k) +
                                       QStringLiteral(": ") + problem;
            else if (def->optionKind != OptionKind::Value &&
                     TrimSpaces(params.At(k)).contains(QLatin1Char('=')))
                result.warnings
                    << QStringLiteral("Warning: ") + Typed(params, k) +
                           QStringLiteral(" takes no value; \"") +
                           TrimSpaces(params.At(k)).toString().section(QLatin1Char('='), 1) +
                           QStringLiteral("\" ignored");
            // The option is applied even after a warning; ValueProblem only decides what the user
            // is told.
            ApplyOption(settings, *def, value);
            continue;
        }

        // All four options read a path through PathValue, which stops the parse on a missing or
        // non-UTF-8 value.
        if (Is(name, "--FILE-LIST", "--PROFILE") || Is(name, "--BASE", "--REPORT")) {
            const std::optional<QString> value = PathValue(params, k, result);
            if (!value) return result;
            if (name == QLatin1String("--FILE-LIST")) {
                state.cliFileList = *value;
                state.cliInputGiven = 1;
                continue;
            }
            if (name == QLatin1String("--BASE")) {
                state.cliBase = *value;
                continue;
            }
            if (name == QLatin1String("--REPORT")) {
                state.cliReport = *value;
                continue;
            }
            // Only --PROFILE reaches here. Its settings load at its place in the list, so options
            // after it are applied after the profile's settings.
            if (!LoadProfile(*value, settings, &result.warnings)) {
                result.error = QStringLiteral("Invalid profile file");
                // The first matching reason is reported: the path is missing, then not a regular
                // file, then unreadable.
                result.detail = !QFileInfo::exists(*value)
                                    ? *value + QStringLiteral(" does not exist")
                                : !QFileInfo(*value).isFile()
                                    ? *value + QStringLiteral(" is not a regular file")
                                    : *value + QStringLiteral(" cannot be read");
                return result;
            }
            continue;
        }

        // --WAIT is listed only so that it does not draw an unknown-option warning.
        if (Is(name, "-D", "--DEBUG"))
            state.runMode = RunMode::Debug;
        else if (Is(name, "--WAIT"))
            ; // taken before the lock (app/Startup.cpp)
        else if (Is(name, "-Q", "--QUIET"))
            result.quiet = true;
        else if (Is(name, "-P", "--PAUSE"))
            result.pause = true;
        else // ignored, as scripts may rely on, but named
            result.warnings << UnknownOptionWarning(params, k, name);
    }
    // Reaching here means no hard error occurred, so error is still empty.
    return result;
}

} // namespace tarvix
