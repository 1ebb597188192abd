/*
 * Take records a file's position in the waiting set and sleeps on the condition variable until
 * that position is the smallest and the place fits, or until mayGoAnyway answers true; the Place
 * it returns gives its bytes back through Give when released, and Give and Wake notify every
 * waiter to test again.
 */
#include "engine/PictureBudget.h"

#include <algorithm>
#include <thread>
#include <unistd.h>

namespace tarvix {

PictureBudget::PictureBudget(uint64_t bytes, int pictures)
    : bytes_(bytes), pictures_(std::max(1, pictures)) {}

PictureBudget PictureBudget::ForThisMachine() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // Unknown: as much as a small machine has.
    const uint64_t memory =
        pages > 0 && pageSize > 0 ? uint64_t(pages) * uint64_t(pageSize) : uint64_t(2) << 30;
    const unsigned processors = std::thread::hardware_concurrency();
    // A quarter of the memory, so 16 GiB gives 4 GiB; an unknown processor count gives one
    // picture.
    return PictureBudget(memory / 4, processors > 0 ? int(processors) : 1);
}

PictureBudget::Place& PictureBudget::Place::operator=(Place&& other) noexcept {
    if (this != &other) {
        Release();
        budget_ = other.budget_;
        bytes_ = other.bytes_;
        other.budget_ = nullptr;
    }
    return *this;
}

void PictureBudget::Place::Release() {
    if (budget_) budget_->Give(bytes_);
    budget_ = nullptr;
}

PictureBudget::Place PictureBudget::Take(uint64_t bytes, size_t position,
                                         const std::function<bool()>& mayGoAnyway) {
    std::unique_lock guard(lock_);
    waiting_.insert(position);
    changed_.wait(guard, [&] {
        const bool first = *waiting_.begin() == position;
        // With nothing held, even a picture larger than bytes_ is admitted.
        if (first && (held_ == 0 || (held_ < pictures_ && heldBytes_ + bytes <= bytes_)))
            return true;
        return mayGoAnyway && mayGoAnyway();
    });
    waiting_.erase(position);
    ++held_;
    heldBytes_ += bytes;
    guard.unlock();
    changed_.notify_all(); // the next in line may fit too
    return Place(this, bytes);
}

void PictureBudget::Give(uint64_t bytes) {
    {
        std::lock_guard guard(lock_);
        --held_;
        heldBytes_ -= bytes;
    }
    changed_.notify_all();
}

size_t PictureBudget::Waiting() {
    std::lock_guard guard(lock_);
    return waiting_.size();
}

void PictureBudget::Wake() {
    { std::lock_guard guard(lock_); }
    changed_.notify_all();
}

} // namespace tarvix
