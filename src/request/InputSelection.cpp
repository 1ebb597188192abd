/*
 * Decides which paths count as input textures and collects them. BuildAcceptedExtensions turns the
 * format table into the extension list that AcceptedInputFile, SetInputFile and the folder walk
 * compare a lowercased extension against. ScanInputFolder walks a folder tree with a stack of
 * pending folders kept as native bytes. It decodes a name to UTF-8 only for an entry it keeps, and
 * reports unreadable folders and undecodable names as problems instead of stopping. AddInputFolder
 * merges one walk into a shared FolderScan, so several inputs gather their files and problems in
 * one place.
 */
#include "request/InputSelection.h"

#include "core/AppInfo.h"
#include "core/FormatRegistry.h"
#include "platform/Paths.h"

#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace tarvix {

// Keys come out grouped by offered family, in the order InputExtensions gives, and within a family
// in the table's key order; a key whose canonical extension is not offered is left out.
QStringList BuildAcceptedExtensions() {
    QStringList accepted;
    const auto& table = InputFormatTable();
    for (const QString& family : InputExtensions())
        for (auto it = table.constBegin(); it != table.constEnd(); ++it)
            if (it.value().canonical == family) accepted << it.key();
    return accepted;
}

// Scans from the end: "dir/a.b.dds" gives "dds", while "my file" and "a.b/c" meet the blank or
// slash first and give empty, so a folder's dot is never taken; a trailing dot gives an empty
// extension.
QString ExtensionOf(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path[i];
        if (c == QLatin1Char('.')) return path.mid(i + 1);
        if (c == QLatin1Char(' ') || c == QLatin1Char('/')) break;
    }
    return QString();
}

QString RelativeSubfolder(const QString& path, const QString& base) {
    if (path.isEmpty() || base.isEmpty()) return QString();
    QString folder = FolderOf(path);
    // Base may match anywhere in the folder, not only at its start, and remove() cuts out every
    // occurrence of it.
    if (!folder.contains(base)) return QString();
    return folder.remove(base);
}

bool AcceptedInputFile(const RunState& state, const QString& path) {
    // A size of 0 refuses an empty file; lowercasing the extension lets "A.DDS" match.
    return FileSize(path) != 0 && state.acceptedExtensions.contains(ExtensionOf(path).toLower());
}

bool SetInputFile(RunState& state, const QString& path,
                  const std::function<void(const QString&)>& windowHook) {
    if (!AcceptedInputFile(state, path)) return false;
    // Clearing first makes this a replacement: afterwards the list holds exactly this one path.
    state.inputList.clear();
    // The subfolder is relative to the first command-line input; with none, value(0) is empty and
    // RelativeSubfolder returns empty.
    state.inputList.insert(path, InputEntry{RelativeSubfolder(path, state.cliInputs.value(0))});
    // A command-line input means there is no window to update, so the hook is skipped even when
    // one is given.
    if (state.cliInputGiven) return true;
    if (windowHook) windowHook(path);
    return true;
}

FolderScan ScanInputFolder(const QString& folder, const QStringList& acceptedExtensions) {
    FolderScan scan;
    auto decode = [](const char* name, QString* out) {
        // A fresh stateless decoder for each name keeps one bad name's error state from carrying
        // over to the next.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        *out = utf8(QByteArrayView(name));
        return !utf8.hasError();
    };
    auto shown = [](const QByteArray& path) {
        // A name that is not UTF-8 is shown with its odd bytes as "?".
        return QString::fromUtf8(path).replace(QChar::ReplacementCharacter, QLatin1Char('?'));
    };
    // Pending folders as native bytes with their subfolder text; a stack, not a
    // recursion, so deep nesting costs memory for names only.
    struct Pending {
        QByteArray native;
        QString subfolder;
    };
    // The walk starts at the given folder with an empty subfolder; folder must end with "/"
    // because child paths are built by plain concatenation.
    std::vector<Pending> pending{{NativePath(folder), QString()}};
    while (!pending.empty()) {
        // Taking from the back makes the walk depth-first; the order does not change the result,
        // since files land in a sorted map.
        const Pending at = std::move(pending.back());
        pending.pop_back();
        DIR* dir = ::opendir(at.native.constData());
        if (!dir) {
            scan.problems << shown(at.native) + QStringLiteral(": the folder cannot be read (") +
                                 QString::fromLocal8Bit(std::strerror(errno)) +
                                 QStringLiteral("); skipped");
            continue;
        }
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
            const QByteArray native = at.native + name;
            // d_type classifies most entries without a system call; a filesystem that reports
            // DT_UNKNOWN, and every link, goes to lstat below.
            bool isFolder = entry->d_type == DT_DIR;
            bool isFile = entry->d_type == DT_REG;
            if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
                // A link counts as what it points to, but a link to a folder is
                // never walked into.
                struct stat st {};
                if (::lstat(native.constData(), &st) != 0) continue; // gone meanwhile
                // For a link, stat follows it, but isFolder stays false, so a link to a folder is
                // dropped at the next check and the walk never enters it.
                if (S_ISLNK(st.st_mode)) {
                    if (::stat(native.constData(), &st) != 0) continue; // dangling
                    isFile = S_ISREG(st.st_mode);
                } else {
                    isFolder = S_ISDIR(st.st_mode);
                    isFile = S_ISREG(st.st_mode);
                }
            }
            // Devices, sockets, FIFOs and links to folders end here without a problem entry.
            if (!isFolder && !isFile) continue;
            QString text;
            const bool utf8 = decode(name, &text);
            // The extension filter runs before the UTF-8 check, on the decoded text, so an
            // undecodable name is reported only when it is a folder or still carries an accepted
            // extension.
            if (isFile && !acceptedExtensions.contains(ExtensionOf(text).toLower())) continue;
            if (!utf8) {
                scan.problems << shown(native) +
                                     (isFolder ? QStringLiteral(": the folder name is not valid "
                                                                "UTF-8; skipped")
                                               : QStringLiteral(": the file name is not valid "
                                                                "UTF-8; skipped"));
                continue;
            }
            // Child folders carry native bytes plus "/" for the next opendir, and the subfolder
            // text grows ("a/", then "a/b/"); files are keyed by the original folder text plus
            // that subfolder.
            if (isFolder)
                pending.push_back({native + '/', at.subfolder + text + QLatin1Char('/')});
            else
                scan.files.insert(folder + at.subfolder + text, InputEntry{at.subfolder});
        }
        ::closedir(dir);
    }
    return scan;
}

void AddInputFolder(const QString& folder, const QStringList& acceptedExtensions,
                    FolderScan& into) {
    // WithSlash supplies the trailing "/" the walk's concatenation needs, so "tex" and "tex/" walk
    // the same.
    const FolderScan scan = ScanInputFolder(WithSlash(folder), acceptedExtensions);
    // Inserting a map replaces the value for a path already present, so a file reached from two
    // inputs appears once, with the later entry.
    into.files.insert(scan.files);
    into.problems << scan.problems;
}

} // namespace tarvix
