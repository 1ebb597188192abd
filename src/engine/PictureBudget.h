#pragma once
// How many whole pictures the jobs of a run hold at once. A conversion that
// streams holds a few strips; one that edits holds its picture and a copy, and
// "--jobs" may ask for more jobs than the processors (to overlap waiting for a
// slow disk) or than the memory can hold. Whole pictures therefore take a
// place first: at most one per processor, and their pixels within a share of
// the machine's memory.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>

namespace tarvix {

class PictureBudget {
public:
    PictureBudget(uint64_t bytes, int pictures);
    // One per processor online; a quarter of the physical memory.
    static PictureBudget ForThisMachine();

    // A place held; given back when it goes.
    class Place {
    public:
        Place() = default;
        Place(Place&& other) noexcept : budget_(other.budget_), bytes_(other.bytes_) {
            other.budget_ = nullptr;
        }
        Place& operator=(Place&& other) noexcept;
        ~Place() { Release(); }
        void Release();

    private:
        friend class PictureBudget;
        Place(PictureBudget* budget, uint64_t bytes) : budget_(budget), bytes_(bytes) {}
        PictureBudget* budget_ = nullptr;
        uint64_t bytes_ = 0;
    };

    // Waits until a picture of bytes fits beside the ones held and no file
    // earlier in the list (a smaller position) waits; or until mayGoAnyway
    // says so: the file every other one may be waiting for (the earliest of
    // the list not yet done) must never wait for a place. A picture larger
    // than the whole budget goes when it would be alone. Places go in list
    // order because later files wait for earlier ones to take their names: a
    // place held by a later file could otherwise wait for one that has none.
    // mayGoAnyway is asked under the budget's lock and must not wait itself.
    Place Take(uint64_t bytes, size_t position, const std::function<bool()>& mayGoAnyway = {});
    // What mayGoAnyway answers may have changed: the waiters ask again.
    void Wake();

    // Files waiting for a place at this moment.
    size_t Waiting();
    uint64_t Bytes() const { return bytes_; }
    int Pictures() const { return pictures_; }

private:
    void Give(uint64_t bytes);

    const uint64_t bytes_;
    const int pictures_;
    std::mutex lock_;
    std::condition_variable changed_;
    uint64_t heldBytes_ = 0;
    int held_ = 0;
    std::set<size_t> waiting_; // the positions of the files waiting for a place
};

} // namespace tarvix
