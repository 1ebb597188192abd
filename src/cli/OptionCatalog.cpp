#include "cli/OptionCatalog.h"

#include "core/AppInfo.h"
#include "settings/SettingsTable.h"
#include "settings/Vocabulary.h"

namespace tarvix {

QList<OptionEntry> OptionCatalog() {
    QStringList formats;
    for (const QString& ext : OutputExtensions())
        if (!ext.isEmpty()) formats << ext;
    QList<OptionEntry> all = {
        {"--input", "-i", OptionValue::Texture, {}},
        {"--output", "-o", OptionValue::Folder, {}},
        {"--conversion", "-c", OptionValue::Words, formats},
        {"--file-list", "", OptionValue::File, {}},
        {"--profile", "", OptionValue::File, {}},
        {"--debug", "-d", OptionValue::None, {}},
        {"--quiet", "-q", OptionValue::None, {}},
        {"--pause", "-p", OptionValue::None, {}},
        {"--help", "-h", OptionValue::None, {}},
        {"--version", "-v", OptionValue::None, {}},
        {"--info", "", OptionValue::None, {}},
        {"--thumbnail", "", OptionValue::None, {}},
    };
    for (const SettingDef& def : SettingsTable()) {
        if (!def.option) continue;
        OptionEntry entry{
            QString::fromLatin1(def.option).toLower(), QString(), OptionValue::None, {}};
        if (def.optionKind == OptionKind::Value) {
            if (def.vocabulary != VocabularyKind::None) {
                entry.value = OptionValue::Words;
                for (const QString& word : Words(def.vocabulary))
                    entry.words << word.toLower();
            } else {
                entry.value = def.type == FieldType::Text ? OptionValue::Text : OptionValue::Number;
            }
        }
        all << entry;
    }
    return all;
}

namespace {

// How each kind of option value is written in the option list and completed by
// each shell; "%1" stands for the option's words.
struct ValueForms {
    OptionValue value;
    const char* listed;   // after the option's name in the option list
    const char* bashKind; // the kind the bash script completes; "" none
    const char* zsh;      // the _arguments action
    const char* fish;     // the complete flags
};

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
};

const ValueForms& FormsOf(OptionValue value) {
    for (const ValueForms& forms : kValueForms)
        if (forms.value == value) return forms;
    return kValueForms[0];
}

// A form with the option's words put in.
QString Filled(const char* form, const OptionEntry& o, QChar separator) {
    const QString text = QString::fromLatin1(form);
    return text.contains(QLatin1String("%1")) ? text.arg(o.words.join(separator)) : text;
}

QString Bash(const QList<OptionEntry>& options) {
    QStringList names, words, textures, folders, files;
    for (const OptionEntry& o : options) {
        names << (o.value == OptionValue::None ? o.longName : o.longName + QLatin1Char('='));
        if (!o.shortName.isEmpty()) names << o.shortName;
        QStringList forms{o.longName};
        if (!o.shortName.isEmpty()) forms << o.shortName;
        const QLatin1String kind(FormsOf(o.value).bashKind);
        for (const QString& form : forms) {
            if (kind == QLatin1String("words"))
                words
                    << QStringLiteral("        %1) choices=\"%2\" ;;").arg(form, o.words.join(' '));
            else if (kind == QLatin1String("texture"))
                textures << form;
            else if (kind == QLatin1String("folder"))
                folders << form;
            else if (kind == QLatin1String("file"))
                files << form;
        }
    }
    QString script =
        QStringLiteral(R"(# bash completion for tarvix, made from its option table when it was built
_tarvix_textures() {
    local f
    while IFS= read -r f; do
        if [[ -d $f ]]; then COMPREPLY+=("$f/")
        elif [[ ${f,,} == *.dds ]]; then COMPREPLY+=("$f"); fi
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
    esac
    if [[ $cur != -* || -n $prefix || $cur == "=" || $prev == "=" ]]; then
        if [[ -n $choices ]]; then
            COMPREPLY=($(compgen -P "$prefix" -W "$choices" -- "$value")); return
        elif [[ $kind == texture ]]; then _tarvix_textures "$value"; compopt -o nospace 2>/dev/null; return
        elif [[ $kind == folder ]]; then COMPREPLY=($(compgen -d -- "$value")); return
        elif [[ $kind == file ]]; then COMPREPLY=($(compgen -f -- "$value")); return
        fi
    fi
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "@NAMES@" -- "$cur"))
        [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
    fi
}
complete -F _tarvix tarvix
)");
    auto alternatives = [](const QStringList& list) {
        return list.isEmpty() ? QStringLiteral("--no-such-option") : list.join(QLatin1Char('|'));
    };
    script.replace(QLatin1String("@WORDS@"), words.join(QLatin1Char('\n')));
    script.replace(QLatin1String("@TEXTURES@"), alternatives(textures));
    script.replace(QLatin1String("@FOLDERS@"), alternatives(folders));
    script.replace(QLatin1String("@FILES@"), alternatives(files));
    script.replace(QLatin1String("@NAMES@"), names.join(QLatin1Char(' ')));
    return script;
}

QString Zsh(const QList<OptionEntry>& options) {
    QStringList specs;
    for (const OptionEntry& o : options) {
        const QString action = Filled(FormsOf(o.value).zsh, o, QLatin1Char(' '));
        const QString equals = o.value == OptionValue::None ? QString() : QStringLiteral("=-");
        specs << QStringLiteral("  '%1%2%3'").arg(o.longName, equals, action);
        if (!o.shortName.isEmpty()) specs << QStringLiteral("  '%1%2'").arg(o.shortName, action);
    }
    return QStringLiteral("#compdef tarvix\n# zsh completion for tarvix, made from its option "
                          "table when it was built\n_arguments -s \\\n") +
           specs.join(QStringLiteral(" \\\n")) + QLatin1Char('\n');
}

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
        QString line = QStringLiteral("complete -c tarvix -l %1").arg(o.longName.mid(2));
        if (!o.shortName.isEmpty()) line += QStringLiteral(" -s %1").arg(o.shortName.mid(1));
        line += Filled(FormsOf(o.value).fish, o, QLatin1Char(' '));
        lines << line;
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

QString OptionListText() {
    QString text;
    for (const OptionEntry& option : OptionCatalog()) {
        const QString name = option.shortName.isEmpty()
                                 ? option.longName
                                 : option.shortName + QStringLiteral(", ") + option.longName;
        text += QStringLiteral("  ") + name + Filled(FormsOf(option.value).listed, option, '|') +
                QLatin1Char('\n');
    }
    return text;
}

QString CompletionScript(const QString& shell) {
    const QList<OptionEntry> options = OptionCatalog();
    if (shell == QLatin1String("bash")) return Bash(options);
    if (shell == QLatin1String("zsh")) return Zsh(options);
    if (shell == QLatin1String("fish")) return Fish(options);
    return QString();
}

} // namespace tarvix
