/*
 * Turns option, profile and config.ini text into the 32-bit integers and floats that settings
 * keep, and turns reals back into text. The parsers are lenient: they take the longest readable
 * prefix and give 0 where nothing reads. The IsWhole and Fits checks let a caller find text that
 * was cut short or lost bits. Integer reading goes through ReadDigits, which keeps the low 32
 * bits, and NearestName suggests a known name for a mistyped one.
 */
#include "settings/ValueParse.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tarvix {
namespace {

// Only space and tab count as blanks; newlines and other whitespace stay part of the text.
bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Returns -1 for a non-digit and also for a digit outside the base, so '2' in base 2 or 'A' in
// base 10 ends the reading.
int DigitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= u'0' && u <= u'9')
        v = u - u'0';
    else if (u >= u'a' && u <= u'f')
        v = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        v = u - u'A' + 10;
    return v < base ? v : -1;
}

// Accumulating in 32-bit unsigned arithmetic keeps exactly the low 32 bits of
// however large a number was typed.
int32_t ReadDigits(QStringView text, qsizetype i, int base, bool negative) {
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i], base);
        // The first non-digit ends the number, and text with no digits at all reads as 0.
        if (d < 0) break;
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
    }
    // Negating in unsigned arithmetic wraps, so "-$1" gives 0xFFFFFFFF, read back as -1, and
    // "4294967297" keeps only its low bits and gives 1.
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

} // namespace

// An empty or all-blank text gives an empty view.
QStringView TrimBlanksView(QStringView text) {
    qsizetype b = 0, e = text.size();
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    return text.sliced(b, e - b);
}

QString TrimBlanks(QStringView text) {
    return TrimBlanksView(text).toString();
}

// Unlike TrimBlanksView, this keeps tabs at either end.
QStringView TrimSpaces(QStringView text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == QLatin1Char(' '))
        ++b;
    while (e > b && text[e - 1] == QLatin1Char(' '))
        --e;
    return text.sliced(b, e - b);
}

// Blanks are skipped only before the sign, and the sign comes before the base mark, so "-$10"
// reads -16, "%101" reads 5, "12px" reads 12 and "- 5" reads 0.
int32_t ParseOptionInteger(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i < text.size() && text[i] == QLatin1Char('$'))
        return ReadDigits(text, i + 1, 16, negative);
    if (i < text.size() && text[i] == QLatin1Char('%')) return ReadDigits(text, i + 1, 2, negative);
    return ReadDigits(text, i, 10, negative);
}

// This grammar skips no blanks and has no base marks, so " 5" and "$10" both read 0.
int32_t ParseConfigInteger(QStringView text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    return ReadDigits(text, i, 10, negative);
}

float ParseReal(QStringView raw) {
    const QStringView text = TrimBlanksView(raw);
    // The special words are matched whole after trimming, and they are the same words FormatReal
    // writes.
    if (text.compare(QLatin1String("NaN"), Qt::CaseInsensitive) == 0)
        return std::numeric_limits<float>::quiet_NaN();
    if (text.compare(QLatin1String("+Infinity"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("Infinity"), Qt::CaseInsensitive) == 0)
        return std::numeric_limits<float>::infinity();
    if (text.compare(QLatin1String("-Infinity"), Qt::CaseInsensitive) == 0)
        return -std::numeric_limits<float>::infinity();

    // Take the longest prefix that reads as a decimal number; the C++ parser does
    // not depend on the process locale (a GUI run may have set one).
    std::string digits;
    qsizetype i = 0;
    auto at = [&](qsizetype k) { return k < text.size() ? text[k].unicode() : char16_t(0); };
    if (at(i) == u'+' || at(i) == u'-') digits += char(at(i++));
    bool mantissa = false;
    while (at(i) >= u'0' && at(i) <= u'9')
        digits += char(at(i++)), mantissa = true;
    if (at(i) == u'.') {
        digits += char(at(i++));
        while (at(i) >= u'0' && at(i) <= u'9')
            digits += char(at(i++)), mantissa = true;
    }
    // A text with no digit before or after the point, such as "." or "e5", reads 0.
    if (!mantissa) return 0.0f;
    bool positiveExponent = true;
    // The exponent is kept only when digits follow the e and its optional sign, so "2e" and "2e+"
    // both read as 2.
    if (at(i) == u'e' || at(i) == u'E') {
        qsizetype k = i + 1;
        std::string exponent = "e";
        if (at(k) == u'+' || at(k) == u'-') {
            positiveExponent = at(k) == u'+';
            exponent += char(at(k++));
        }
        if (at(k) >= u'0' && at(k) <= u'9') {
            while (at(k) >= u'0' && at(k) <= u'9')
                exponent += char(at(k++));
            digits += exponent;
        }
    }
    const char* begin = digits.data();
    if (*begin == '+') ++begin; // from_chars takes no leading plus
    double value = 0.0;
    auto [end, ec] = std::from_chars(begin, digits.data() + digits.size(), value);
    (void)end;
    // from_chars reports out of range for both overflow and underflow, and the exponent's sign
    // tells them apart: "1e400" becomes infinity and "-1e-400" becomes negative zero.
    if (ec == std::errc::result_out_of_range) {
        const bool negative = digits.front() == '-';
        value = positiveExponent ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative) value = -value;
    } else if (ec != std::errc()) {
        return 0.0f;
    }
    // A value that fits a double but not a float, such as 1e39, becomes infinity of the same sign
    // instead of going through the cast.
    if (std::fabs(value) > std::numeric_limits<float>::max())
        return value > 0 ? std::numeric_limits<float>::infinity()
                         : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Follows the same grammar as ParseOptionInteger but counts in 64 bits and stops as soon as the
// value passes the limit; text with no digits fits.
bool FitsOptionInteger(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    int base = 10;
    if (i < text.size() && (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('%'))) {
        base = text[i++] == QLatin1Char('$') ? 16 : 2;
    }
    // Hexadecimal and binary numbers are bit patterns: any 32 of them fit.
    const uint64_t limit = base != 10 ? 0xFFFFFFFFull : negative ? 0x80000000ull : 0x7FFFFFFFull;
    // With these limits, "-2147483648" fits but "2147483648" does not, and "$FFFFFFFF" fits but
    // "$100000000" does not.
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i], base);
        if (d < 0) break;
        value = value * uint64_t(base) + uint64_t(d);
        if (value > limit) return false;
    }
    return true;
}

// The whole text must match, so "12px" and "- 5" fail here although the parser reads 12 and 0 from
// them.
bool IsWholeOptionInteger(QStringView text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[ \t]*[+-]?(\$[0-9A-Fa-f]+|%[01]+|[0-9]+)[ \t]*$)"));
    return pattern.match(text.toString()).hasMatch();
}

// After trimming, this accepts "5.", ".5" and "1e3" but not "." or "1e", which ParseReal still
// reads leniently.
bool IsWholeReal(QStringView raw) {
    const QStringView text = TrimBlanksView(raw);
    for (const char* word : {"NaN", "+Infinity", "Infinity", "-Infinity"})
        if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return true;
    static const QRegularExpression pattern(
        QStringLiteral(R"(^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$)"));
    return pattern.match(text.toString()).hasMatch();
}

// Ties go to the earliest candidate, because only a strictly smaller distance replaces the best so
// far.
QString NearestName(const QString& word, const QStringList& candidates) {
    const QString a = word.toUpper();
    QString best;
    qsizetype bestDistance = std::numeric_limits<qsizetype>::max();
    for (const QString& candidate : candidates) {
        const QString b = candidate.toUpper();
        // Edit distance with swapped neighbours counting as one slip.
        const qsizetype n = b.size() + 1;
        std::vector<qsizetype> d(size_t((a.size() + 1) * n));
        auto at = [&](qsizetype i, qsizetype j) -> qsizetype& { return d[size_t(i * n + j)]; };
        for (qsizetype i = 0; i <= a.size(); ++i)
            at(i, 0) = i;
        for (qsizetype j = 0; j <= b.size(); ++j)
            at(0, j) = j;
        for (qsizetype i = 1; i <= a.size(); ++i)
            for (qsizetype j = 1; j <= b.size(); ++j) {
                const qsizetype cost = a[i - 1] == b[j - 1] ? 0 : 1;
                at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
                // This step makes "QUALTIY" against "QUALITY" cost 1 instead of the 2 that two
                // substitutions would cost.
                if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                    at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
            }
        if (at(a.size(), b.size()) < bestDistance) {
            bestDistance = at(a.size(), b.size());
            best = candidate;
        }
    }
    // A slip of a key or two in a name of some length; short names are too
    // alike to guess between.
    const qsizetype allowed = std::min<qsizetype>(3, a.size() / 4);
    // An exact match (distance 0) gives empty, and so does any word under four characters, whose
    // allowance is 0. A seven-letter word may miss by 1, and a twelve-letter word by 3.
    return bestDistance > 0 && bestDistance <= allowed ? best : QString();
}

// Fixed notation with six decimals, so 0.5 is stored as "0.500000"; the special words are the ones
// ParseReal reads back.
QString FormatReal(float value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("+Infinity") : QStringLiteral("-Infinity");
    return QString::number(static_cast<double>(value), 'f', 6);
}

} // namespace tarvix
