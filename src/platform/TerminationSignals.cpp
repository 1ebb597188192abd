#include "platform/TerminationSignals.h"

#include <atomic>
#include <csignal>
#include <mutex>

namespace tarvix {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gPrevious[3];
constexpr int kCleanups = 4;
std::atomic<void (*)()> gCleanups[kCleanups];

void OnTerminationSignal(int signal) {
    void (*previous)(int) = SIG_DFL;
    for (int i = 0; i < 3; ++i)
        if (kSignals[i] == signal) previous = gPrevious[i].sa_handler;
    // A signal the process was told to ignore (nohup, a scheduler's SIGINT)
    // ends nothing, so nothing may be cleaned up either: the files being
    // written would lose their temporaries while the run goes on.
    if (previous == SIG_IGN) return;
    for (std::atomic<void (*)()>& cleanup : gCleanups)
        if (void (*run)() = cleanup.load()) run();
    if (previous != SIG_DFL) {
        previous(signal);
        return;
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

void RunOnTerminationSignals(void (*cleanup)()) {
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int i = 0; i < 3; ++i)
            ::sigaction(kSignals[i], &action, &gPrevious[i]);
    });
    for (std::atomic<void (*)()>& slot : gCleanups) {
        void (*empty)() = nullptr;
        if (slot.load() == cleanup || slot.compare_exchange_strong(empty, cleanup)) return;
    }
}

} // namespace tarvix
