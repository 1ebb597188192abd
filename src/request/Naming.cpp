/*
 * Builds output file names and watermark text by replacing "%...%" placeholders with values from
 * NameFacts. OutputFileName lowercases the mask and substitutes, in the fixed kPlaceholders order,
 * each placeholder that occurs. When the mask names no surface placeholder, it then inserts the
 * surface suffix. WatermarkText does the same on the text without lowercasing it.
 * SubstitutePlaceholder maps a placeholder to its table index and PlaceholderValue maps that index
 * to a value, so the array order and the switch cases must stay in step.
 */
#include "request/Naming.h"

#include "platform/Paths.h"
#include "settings/Vocabulary.h"

#include <array>
#include <ctime>

namespace tarvix {
namespace {

// In the fixed order of replacement.
constexpr std::array<const char*, 21> kPlaceholders = {
    "%filename%", "%filename[u]%", "%filename[l]%", "%filename[t]%", "%ext%", "%ext[u]%",
    "%ext[t]%",   "%yyyy%",        "%mm%",          "%dd%",          "%hh%",  "%ii%",
    "%ss%",       "%bpp%",         "%width%",       "%height%",      "%rnd%", "%n%",
    "%mip%",      "%layer%",       "%face%"};

// The placeholders that tell the surfaces of one texture apart.
constexpr std::array<const char*, 3> kSurfacePlaceholders = {"%mip%", "%layer%", "%face%"};

// First character up, the rest down: "sKY" gives "Sky"; empty stays empty.
QString TitleCase(const QString& text) {
    if (text.isEmpty()) return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

// Padded to five digits on the left: 42 gives "00042".
QString ZeroFilled(int32_t number) {
    QString digits = QString::number(number).rightJustified(5, QLatin1Char('0'));
    return digits.left(5); // a six-digit number loses its last digit
}

// Each date or time placeholder reads the clock on its own.
std::tm LocalNow() {
    // localtime_r applies the local time zone and fills a tm the caller owns, so concurrent
    // callers share no buffer.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

QString TwoDigits(int value) {
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

// index is a position in kPlaceholders, so case 14 is "%width%"; name is the input's file name
// without its last extension, so "sky.box.dds" gives "sky.box".
QString PlaceholderValue(int index, const NameFacts& facts) {
    const QString name = StripExtension(FileNameOf(facts.input));
    const QString& ext = facts.extension;
    switch (index) {
    case 0:
        return name;
    case 1:
        return name.toUpper();
    case 2:
        return name.toLower();
    case 3:
        return TitleCase(name);
    case 4:
        return ext;
    case 5:
        return ext.toUpper();
    case 6:
        return TitleCase(ext);
    case 7:
        // tm_year counts from 1900 and tm_mon from 0, hence the +1900 here and the +1 below.
        return QString::number(LocalNow().tm_year + 1900).rightJustified(4, QLatin1Char('0'));
    case 8:
        return TwoDigits(LocalNow().tm_mon + 1);
    case 9:
        return TwoDigits(LocalNow().tm_mday);
    case 10:
        return TwoDigits(LocalNow().tm_hour);
    case 11:
        return TwoDigits(LocalNow().tm_min);
    case 12:
        return TwoDigits(LocalNow().tm_sec);
    case 13:
        return QString::number(facts.bpp);
    case 14:
        return QString::number(facts.width);
    case 15:
        return QString::number(facts.height);
    case 16:
        return ZeroFilled(facts.random);
    case 17:
        return ZeroFilled(facts.counter);
    case 18:
        return QString::number(facts.surface.mip);
    case 19:
        return QString::number(facts.surface.layer);
    case 20:
        return facts.surface.face;
    // An index outside the table gives an empty value.
    default:
        return QString();
    }
}

// The match ignores case, so "%WIDTH%" finds index 14; anything not in the table gives -1.
int PlaceholderIndex(const QString& placeholder) {
    for (size_t i = 0; i < kPlaceholders.size(); ++i)
        if (placeholder.compare(QLatin1String(kPlaceholders[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace

QString StripExtension(const QString& name) {
    // Only the last dot counts: a name without one is returned whole, and ".hidden" becomes empty.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString SubstitutePlaceholder(const QString& text, const QString& placeholder,
                              const NameFacts& facts) {
    const int index = PlaceholderIndex(placeholder);
    // An unknown placeholder leaves the text untouched rather than blanking it.
    if (index < 0) return text;
    QString result = text;
    return result.replace(placeholder, PlaceholderValue(index, facts), Qt::CaseInsensitive);
}

QString OutputFileName(const NameFacts& facts, const Settings& settings) {
    // Lowercasing the whole mask lets the case-sensitive contains() checks below find
    // "%FILENAME%"; it lowercases the literal parts of the mask as well.
    QString name = settings.filenameMask.toLower();
    if (name.isEmpty()) name = QStringLiteral("%filename%.%ext%");
    bool surfaceNamed = false;
    for (const char* placeholder : kSurfacePlaceholders)
        surfaceNamed = surfaceNamed || name.contains(QLatin1String(placeholder));
    for (const char* placeholder : kPlaceholders) {
        const QString p = QString::fromLatin1(placeholder);
        // Only placeholders present are substituted, so the clock is read only when the mask holds
        // a date or time placeholder.
        if (name.contains(p)) name = SubstitutePlaceholder(name, p, facts);
    }
    if (!surfaceNamed && !facts.surface.suffix.isEmpty()) {
        // Before the extension of the name's last part ("sky.jpg" ->
        // "sky_px_mip0.jpg"), or at its end when it has none.
        const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // dot > slash + 1 requires the dot inside the last part and not at its start:
        // "out/sky.jpg" gets the suffix before ".jpg", while "out.d/sky" and ".hidden" get it at
        // the end.
        name.insert(dot > slash + 1 ? dot : name.size(), facts.surface.suffix);
    }
    return name;
}

QString UnsafeOutputName(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("the file name mask gives an empty name");
    if (HasControlCharacter(name))
        return QStringLiteral("the file name mask gives a name with a control character");
    if (name.startsWith(QLatin1Char('/')))
        return QStringLiteral("the file name mask gives an absolute path: ") + name;
    // Only a whole ".." component is refused; "a..b" and "..x" pass.
    for (QStringView part : QStringView(name).split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return QStringLiteral("the file name mask leads out of the output folder: ") + name;
    return QString();
}

QString OutputFolderOf(const QString& outputFolder, const QString& subfolder,
                       const Settings& settings) {
    // subfolder is appended as it is, so it should be empty or end with "/".
    return settings.keepSubfolders ? outputFolder + subfolder : outputFolder;
}

bool UsesRunNumbers(const Settings& settings) {
    auto numbered = [](const QString& text) {
        return text.contains(QLatin1String("%n%"), Qt::CaseInsensitive) ||
               text.contains(QLatin1String("%rnd%"), Qt::CaseInsensitive);
    };
    // The watermark text counts only when a text watermark is on; both checks ignore case, as
    // substitution does.
    return numbered(settings.filenameMask) ||
           (settings.doWatermark == kWatermarkText && numbered(settings.text));
}

bool NameNeedsPicture(const Settings& settings) {
    // These three are known only once the picture is decoded; the check ignores case, like
    // substitution.
    for (const char* placeholder : {"%bpp%", "%width%", "%height%"})
        if (settings.filenameMask.contains(QLatin1String(placeholder), Qt::CaseInsensitive))
            return true;
    return false;
}

bool NamesFace(const Settings& settings) {
    return settings.filenameMask.contains(QLatin1String("%face%"), Qt::CaseInsensitive) ||
           (settings.doWatermark == kWatermarkText &&
            settings.text.contains(QLatin1String("%face%"), Qt::CaseInsensitive));
}

QString WatermarkText(const NameFacts& facts, const Settings& settings) {
    QString text = settings.text;
    // Fewer than two "%" signs cannot hold a placeholder, so the text is returned without further
    // work.
    if (text.count(QLatin1Char('%')) < 2) return text;
    // The lowercase copy is used only to find placeholders; replacement runs on text, so the
    // user's letter case survives elsewhere.
    const QString lower = text.toLower();
    for (const char* placeholder : kPlaceholders) {
        const QString p = QString::fromLatin1(placeholder);
        if (lower.contains(p)) text = SubstitutePlaceholder(text, p, facts);
    }
    return text;
}

} // namespace tarvix
