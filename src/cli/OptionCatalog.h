#pragma once
// Every option the command line takes, in one list: the parser's own and each
// setting's. The help's option list, the man page and the shell completions
// are all made from it.

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvix {

enum class OptionValue {
    None,    // a switch
    Number,  // "--x=NUM"
    Text,    // "--x=TEXT"
    Words,   // one of words
    Texture, // a DDS file or a folder of them
    Folder,
    File,
    Picture, // a PNG, JPEG or BMP picture
};

struct OptionEntry {
    QString longName;  // "--jpg-chroma", lower case
    QString shortName; // "-i" for the options that have one; its value is the next parameter
    OptionValue value = OptionValue::None;
    QStringList words;                // lower case, for OptionValue::Words
    QString description = QString();  // what it does, in a few words
    QString range = QString();        // "1..100" for a ranged number; empty otherwise
    QString defaultValue = QString(); // what a run takes without it; empty for none
    // The values follow as words of their own ("--info FILE..."), not "=".
    bool spaced = false;
};

QList<OptionEntry> OptionCatalog();

// The option list of the manual and the man page: one option a line, with
// what its value is, what it does, its range and default
// ("  --jpg-quality=NUM   JPG Quality; 1..100; default 95").
QString OptionListText();

// The completion script of a shell ("bash", "zsh" or "fish"); empty for another.
QString CompletionScript(const QString& shell);

} // namespace tarvix
