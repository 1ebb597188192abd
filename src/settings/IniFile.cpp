/*
 * Reads and writes the settings file's INI text. IniReader turns raw bytes into one decoded
 * string, then indexes it once into a list of section names and a list of key/value offsets into
 * that string. Value, Entries and ForEach find a section by case-insensitive name and scan those
 * offsets. IniWriter builds a whole file's bytes in memory, group by group, and
 * WriteFileAtomically puts them on disk in one step. Text without a byte-order mark is decoded as
 * UTF-8 where a line is valid UTF-8, and as ISO 8859-1 where it is not.
 */
#include "settings/IniFile.h"

#include "platform/Paths.h"
#include "settings/ValueParse.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

namespace tarvix {

// Strict UTF-8 is tried first. If any sequence is invalid, the whole span is read as ISO 8859-1
// instead, which never fails. Empty input gives an empty string and counts as UTF-8.
QString DecodeUnmarkedText(QByteArrayView bytes, bool* wasUtf8) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // wasUtf8 may be null when the caller only wants the text.
    if (wasUtf8) *wasUtf8 = !utf8.hasError();
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(bytes.data(), bytes.size());
}

// Cuts the bytes at the first NUL, if there is one, before decoding: "ab\0cd" yields "ab".
QString DecodeUnmarkedTextToNul(const QByteArray& bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    return DecodeUnmarkedText(QByteArrayView(bytes).first(nul < 0 ? bytes.size() : nul));
}

std::optional<IniReader> IniReader::Open(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    // A FIFO or a device at the path would otherwise hold the program forever;
    // a file past the limit (or one that grows past it meanwhile) is not read.
    QByteArray bytes;
    if (!ReadRegularFile(path, kMaxSettingsFileBytes, &bytes, nullptr)) return std::nullopt;
    return FromBytes(bytes);
}

// With the mark, all of the rest is read as UTF-8; without it, each line is decoded on its own.
IniReader IniReader::FromBytes(const QByteArray& bytes) {
    static const QByteArray bom("\xEF\xBB\xBF");
    IniReader reader;
    if (bytes.startsWith(bom)) {
        reader.text_ = QString::fromUtf8(bytes.mid(3));
    } else {
        // Line by line: one line in another encoding does not turn the whole
        // file into ISO 8859-1 (and the next save would double-encode the rest).
        reader.text_.reserve(bytes.size());
        qsizetype start = 0;
        // "<=" lets a last line with no newline be read. Bytes ending in '\n' give one final empty
        // slice with no newline added after it, so the text keeps exactly the line breaks of the
        // bytes.
        while (start <= bytes.size()) {
            qsizetype end = bytes.indexOf('\n', start);
            if (end < 0) end = bytes.size();
            reader.text_ += DecodeUnmarkedText(QByteArrayView(bytes).sliced(start, end - start));
            if (end < bytes.size()) reader.text_ += QLatin1Char('\n');
            start = end + 1;
        }
    }
    const QStringView text(reader.text_);
    // Lowercased names of sections already met, so a repeated section is recognised whatever its
    // case.
    QSet<QString> seen;
    int section = -1;
    // False inside a repeated section, which makes its keys be skipped: only the first section of
    // a name supplies values.
    bool firstOfName = false;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0) end = text.size();
        qsizetype b = start, e = end;
        start = end + 1;
        // A CRLF line loses its CR, then its leading blanks; blank lines and ';' comment lines are
        // then skipped.
        if (e > b && text[e - 1] == QLatin1Char('\r')) --e;
        while (b < e && (text[b] == QLatin1Char(' ') || text[b] == QLatin1Char('\t')))
            ++b;
        if (b == e || text[b] == QLatin1Char(';')) continue;
        const QStringView line = text.sliced(b, e - b);
        if (line.front() == QLatin1Char('[')) {
            // A header without ']' takes the rest of the line as its name. The name is not
            // trimmed, so "[ A ]" is " A ".
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            const QString name =
                (close < 0 ? line.sliced(1) : line.sliced(1, close - 1)).toString();
            firstOfName = !seen.contains(name.toLower());
            if (firstOfName) {
                seen.insert(name.toLower());
                reader.sections_.append(name);
                section = int(reader.sections_.size()) - 1;
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=', keys before the first section and keys of a repeated section are all
        // dropped.
        if (eq < 0 || section < 0 || !firstOfName) continue;
        qsizetype keyLength = eq;
        while (keyLength > 0 && (line[keyLength - 1] == QLatin1Char(' ') ||
                                 line[keyLength - 1] == QLatin1Char('\t')))
            --keyLength;
        if (keyLength == 0) continue; // no key: nothing can look it up
        qsizetype value = eq + 1;
        while (value < line.size() &&
               (line[value] == QLatin1Char(' ') || line[value] == QLatin1Char('\t')))
            ++value;
        // Stores offsets into text_, not copies. For "  Width = 510": b is 2, the key is 5 long
        // after trimming, and the value starts at b + 8 and is 3 long. Trailing blanks of a value
        // are kept.
        reader.lines_.append(Line{section, b, b + value, int(keyLength), int(line.size() - value)});
    }
    return reader;
}

// Linear and case-insensitive; section names are unique by now, so at most one matches.
int IniReader::FindSection(QStringView group) const {
    for (int i = 0; i < sections_.size(); ++i)
        if (sections_[i].compare(group, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// A key that appears twice in a section gives its first value.
std::optional<QString> IniReader::Value(QStringView group, QStringView key) const {
    const int section = FindSection(group);
    if (section < 0) return std::nullopt;
    for (const Line& line : lines_)
        if (line.section == section && Key(line).compare(key, Qt::CaseInsensitive) == 0)
            return ValueOf(line).toString();
    return std::nullopt;
}

// Entries come in file order, duplicates included.
QList<std::pair<QString, QString>> IniReader::Entries(QStringView group) const {
    QList<std::pair<QString, QString>> entries;
    const int section = FindSection(group);
    if (section < 0) return entries;
    for (const Line& line : lines_)
        if (line.section == section)
            entries.append({Key(line).toString(), ValueOf(line).toString()});
    return entries;
}

// The views point into text_ and are valid only during the call.
void IniReader::ForEach(QStringView group,
                        const std::function<void(QStringView, QStringView)>& visit) const {
    const int section = FindSection(group);
    if (section < 0) return;
    for (const Line& line : lines_)
        if (line.section == section) visit(Key(line), ValueOf(line));
}

// Every written file starts with the UTF-8 mark, so the reader later takes the whole file as
// UTF-8.
IniWriter::IniWriter() {
    bytes_ = QByteArray("\xEF\xBB\xBF\r\n");
}

void IniWriter::BeginGroup(const QString& name) {
    bytes_ += '[';
    bytes_ += name.toUtf8();
    bytes_ += "]\r\n";
}

// The reader trims the blanks around '=', so "key = value" reads back as key and value.
void IniWriter::Add(const QString& key, const QString& value) {
    bytes_ += key.toUtf8();
    bytes_ += " = ";
    bytes_ += value.toUtf8();
    bytes_ += "\r\n";
}

void IniWriter::EndGroup() {
    // Writes a comment line, which the reader skips.
    bytes_ += "; \r\n";
}

// QSaveFile writes to a temporary file, and only commit replaces the target, so a failed open,
// write or commit leaves the old file as it was.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace tarvix
