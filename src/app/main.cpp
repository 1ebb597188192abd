#include "app/Startup.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A program started with a standard stream closed (">&-") would hand that
// number to the next file it opens: the lock file or an output would then
// receive what is printed. Each closed one is opened on /dev/null first.
void OpenClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        // The lowest free number is the one that was closed.
        if (opened >= 0 && opened != fd) ::close(opened);
    }
}

} // namespace

int main(int argc, char** argv) {
    OpenClosedStandardStreams();
    // A reader that went away (a closed pipe) must not end a conversion: writes
    // to it fail instead, and the work and the exit status stay as they are.
    std::signal(SIGPIPE, SIG_IGN);
    return tarvix::RunApplication(argc, argv);
}
