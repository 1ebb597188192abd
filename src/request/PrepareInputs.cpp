// How the run preparation gathers what a command line names: files and
// folders in the order given, a list's paths keeping their folders, standard
// input.

#include "request/Preparer.h"

#include "core/AppInfo.h"
#include "platform/Paths.h"

#include <QDir>

namespace tarvix::prepare {

void Preparer::Take(const QString& path, const InputEntry& entry) {
    if (!found_.files.contains(path)) order_ << path;
    found_.files.insert(path, entry);
}

void Preparer::TakeFolder(const QString& folder, const QString& prefix) {
    const FolderScan scan = ScanInputFolder(WithSlash(folder), st_.acceptedExtensions);
    for (auto it = scan.files.constBegin(); it != scan.files.constEnd(); ++it)
        Take(it.key(), InputEntry{prefix + it.value().subfolder, QString()});
    found_.problems << scan.problems;
}

// A file named by the user, as a folder run takes its files: a texture, or a
// failure of its own with its reason.
void Preparer::TakeFile(const QString& path, const QString& subfolder) {
    const QStringList& accepted = st_.acceptedExtensions;
    if (const QString problem = FileProblem(path); !problem.isEmpty())
        found_.problems << problem;
    else if (!accepted.contains(ExtensionOf(path).toLower()))
        found_.problems << path + QStringLiteral(": not a texture: only .%1 files are converted")
                                      .arg(accepted.join(QStringLiteral(", .")));
    else
        Take(path, InputEntry{subfolder, QString()});
}

void Preparer::GatherCommandLineInputs() {
    if (a_.inputs == QStringList{QStringLiteral("-")}) {
        // Read by the engine when the run starts, not here: nothing of it is
        // needed to prepare the run.
        Take(QStringLiteral("-"), InputEntry{QString(), QStringLiteral("stdin")});
        return;
    }
    if (a_.inputs.size() == 1 && a_.fileList.isEmpty()) {
        if (input_.endsWith(QLatin1Char('/'))) {
            TakeFolder(input_, QString());
            if (found_.files.isEmpty())
                out_.nothingFound = QStringLiteral("%1 holds no texture (.%2 file)")
                                        .arg(input_.chopped(1), InputExtensions().value(0));
            return;
        }
        // A list of files named like a texture list is not a texture.
        const QString ext = ExtensionOf(input_).toLower();
        if (ext == QLatin1String("txt") || ext == QLatin1String("lst")) return;
        TakeFile(input_, QString());
        return;
    }
    // Several inputs, in the order given, each as a folder run takes it.
    for (const QString& given : a_.inputs) {
        const QString path = QDir::cleanPath(FromCurrentFolder(given));
        if (IsFolder(path))
            TakeFolder(path, QString());
        else
            TakeFile(path, QString());
    }
    if (!a_.fileList.isEmpty()) GatherList();
}

void Preparer::GatherList() {
    const QString listName =
        a_.fileList == QLatin1String("-") ? QStringLiteral("standard input") : a_.fileList;
    for (const FileList::Refused& refused : list_.refused)
        found_.problems << ListLineProblemText(refused, listName);
    // A relative path keeps its folder below the current one, so "find . -name
    // '*.dds'" keeps the tree; an absolute one keeps its folders below the
    // deepest folder common to the list's absolute paths (or below --base), so
    // "find ~/game/textures" gives the tree "-i ~/game/textures" gives.
    const QString current = QDir::currentPath() + QLatin1Char('/');
    QString common = base_;
    if (common.isEmpty()) {
        bool first = true;
        for (const ListedPath& listed : list_.paths) {
            if (!listed.path.startsWith(QLatin1Char('/'))) continue;
            const QString path = QDir::cleanPath(listed.path);
            const QString folder = IsFolder(path) ? WithSlash(path) : FolderOf(path);
            if (first) {
                common = folder;
                first = false;
            }
            while (!folder.startsWith(common))
                common = FolderOf(common.chopped(1));
        }
    }
    for (const ListedPath& listed : list_.paths) {
        const QString path = QDir::cleanPath(FromCurrentFolder(listed.path));
        const bool relative = !listed.path.startsWith(QLatin1Char('/'));
        const QString below = relative && base_.isEmpty() ? current : common;
        if (!base_.isEmpty() && !WithSlash(path).startsWith(base_) &&
            !FolderOf(path).startsWith(base_)) {
            found_.problems
                << QStringLiteral("%1 lies outside --base %2; skipped").arg(path, base_.chopped(1));
            continue;
        }
        if (IsFolder(path)) {
            // A relative folder's files keep their folders below it, as they
            // always did; an absolute one's below the list's common folder.
            TakeFolder(path,
                       relative && base_.isEmpty() ? QString() : WithSlash(path).mid(below.size()));
            continue;
        }
        TakeFile(path,
                 FolderOf(path).startsWith(below) ? FolderOf(path).mid(below.size()) : QString());
    }
    if (found_.files.isEmpty() && list_.refused.empty() && found_.problems.isEmpty())
        out_.nothingFound = QStringLiteral("%1 names no texture").arg(listName);
}

} // namespace tarvix::prepare
