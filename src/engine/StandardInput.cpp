#include "engine/StandardInput.h"

#include "dds/DdsHeader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace tarvix {
namespace {

// Reads up to bytes from fd, as much as there is; -1 on a read error.
ssize_t ReadFully(int fd, uint8_t* out, size_t bytes) {
    size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::read(fd, out + done, bytes - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += size_t(n);
    }
    return ssize_t(done);
}

bool WriteFully(int fd, const uint8_t* data, size_t bytes) {
    while (bytes > 0) {
        const ssize_t n = ::write(fd, data, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        bytes -= size_t(n);
    }
    return true;
}

} // namespace

StandardInputTexture::~StandardInputTexture() {
    if (fd_ >= 0) ::close(fd_);
}

QString StandardInputTexture::Path() const {
    return QStringLiteral("/proc/self/fd/%1").arg(fd_);
}

bool StandardInputTexture::Read(QString* reason) {
    auto fail = [reason](const QString& why) {
        *reason = QStringLiteral("standard input cannot be read: ") + why;
        return false;
    };
    fd_ = ::memfd_create("tarvix-stdin", MFD_CLOEXEC);
    if (fd_ < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    uint8_t head[dds::kHeaderBytes + dds::kDx10Bytes];
    const ssize_t got = ReadFully(STDIN_FILENO, head, sizeof head);
    if (got < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // As far as the header says the file goes (every surface and level), and
    // no further: a stream that goes on past it, or without end, is not read.
    dds::Info described;
    described.width = 0;
    QString ignored;
    dds::ParseHeader(head, size_t(got), UINT64_MAX / 2, &ignored, {}, &described);
    uint64_t left = described.width > 0 && described.fileBytes != UINT64_MAX
                        ? described.fileBytes - std::min<uint64_t>(described.fileBytes, got)
                        : 0;
    if (!WriteFully(fd_, head, size_t(got)))
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    std::vector<uint8_t> buffer(size_t(1) << 20);
    while (left > 0) {
        const ssize_t n =
            ReadFully(STDIN_FILENO, buffer.data(), size_t(std::min<uint64_t>(left, buffer.size())));
        if (n < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
        if (n == 0) break; // cut short: the reader says so
        if (!WriteFully(fd_, buffer.data(), size_t(n)))
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        left -= uint64_t(n);
    }
    return true;
}

} // namespace tarvix
