/*
 * Prints the help text and the version line to the console. The help is a fixed array of line
 * templates, some with a setting's range, a vocabulary's word list or a stored default appended
 * from the settings table, so the help matches what the run checks. Each line then goes through
 * FormatText together with the executable name and the first offered input extension, the two
 * values the usage examples' %s1% and %s2% markers stand for.
 */
#include "cli/Help.h"

#include "core/AppInfo.h"
#include "core/StringTable.h"
#include "platform/Console.h"
#include "settings/SettingsTable.h"
#include "settings/Vocabulary.h"

namespace tarvix {
namespace {

// "-100..100": the range the run checks the setting against.
QString Range(const char* group, const char* key) {
    // SettingOf finds the definition by group and key. Its minimum and maximum are joined with
    // "..", so a minimum of -100 and a maximum of 100 give "-100..100".
    const SettingDef& def = SettingOf(group, key);
    return QString::number(def.minimum) + QStringLiteral("..") + QString::number(def.maximum);
}

// "(first | cross | strip)": the words the option takes, as users type them.
QString WordList(VocabularyKind kind) {
    // The vocabulary's words are joined with " | ", lowered as a whole and wrapped in parentheses,
    // so the words First, Cross give "(first | cross)".
    return QLatin1Char('(') + Words(kind).join(QStringLiteral(" | ")).toLower() + QLatin1Char(')');
}

} // namespace

// Each array element is printed as its own line; the single-space elements give the blank lines
// between sections.
void PrintHelp(const QString& exeName) {
    // The ranges, words and defaults come from the settings table: the help
    // says what the run checks.
    const QString lines[] = {
        QStringLiteral(" "),
        QStringLiteral("Usage: %s1% -i <filename> [options]"),
        QStringLiteral(" "),
        QStringLiteral("  %s1% -i example.%s2%"),
        QStringLiteral("  %s1% -i /tmp/example.%s2%"),
        QStringLiteral("  %s1% -i /tmp/example.%s2% -o /tmp/converted"),
        QStringLiteral("  %s1% -i /tmp/example.%s2% -o /tmp/converted --jpg-quality=95"),
        QStringLiteral("  %s1% -i /tmp/textures -o /tmp/converted --jobs=4"),
        QStringLiteral(" "),
        QStringLiteral("Options:"),
        QStringLiteral(" "),
        QStringLiteral("  -h, -?, --help            Display this help and exit"),
        QStringLiteral(
            "  -i FILE, --input=FILE     Set input file (or folder: every texture below it)"),
        QStringLiteral("                            (several files or folders; - reads stdin)"),
        QStringLiteral("  --file-list=FILE          Convert the files listed in FILE, one a line "
                       "(- reads stdin)"),
        QStringLiteral("  --base=DIR                Keep the listed files' folders below DIR"),
        QStringLiteral("  -o PATH, --output=PATH    Set output folder"),
        QStringLiteral("                            (- writes the one JPEG to stdout)"),
        QStringLiteral("  -c STR, --conversion=STR  Set output extension, STR = (jpg | bmp | ...)"),
        QStringLiteral(" "),
        QStringLiteral("Advanced options:"),
        QStringLiteral(" "),
        QStringLiteral("  --dds-mip=NUM             Convert mip level NUM (0 = the largest)"),
        QStringLiteral("  --dds-layer=NUM           Convert array item (or volume slice) NUM"),
        QStringLiteral("  --dds-cube=STR            Lay out a cube map, STR = ") +
            WordList(VocabularyKind::DdsCube),
        QStringLiteral("  --dds-normal-map=STR      Rebuild normal maps, STR = ") +
            WordList(VocabularyKind::DdsNormalMap),
        QStringLiteral("  --dds-alpha=STR           Transparency, STR = ") +
            WordList(VocabularyKind::DdsAlpha),
        QStringLiteral("  --dds-background=RRGGBB   Color under transparent pixels (default %1)")
            .arg(QLatin1String(SettingOf("Input", "DDS Background").defaultText)),
        QStringLiteral("  --dds-surfaces=STR        One picture or every one, STR = ") +
            WordList(VocabularyKind::DdsSurfaces),
        QStringLiteral("                            (names gain _ITEM, _FACE, _mipLEVEL)"),
        QStringLiteral("  --dds-hdr=STR             HDR tone mapping, STR = ") +
            WordList(VocabularyKind::DdsHdr),
        QStringLiteral("  --dds-exposure=NUM        Exposure in stops, NUM = ") +
            Range("Input", "DDS Exposure"),
        QStringLiteral("  --dds-channel=STR         One channel as grey, STR = ") +
            WordList(VocabularyKind::DdsChannel),
        QStringLiteral("  --width=NUM               Set output image width"),
        QStringLiteral("  --height=NUM              Set output image height"),
        QStringLiteral("  --filename-mask=STR       Define output filename format"),
        QStringLiteral("  --flip-horizontal         Flip output image horizontally"),
        QStringLiteral("  --flip-vertical           Flip output image vertically"),
        QStringLiteral("  --brightness=NUM          Set output image brightness, NUM = ") +
            Range("Adjustment", "Image Brightness"),
        QStringLiteral("  --contrast=NUM            Set output image contrast, NUM = ") +
            Range("Adjustment", "Image Contrast"),
        QStringLiteral("  --gamma=NUM               Set output image gamma, NUM = ") +
            Range("Adjustment", "Image Gamma"),
        QStringLiteral("  --invert                  Invert output image"),
        QStringLiteral("  --greyscale               Greyscale output image"),
        QStringLiteral(
            "  --no-subfolders           Put a folder's files into the output folder itself"),
        QStringLiteral(
            "  --jobs=NUM                Convert NUM files of a folder at once, NUM = ") +
            Range("Run", "Jobs"),
        QStringLiteral("                            (default: one per processor)"),
        QStringLiteral("  --existing=STR            An output that exists already, STR = ") +
            WordList(VocabularyKind::ExistingOutput),
        QStringLiteral(
            "  --report=FILE             Write a JSON line per input to FILE (- is stdout)"),
        QStringLiteral("  --wait                    Wait for a running instance instead of ending"),
        QStringLiteral("  --profile=FILE            Set configuration file with required settings"),
        QStringLiteral("    ...                     Refer documentation for all available options"),
        QStringLiteral(" "),
        QStringLiteral("Other options:"),
        QStringLiteral(" "),
        QStringLiteral("  -q, --quiet               Don't print status messages to stdout"),
        QStringLiteral("  -d, --debug               Print debug information to stdout"),
        QStringLiteral("  -p, --pause               Pause at exit"),
        QStringLiteral("  -v, --version             Display version information and exit"),
        QStringLiteral(
            "  --info FILE...            Describe textures and whether they convert with"),
        QStringLiteral("                            the options beside them; convert nothing"),
    };
    // value(0) yields an empty string rather than failing when no input extension is offered, so
    // the usage examples then get no extension text.
    const QString example = InputExtensions().value(0);
    for (const QString& line : lines)
        PrintLine(FormatText(line, exeName, example));
}

void PrintVersion() {
    // VersionText supplies the whole text, printed as a single line.
    PrintLine(VersionText());
}

} // namespace tarvix
