/*
 * Keeps each file's stage under one mutex, with two frontiers that Advance moves past finished
 * files; Claim waits on the claim frontier and NumbersFor on the settle frontier, and every change
 * wakes all waiters through one condition variable.
 */
#include "engine/RunOrder.h"

#include "core/RunState.h"

namespace tarvix {

RunOrder::RunOrder(size_t files, int32_t firstCounter, int32_t firstRandom, bool numbered)
    : firstCounter_(firstCounter), firstRandom_(firstRandom), numbered_(numbered),
      stage_(files, Stage::Waiting) {}

void RunOrder::Advance() {
    // The claim frontier stops at the first file still Waiting; the settle frontier counts
    // Converted files as it passes them.
    while (claimedUpTo_ < stage_.size() && stage_[claimedUpTo_] != Stage::Waiting)
        ++claimedUpTo_;
    while (settledUpTo_ < stage_.size() && Settled(stage_[settledUpTo_]))
        converted_ += stage_[settledUpTo_++] == Stage::Converted ? 1 : 0;
}

RunOrder::Numbers RunOrder::NumbersFor(size_t index) {
    // An unnumbered run gives every file the first numbers without waiting.
    if (!numbered_) return {firstCounter_, firstRandom_};
    std::unique_lock guard(lock_);
    // Numbers already given are returned before any wait, so a second surface asks without
    // blocking.
    if (const auto it = drawn_.find(index); it != drawn_.end()) return it->second;
    changed_.wait(guard, [&] { return settledUpTo_ >= index; });
    const int32_t before = converted_;
    // The first converted file keeps firstRandom; with firstCounter 1 and two earlier files
    // converted, the counter is 3.
    const Numbers numbers{firstCounter_ + before, before == 0 ? firstRandom_ : DrawRandomNumber()};
    drawn_[index] = numbers;
    return numbers;
}

bool RunOrder::Claim(size_t index, const QString& path, bool more) {
    std::unique_lock guard(lock_);
    changed_.wait(guard, [&] { return claimedUpTo_ >= index; });
    const bool mine = !taken_.contains(path);
    taken_.insert(path);
    // With more set, only the path is recorded and the frontier waits; only a Waiting file in
    // range moves to Claimed.
    if (!more && index < stage_.size() && stage_[index] == Stage::Waiting) {
        stage_[index] = Stage::Claimed;
        Advance();
    }
    // Unlocking before notify_all lets woken threads take the lock at once.
    guard.unlock();
    changed_.notify_all();
    return mine;
}

bool RunOrder::EarlierSettled(size_t index) {
    std::lock_guard guard(lock_);
    return settledUpTo_ >= index;
}

void RunOrder::Settle(size_t index, bool converted) {
    {
        std::lock_guard guard(lock_);
        if (index >= stage_.size()) return;
        stage_[index] = converted ? Stage::Converted : Stage::Failed;
        // A settled file asks for numbers no more, so its entry is dropped.
        drawn_.erase(index); // asked for no more
        Advance();
    }
    changed_.notify_all();
}

} // namespace tarvix
