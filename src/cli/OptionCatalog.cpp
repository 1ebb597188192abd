/*
 * Builds one list of every command-line option, the parser's fixed entries followed by one entry
 * for each setting that has an option name, and turns that list into the manual's option list and
 * the bash, zsh and fish completion scripts. Settings tied to a format the program neither reads
 * nor writes are left out. kValueForms maps each OptionValue kind to how it is listed and how each
 * shell completes it, and FormsOf and Filled pick and fill those forms, so a new kind needs a row
 * there. Each public function rebuilds the catalog on every call.
 */
#include "cli/OptionCatalog.h"

#include "core/AppInfo.h"
#include "settings/SettingsTable.h"
#include "settings/Vocabulary.h"

namespace tarvix {

QList<OptionEntry> OptionCatalog() {
    // Empty output extensions are skipped, so the words of --conversion name only real formats;
    // the first one left becomes its default.
    QStringList formats;
    for (const QString& ext : OutputExtensions())
        if (!ext.isEmpty()) formats << ext;
    using V = OptionValue;
    // Fields follow OptionEntry's order: long name, short name, value kind, words, description,
    // range, default, spaced. Only --info and --thumbnail set spaced, and the thumbnail size limit
    // "1..1024" goes in its range field.
    QList<OptionEntry> all = {
        {"--input",
         "-i",
         V::Texture,
         {},
         "Textures and folders to convert; - reads one from stdin"},
        {"--output",
         "-o",
         V::Folder,
         {},
         "Folder to write into; - writes the one JPEG to stdout",
         "",
         "the input's folder"},
        {"--conversion", "-c", V::Words, formats, "Output format", "", formats.value(0)},
        {"--file-list", "", V::File, {}, "File of paths to convert, one a line; - reads stdin"},
        {"--base",
         "",
         V::Folder,
         {},
         "Folder below which a list's paths keep their folders",
         "",
         "the folder the list's absolute paths share"},
        {"--profile", "", V::File, {}, "File of further options (group [CLI])"},
        {"--report", "", V::File, {}, "Where a JSON line per input goes; - is stdout"},
        {"--wait", "", V::None, {}, "Wait for a running instance instead of ending with status 3"},
        {"--debug", "-d", V::None, {}, "Print every setting that shapes the conversion"},
        {"--quiet", "-q", V::None, {}, "Print errors only"},
        {"--pause", "-p", V::None, {}, "Wait for a key at the end"},
        {"--help", "-h", V::None, {}, "Print the help"},
        {"--version", "-v", V::None, {}, "Print the version"},
        {"--info",
         "",
         V::Texture,
         {},
         "Describe textures and folders (FILE...) and whether they convert with the options "
         "beside them; convert nothing",
         "",
         "",
         true},
        {"--thumbnail",
         "",
         V::None,
         {},
         "SIZE INPUT OUTPUT: a PNG thumbnail for file managers",
         "1..1024",
         "",
         true},
    };
    // Settings with no option name cannot be typed on the command line and get no entry.
    for (const SettingDef& def : SettingsTable()) {
        if (!def.option) continue;
        // Options of formats the program does not offer are read, and do
        // nothing: they are offered nowhere.
        if (def.formatExt) {
            // A setting belongs to the input side when its group is "Input" and to the output side
            // otherwise; for example, an Input setting whose formatExt is "dds" is kept only if
            // InputExtensions contains "dds".
            const bool input = QLatin1String(def.group) == QLatin1String("Input");
            if (!(input ? InputExtensions() : OutputExtensions())
                     .contains(QLatin1String(def.formatExt)))
                continue;
        }
        // The table's option name is lowered for display, the setting's key serves as the
        // description, and no table option gets a short name.
        OptionEntry entry{QString::fromLatin1(def.option).toLower(),
                          QString(),
                          V::None,
                          {},
                          QString::fromLatin1(def.key)};
        // Value options get a value kind and, mostly, a default; switches get only a suffix on
        // their description.
        if (def.optionKind == OptionKind::Value) {
            if (def.vocabulary != VocabularyKind::None) {
                entry.value = V::Words;
                for (const QString& word : Words(def.vocabulary))
                    entry.words << word.toLower();
                // The default is the vocabulary word for the setting's default code, lowered to
                // match the listed words.
                entry.defaultValue = CodeToWord(def.vocabulary, def.defaultNumber).toLower();
            } else if (def.option == QLatin1String("--WM-IMAGE")) {
                entry.value = V::Picture;
            } else if (def.type == FieldType::Text) {
                entry.value = V::Text;
                // Only a fixed, non-empty default is shown; otherwise the default field stays
                // empty and the list omits "default".
                if (def.defaultKind == DefaultKind::Fixed && *def.defaultText)
                    entry.defaultValue = QString::fromUtf8(def.defaultText);
            } else {
                entry.value = V::Number;
                // A range is listed only for ranged settings; unranged numbers still show a
                // default.
                if (def.ranged)
                    entry.range = QString::number(def.minimum) + QStringLiteral("..") +
                                  QString::number(def.maximum);
                // The checks run in order: a processor-count default or a time-of-run default is
                // described in words, and only then is the number printed, as a real or an integer
                // according to the field type.
                entry.defaultValue =
                    def.defaultKind == DefaultKind::Processors ? QStringLiteral("one per processor")
                    : def.defaultKind == DefaultKind::Now ? QStringLiteral("the time of the run")
                    : def.type == FieldType::Real         ? QString::number(double(def.defaultReal))
                                                          : QString::number(def.defaultNumber);
            }
        } else {
            // A ClearFlag switch turns something off and every other switch kind turns it on, so a
            // description "X" becomes "X: off" or "X: on".
            entry.description += def.optionKind == OptionKind::ClearFlag ? QStringLiteral(": off")
                                                                         : QStringLiteral(": on");
        }
        all << entry;
    }
    return all;
}

namespace {

// How each kind of option value is written in the option list and completed by
// each shell; "%1" stands for the option's words.
struct ValueForms {
    // FormsOf looks a row up by this kind.
    OptionValue value;
    const char* listed;   // after the option's name in the option list
    const char* bashKind; // the kind the bash script completes; "" none
    const char* zsh;      // the _arguments action
    const char* fish;     // the complete flags
};

// The None row comes first because FormsOf falls back to it. In the fish flags, -f completes no
// files, -x requires an argument without file completion, -r -F requires one and completes files,
// and -a lists candidate arguments.
constexpr ValueForms kValueForms[] = {
    {OptionValue::None, "", "", "", " -f"},
    {OptionValue::Number, "=NUM", "", ":number: ", " -x"},
    {OptionValue::Text, "=TEXT", "", ":text: ", " -x"},
    {OptionValue::Words, "=%1", "words", ":value:(%1)", " -x -a '%1'"},
    {OptionValue::Texture, "=FILE.dds|FOLDER", "texture", ":texture:_files -g \"*.(#i)dds(-.)\"",
     " -x -a '(__tarvix_textures)'"},
    {OptionValue::Folder, "=FOLDER", "folder", ":folder:_files -/",
     " -x -a '(__fish_complete_directories)'"},
    {OptionValue::File, "=FILE", "file", ":file:_files", " -r -F"},
    {OptionValue::Picture, "=PICTURE", "picture",
     ":picture:_files -g \"*.(#i)(png|jpg|jpeg|bmp)(-.)\"", " -r -F"},
};

// This is a linear search; a kind with no row gets the None row, which lists no value and
// completes nothing.
const ValueForms& FormsOf(OptionValue value) {
    for (const ValueForms& forms : kValueForms)
        if (forms.value == value) return forms;
    return kValueForms[0];
}

// A form with the option's words put in.
QString Filled(const char* form, const OptionEntry& o, QChar separator) {
    // Only forms containing "%1" get the words: the listed form "=%1" with the words first and
    // cross and the separator '|' becomes "=first|cross".
    const QString text = QString::fromLatin1(form);
    return text.contains(QLatin1String("%1")) ? text.arg(o.words.join(separator)) : text;
}

// Builds a bash completion function whose case arms are filled in from the catalog: one arm per
// word option with its choices, and one shared arm for each file-like kind.
QString Bash(const QList<OptionEntry>& options) {
    QStringList names, words, textures, folders, files, pictures;
    for (const OptionEntry& o : options) {
        // Options that take a value after "=" are offered with the "=" included, so the script's
        // nospace check keeps the cursor right after it; switches and spaced options are offered
        // bare.
        names << (o.value == OptionValue::None || o.spaced ? o.longName
                                                           : o.longName + QLatin1Char('='));
        if (!o.shortName.isEmpty()) names << o.shortName;
        QStringList forms{o.longName};
        if (!o.shortName.isEmpty()) forms << o.shortName;
        const QLatin1String kind(FormsOf(o.value).bashKind);
        for (const QString& form : forms) {
            // Each name of a word option, long or short, gets its own case arm setting choices,
            // for example "        --dds-alpha) choices=\"...\" ;;"; other kinds only collect the
            // name for their kind's shared arm.
            if (kind == QLatin1String("words"))
                words
                    << QStringLiteral("        %1) choices=\"%2\" ;;").arg(form, o.words.join(' '));
            else if (kind == QLatin1String("texture"))
                textures << form;
            else if (kind == QLatin1String("folder"))
                folders << form;
            else if (kind == QLatin1String("file"))
                files << form;
            else if (kind == QLatin1String("picture"))
                pictures << form;
        }
    }
    // The @...@ markers are placeholders replaced below. Inside the script, the three branches
    // undo bash's splitting of "--x=value" into separate words, so option and value are known in
    // each typing position.
    QString script =
        QStringLiteral(R"(# bash completion for tarvix, made from its option table when it was built
_tarvix_textures() {
    local f
    while IFS= read -r f; do
        if [[ -d $f ]]; then COMPREPLY+=("$f/")
        elif [[ ${f,,} == *.dds ]]; then COMPREPLY+=("$f"); fi
    done < <(compgen -f -- "$1")
}
_tarvix_pictures() {
    local f
    while IFS= read -r f; do
        if [[ -d $f ]]; then COMPREPLY+=("$2$f/")
        elif [[ ${f,,} == *.png || ${f,,} == *.jpg || ${f,,} == *.jpeg || ${f,,} == *.bmp ]]; then
            COMPREPLY+=("$2$f"); fi
    done < <(compgen -f -- "$1")
}
_tarvix() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local option="" value="" prefix=""
    COMPREPLY=()
    # "=" usually ends a word for the shell: "--x=" arrives as "--x" "=" "".
    if [[ $cur == "=" ]]; then option=$prev
    elif [[ $prev == "=" && $COMP_CWORD -ge 2 ]]; then option=${COMP_WORDS[COMP_CWORD-2]}; value=$cur
    elif [[ $cur == --*=* ]]; then option=${cur%%=*}; value=${cur#*=}; prefix="$option="
    else option=$prev; value=$cur; fi
    local choices="" kind=""
    case $option in
@WORDS@
        @TEXTURES@) kind=texture ;;
        @FOLDERS@) kind=folder ;;
        @FILES@) kind=file ;;
        @PICTURES@) kind=picture ;;
    esac
    if [[ $cur != -* || -n $prefix || $cur == "=" || $prev == "=" ]]; then
        if [[ -n $choices ]]; then
            COMPREPLY=($(compgen -P "$prefix" -W "$choices" -- "$value")); return
        elif [[ $kind == texture ]]; then _tarvix_textures "$value"; compopt -o nospace 2>/dev/null; return
        elif [[ $kind == folder ]]; then COMPREPLY=($(compgen -d -- "$value")); return
        elif [[ $kind == file ]]; then COMPREPLY=($(compgen -f -- "$value")); return
        elif [[ $kind == picture ]]; then _tarvix_pictures "$value" "$prefix"; compopt -o nospace 2>/dev/null; return
        fi
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "@NAMES@" -- "$cur"))
        [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
    fi
}
complete -F _tarvix tarvix
)");
    // An empty kind list is replaced by "--no-such-option", so every case arm keeps a pattern, one
    // that matches no real option, instead of an empty one.
    auto alternatives = [](const QStringList& list) {
        return list.isEmpty() ? QStringLiteral("--no-such-option") : list.join(QLatin1Char('|'));
    };
    // The word arms are already indented and go one per line in place of @WORDS@.
    script.replace(QLatin1String("@WORDS@"), words.join(QLatin1Char('\n')));
    script.replace(QLatin1String("@TEXTURES@"), alternatives(textures));
    script.replace(QLatin1String("@FOLDERS@"), alternatives(folders));
    script.replace(QLatin1String("@FILES@"), alternatives(files));
    script.replace(QLatin1String("@PICTURES@"), alternatives(pictures));
    // Every name goes into a single space-separated compgen word list.
    script.replace(QLatin1String("@NAMES@"), names.join(QLatin1Char(' ')));
    return script;
}

// Builds one _arguments spec per option name. The -s flag lets single-letter options be stacked.
QString Zsh(const QList<OptionEntry>& options) {
    QStringList specs;
    for (const OptionEntry& o : options) {
        const QString action = Filled(FormsOf(o.value).zsh, o, QLatin1Char(' '));
        // "=-" tells zsh that the value follows "=" in the same word, matching the parser's
        // "--name=value" form; switches and spaced options take no such marker.
        const QString equals =
            o.value == OptionValue::None || o.spaced ? QString() : QStringLiteral("=-");
        specs << QStringLiteral("  '%1%2%3'").arg(o.longName, equals, action);
        // Short options get the action without "=", since the parser reads their value from the
        // next parameter.
        if (!o.shortName.isEmpty()) specs << QStringLiteral("  '%1%2'").arg(o.shortName, action);
    }
    return QStringLiteral("#compdef tarvix\n# zsh completion for tarvix, made from its option "
                          "table when it was built\n_arguments -s \\\n") +
           specs.join(QStringLiteral(" \\\n")) + QLatin1Char('\n');
}

// Starts with a helper that strips a leading "--name=" from the current token, then lists folders
// with a trailing slash and files ending in .dds, matched without regard to case.
QString Fish(const QList<OptionEntry>& options) {
    QStringList lines{
        QStringLiteral(
            "# fish completion for tarvix, made from its option table when it was built"),
        QStringLiteral("function __tarvix_textures\n"
                       "    set -l token (string replace -r -- '^--[^=]*=' '' (commandline -ct))\n"
                       "    for f in $token*\n"
                       "        if test -d $f\n"
                       "            echo $f/\n"
                       "        else if string match -qi '*.dds' -- $f\n"
                       "            echo $f\n"
                       "        end\n"
                       "    end\n"
                       "end")};
    for (const OptionEntry& o : options) {
        // fish wants names without their dashes: "--output" becomes "-l output" and "-o" becomes
        // "-s o".
        QString line = QStringLiteral("complete -c tarvix -l %1").arg(o.longName.mid(2));
        if (!o.shortName.isEmpty()) line += QStringLiteral(" -s %1").arg(o.shortName.mid(1));
        line += Filled(FormsOf(o.value).fish, o, QLatin1Char(' '));
        lines << line;
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

// Rebuilds the catalog and writes one line per option: the names and value form on the left, then
// the description, range and default joined by "; ".
QString OptionListText() {
    QString text;
    for (const OptionEntry& option : OptionCatalog()) {
        const QString name = option.shortName.isEmpty()
                                 ? option.longName
                                 : option.shortName + QStringLiteral(", ") + option.longName;
        QString listed = Filled(FormsOf(option.value).listed, option, '|');
        // For spaced options the leading "=" becomes a space: --info's "=FILE.dds|FOLDER" is shown
        // as " FILE.dds|FOLDER".
        if (option.spaced && !listed.isEmpty()) listed[0] = QLatin1Char(' ');
        QStringList about{option.description};
        if (!option.range.isEmpty()) about << option.range;
        if (!option.defaultValue.isEmpty())
            about << QStringLiteral("default ") + option.defaultValue;
        const QString left = QStringLiteral("  ") + name + listed;
        // leftJustified pads to 40 columns but does not truncate, so a longer left part is
        // followed by only the single space.
        text += left.leftJustified(40) + QLatin1Char(' ') + about.join(QStringLiteral("; ")) +
                QLatin1Char('\n');
    }
    return text;
}

// The shell name must match exactly in lower case; any other name gives an empty script.
QString CompletionScript(const QString& shell) {
    const QList<OptionEntry> options = OptionCatalog();
    if (shell == QLatin1String("bash")) return Bash(options);
    if (shell == QLatin1String("zsh")) return Zsh(options);
    if (shell == QLatin1String("fish")) return Fish(options);
    return QString();
}

} // namespace tarvix
