/*
 * Test helpers for file I/O, locating the corpus and the built program, running processes,
 * inspecting JPEG headers and replaying fuzz inputs. Sandbox::Run builds an environment of private
 * home, config and runtime folders under a temporary directory and passes it to RunProgram.
 * RunProgram turns the arguments and environment into SpawnArguments, starts the child with
 * posix_spawn, drains its stdout and stderr pipes with poll until both close or the timeout fires,
 * then reaps it with wait4 for exit status, peak memory and wall time. BackgroundProcess does not
 * capture output; it reaps its child only through Running, which caches the exit status in
 * status_.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QElapsedTimer>
#include <algorithm>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <jpeglib.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tarvix::test {

// Truncates any existing file; returns false when the open fails or fewer bytes than given were
// written.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

// An unreadable file gives an empty array, the same result as an empty file.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

// The first folder holding a MANIFEST.csv wins, so the shared data is preferred over the
// repository copy.
QString CorpusFolder() {
    // The shared test data when this checkout sits beside it, else the copy in
    // the repository.
    for (const QString& folder : {QStringLiteral(TARVIX_TESTDATA_DIR "/dds"),
                                  QStringLiteral(TARVIX_SOURCE_DIR "/tests/data/dds")})
        if (QFileInfo(folder + QStringLiteral("/MANIFEST.csv")).exists()) return folder;
    return QString();
}

QString TarvixBinary() {
    return QStringLiteral(TARVIX_BINARY);
}

// Drops the one empty piece left by a final newline, so "a\nb\n" gives {"a", "b"} and empty output
// gives an empty list.
QStringList ProcessResult::outLines() const {
    QStringList lines = out.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
    return lines;
}

Sandbox::Sandbox() {
    QDir(dir_.path()).mkpath(QStringLiteral("home"));
    QDir(dir_.path()).mkpath(QStringLiteral("config"));
    QDir(dir_.path()).mkpath(QStringLiteral("runtime"));
    // A runtime folder is private to its user, as the session's own is.
    QFile::setPermissions(RuntimeDir(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString Sandbox::Path(const QString& relative) const {
    return relative.isEmpty() ? dir_.path() : dir_.path() + QLatin1Char('/') + relative;
}

// The offscreen platform lets the program start a Qt GUI without a display.
std::map<QString, QString> Sandbox::Environment() const {
    return {{QStringLiteral("HOME"), Home()},
            {QStringLiteral("XDG_CONFIG_HOME"), ConfigHome()},
            {QStringLiteral("XDG_RUNTIME_DIR"), RuntimeDir()},
            {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
}

ProcessResult Sandbox::Run(const QStringList& args, const QString& cwd,
                           const std::map<QString, QString>& extraEnv) const {
    std::map<QString, QString> env = Environment();
    // Entries in extraEnv replace the sandbox's own values of the same name.
    for (const auto& [k, v] : extraEnv)
        env[k] = v;
    return RunProgram(TarvixBinary(), args, cwd.isEmpty() ? Path() : cwd, env);
}

namespace {

// argv and envp for posix_spawn, with the storage they point into.
struct SpawnArguments {
    // argv and envp point into the QByteArrays of store; the pointers are taken only after store
    // is complete, so growing store cannot leave them dangling.
    std::vector<QByteArray> store;
    std::vector<char*> argv, envp;
    SpawnArguments(const QString& program, const QStringList& args,
                   const std::map<QString, QString>& env) {
        store.push_back(QFile::encodeName(program));
        for (const QString& a : args)
            store.push_back(a.toUtf8());
        // The first argCount entries of store become argv, the rest envp.
        const size_t argCount = store.size();
        for (char** e = environ; *e; ++e) {
            const QByteArray entry(*e);
            // An inherited variable is kept unless env names it; its name is the text before the
            // first '=', or the whole entry when there is none.
            if (env.count(QString::fromLocal8Bit(entry.left(entry.indexOf('=')))) == 0)
                store.push_back(entry);
        }
        // A null value is not re-added after its inherited entry was dropped, so it removes the
        // variable: {"LD_PRELOAD", QString()} clears it.
        for (const auto& [k, v] : env)
            if (!v.isNull()) store.push_back((k + QLatin1Char('=') + v).toUtf8());
        for (size_t i = 0; i < store.size(); ++i)
            (i < argCount ? argv : envp).push_back(store[i].data());
        // posix_spawn needs both arrays to end with a null pointer.
        argv.push_back(nullptr);
        envp.push_back(nullptr);
    }
};

} // namespace

ProcessResult RunProgram(const QString& program, const QStringList& args, const QString& cwd,
                         const std::map<QString, QString>& env, int timeoutMs) {
    ProcessResult result;
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;

    SpawnArguments spawn(program, args, env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads from /dev/null, so it can never block waiting for input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    const QByteArray cwdBytes = QFile::encodeName(cwd);
    posix_spawn_file_actions_addchdir_np(&actions, cwdBytes.constData());

    QElapsedTimer timer;
    timer.start();
    pid_t pid = -1;
    // argv[0] is used as a path, not looked up in PATH.
    const int rc =
        posix_spawn(&pid, spawn.argv[0], &actions, nullptr, spawn.argv.data(), spawn.envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or read would never return 0 and the loop would not
    // end.
    close(outPipe[1]);
    close(errPipe[1]);
    if (rc != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return result;
    }
    QByteArray out, err;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        // The time still left: with timeoutMs 5000 and 4200 ms elapsed, poll waits 800 ms; it
        // never goes below 0, and -1 waits without limit.
        const int wait = timeoutMs > 0 ? int(std::max<qint64>(0, timeoutMs - timer.elapsed())) : -1;
        const int ready = poll(fds, 2, wait);
        // A poll error ends the reading early with what was read so far.
        if (ready < 0) break;
        if (ready == 0) {
            // Its pipes may be held by its children too: they are closed here.
            result.timedOut = true;
            // Only the direct child is killed; wait4 below can then reap it.
            kill(pid, SIGKILL);
            for (pollfd& p : fds)
                if (p.fd >= 0) close(p.fd);
            break;
        }
        for (pollfd& p : fds) {
            // A hang-up or error is read too, so its read returning 0 closes that pipe.
            if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[65536];
            const ssize_t n = read(p.fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(p.fd);
                p.fd = -1;
                --open;
            } else {
                (p.fd == outPipe[0] ? out : err).append(buffer, int(n));
            }
        }
    }
    int status = 0;
    struct rusage usage {};
    // Blocks until the child ends; ru_maxrss is in kilobytes on Linux.
    wait4(pid, &status, 0, &usage);
    result.peakKiB = usage.ru_maxrss;
    result.elapsedMs = timer.elapsed();
    // A death by signal reads as 128 plus the signal, e.g. SIGKILL gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = QString::fromUtf8(out);
    result.err = QString::fromUtf8(err);
    return result;
}

namespace {
// mgr is the first member, so the error manager pointer libjpeg hands back can be cast to the
// whole JpegError to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};
} // namespace

// Standard output is discarded; standard error goes to a file created or truncated with mode 0600.
// A failed spawn leaves pid_ at -1, so Running is then always false.
BackgroundProcess::BackgroundProcess(const QString& program, const QStringList& args,
                                     const QString& cwd, const std::map<QString, QString>& env,
                                     const QString& errFile) {
    SpawnArguments spawn(program, args, env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const QByteArray errPath =
        errFile.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(errFile);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    const QByteArray cwdBytes = QFile::encodeName(cwd);
    posix_spawn_file_actions_addchdir_np(&actions, cwdBytes.constData());
    if (posix_spawn(&pid_, spawn.argv[0], &actions, nullptr, spawn.argv.data(),
                    spawn.envp.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

// Waits up to 5 s after the kill so the child is reaped.
BackgroundProcess::~BackgroundProcess() {
    if (Running()) {
        kill(pid_, SIGKILL);
        Wait(5000);
    }
}

// Once the child is reaped, status_ holds its exit status and waitpid is not called on that pid
// again. A waitpid error returns false but leaves status_ at -1.
bool BackgroundProcess::Running() {
    if (pid_ < 0 || status_ >= 0) return false;
    int status = 0;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return r == 0;
}

void BackgroundProcess::Signal(int signal) {
    if (Running()) kill(pid_, signal);
}

// Polls every 10 ms; -1 means the process was still running after ms milliseconds.
int BackgroundProcess::Wait(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (Running()) {
        if (timer.elapsed() > ms) return -1;
        usleep(10000);
    }
    return status_;
}

// Reads only the header, never the pixels; ok stays false when the file cannot be opened or
// libjpeg reports a fatal error.
JpegInfo InspectJpeg(const QString& path) {
    JpegInfo info;
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file) return info;
    jpeg_decompress_struct cinfo;
    JpegError jerr;
    cinfo.err = jpeg_std_error(&jerr.mgr);
    // Jumps back to the setjmp below instead of letting libjpeg's default handler exit the
    // process.
    jerr.mgr.error_exit = [](j_common_ptr c) {
        longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
    };
    // A longjmp from the error handler makes setjmp return 1, skipping the rest to the cleanup.
    if (setjmp(jerr.jump) == 0) {
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, file);
        jpeg_read_header(&cinfo, TRUE);
        info.width = int(cinfo.image_width);
        info.height = int(cinfo.image_height);
        info.components = cinfo.num_components;
        // Sampling factors are kept for at most three components.
        for (int c = 0; c < std::min(3, cinfo.num_components); ++c) {
            info.hSamp[c] = cinfo.comp_info[c].h_samp_factor;
            info.vSamp[c] = cinfo.comp_info[c].v_samp_factor;
        }
        info.progressive = cinfo.progressive_mode;
        info.hasJfif = cinfo.saw_JFIF_marker;
        if (cinfo.quant_tbl_ptrs[0]) {
            for (int i = 0; i < 64; ++i)
                info.luminanceTable.push_back(cinfo.quant_tbl_ptrs[0]->quantval[i]);
        }
        // Standard DC luminance table bits: 0 1 5 1 1 1 1 1 1 0 ...
        static const UINT8 standardBits[17] = {0, 0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
        // bits holds 17 entries with index 0 unused; any difference from the standard DC luminance
        // counts marks custom Huffman tables.
        if (cinfo.dc_huff_tbl_ptrs[0])
            info.optimized = std::memcmp(cinfo.dc_huff_tbl_ptrs[0]->bits, standardBits,
                                         sizeof standardBits) != 0;
        info.ok = true;
    }
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return info;
}

// No image is written: defaults and quality are set only to read back table 0; passing TRUE limits
// entries to baseline values of 1 to 255.
std::vector<int> ExpectedLuminanceTable(int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    cinfo.in_color_space = JCS_RGB;
    cinfo.input_components = 3;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    std::vector<int> table;
    for (int i = 0; i < 64; ++i)
        table.push_back(cinfo.quant_tbl_ptrs[0]->quantval[i]);
    jpeg_destroy_compress(&cinfo);
    return table;
}

} // namespace tarvix::test

namespace tarvix::test {

// Folders are read in the order findings, seeds, corpus; a missing folder adds nothing, and
// Markdown notes are skipped.
int ReplayFuzzInputs(const QString& folder, const std::function<void(const QByteArray&)>& body) {
    int replayed = 0;
    for (const char* kept : {"findings", "seeds", "corpus"}) {
        const QDir dir(QStringLiteral(TARVIX_SOURCE_DIR "/tests/") + folder +
                       QStringLiteral("/fuzz/") + QLatin1String(kept));
        for (const QString& name : dir.entryList(QDir::Files)) {
            if (name.endsWith(QLatin1String(".md"))) continue;
            body(ReadBytes(dir.filePath(name)));
            ++replayed;
        }
    }
    return replayed;
}

} // namespace tarvix::test

// Converts to UTF-8 and wraps the text in quotes.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Prints a list as {"a", "b"}.
void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i) *os << ", ";
        PrintTo(texts[i], os);
    }
    *os << '}';
}

namespace tarvix::test {

// Tests the preload by running the program with -V; env changes only when that exits with 0, and
// an empty result means success.
QString Preload(std::map<QString, QString>& env, const QString& library, const QString& cwd) {
    std::map<QString, QString> with = env;
    with[QStringLiteral("LD_PRELOAD")] = library;
    const ProcessResult probe = RunProgram(TarvixBinary(), {QStringLiteral("-V")}, cwd, with);
    if (probe.exitCode != 0) return QStringLiteral("the library cannot be preloaded: ") + probe.err;
    env = with;
    return QString();
}

} // namespace tarvix::test
