#pragma once
// Where things live on this system.

#include <QByteArray>
#include <QString>

namespace tarvix {

// The folder of the running executable, with a trailing "/".
QString ProgramFolder();
// $XDG_CONFIG_HOME (or $HOME/.config)/Orvella/tarvix/config.ini; the folders are
// created when missing.
QString ConfigPath();
// Where the program's data lives (themes in "gfx/", the manual): the folder
// TARVIX_DATA_DIR names, else the program folder when it holds "gfx/" (a build
// tree), else the installed data folder found from the program folder
// ("../share/tarvix/" from "bin/"), else the one the build was configured for.
QString DataFolder();
// $XDG_RUNTIME_DIR, or /tmp when unset.
QString RuntimeFolder();

// The bytes the file system expects for a path.
QByteArray NativePath(const QString& path);

// Opens a file for reading without ever waiting: a FIFO without a writer or a
// device at the path would otherwise hold the program at open(). Only a
// regular file is taken (with acceptPipe, a FIFO or pipe as well, for lists
// that are streams by nature); the descriptor is returned blocking again, its
// size in size. -1 otherwise, with the reason in plain words ("not a regular
// file but a FIFO", or the system's text).
int OpenForReading(const QString& path, QString* reason, qint64* size = nullptr,
                   bool acceptPipe = false);
// The whole of a regular file of at most limit bytes, opened as above; false
// with the reason otherwise.
bool ReadRegularFile(const QString& path, qint64 limit, QByteArray* bytes, QString* reason);
// What a file of this mode is, for messages: "a folder", "a FIFO", "a
// character device", ...
QString FileKindName(unsigned mode);

// True for a regular file or anything else that is not a folder and exists.
bool FileExists(const QString& path);
bool IsFolder(const QString& path);
// Whether path is a regular file (after symbolic links); otherwise, in reason,
// "not a regular file but a FIFO" or the like, or the system's text.
bool IsRegularFile(const QString& path, QString* reason = nullptr);
// Size in bytes; -1 when the path does not exist.
qint64 FileSize(const QString& path);

// True when both paths name one existing file (the same device and inode).
bool SameFile(const QString& a, const QString& b);

// Creates the folder and every missing folder above it (as mkdir -p); 0 on
// success, else the errno of the step that failed.
int MakeFolders(const QString& path);

// The folder as the run state and the settings hold folders: ending with "/"
// (an empty text stays empty).
QString WithSlash(const QString& folder);
// The folder part of a path: everything up to and including the last "/".
QString FolderOf(const QString& path);
// A path a user typed, made absolute against the current folder.
QString FromCurrentFolder(const QString& path);
// Whether text holds a control character: C0, DEL or C1 (which no output name
// nor printed line may carry as it is; U+009B is an 8-bit CSI).
bool IsControlCharacter(QChar c);
bool HasControlCharacter(QStringView text);
// The last path component.
QString FileNameOf(const QString& path);

} // namespace tarvix
