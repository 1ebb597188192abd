#include "engine/PictureBudget.h"

#include "engine/RunOrder.h"

#include <QElapsedTimer>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace tarvix;

namespace {

// Waits (a little at a time, for at most ten seconds) until n files wait.
bool UntilWaiting(PictureBudget& budget, size_t n) {
    QElapsedTimer timer;
    timer.start();
    while (budget.Waiting() < n && timer.elapsed() < 10000)
        std::this_thread::yield();
    return budget.Waiting() == n;
}

} // namespace

TEST(PictureBudget, NeverMorePicturesOrBytesThanItHolds) {
    const struct {
        uint64_t bytes;
        int pictures;
        uint64_t each;
        int mostAtOnce; // what the bounds allow
    } cases[] = {
        {1000, 2, 100, 2}, // the pictures bound
        {250, 8, 100, 2},  // the bytes bound
        {1000, 8, 0, 8},   // refused files hold nothing
        {50, 4, 100, 1},   // larger than the budget: one at a time
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        PictureBudget budget(c.bytes, c.pictures);
        std::atomic<int> held{0}, most{0};
        std::vector<std::thread> threads;
        for (size_t i = 0; i < 24; ++i)
            threads.emplace_back([&, i] {
                PictureBudget::Place place = budget.Take(c.each, i);
                const int now = ++held;
                for (int seen = most.load();
                     now > seen && !most.compare_exchange_weak(seen, now);) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                --held;
            });
        for (std::thread& t : threads)
            t.join();
        EXPECT_LE(most.load(), c.mostAtOnce);
        EXPECT_GE(most.load(), 1);
        EXPECT_EQ(budget.Waiting(), 0u);
    }
}

TEST(PictureBudget, PlacesGoInListOrder) {
    PictureBudget budget(1000, 1);
    PictureBudget::Place first = budget.Take(10, 0);
    std::mutex lock;
    std::vector<size_t> order;
    std::vector<std::thread> waiting;
    for (size_t position : {7, 3, 9, 5}) {
        waiting.emplace_back([&, position] {
            PictureBudget::Place place = budget.Take(10, position);
            std::lock_guard guard(lock);
            order.push_back(position);
        });
        // Each in the queue before the next comes, so the order is the budget's.
        ASSERT_TRUE(UntilWaiting(budget, waiting.size()));
    }
    first.Release();
    for (std::thread& t : waiting)
        t.join();
    EXPECT_EQ(order, (std::vector<size_t>{3, 5, 7, 9}));
}

TEST(PictureBudget, TheFileOthersWaitForNeverWaits) {
    PictureBudget budget(100, 1);
    PictureBudget::Place held = budget.Take(100, 4);
    // A later file may go anyway when the caller says every other one waits
    // for it; an earlier one ahead in line does not stop it either.
    PictureBudget::Place anyway = budget.Take(10, 9, [] { return true; });
    // A picture larger than the whole budget waits until it is alone.
    std::atomic<bool> got{false};
    std::thread large([&] {
        PictureBudget::Place place = budget.Take(1000, 10);
        got = true;
    });
    ASSERT_TRUE(UntilWaiting(budget, 1));
    held.Release();
    EXPECT_FALSE(got.load());
    anyway.Release();
    large.join();
    EXPECT_TRUE(got.load());
}

// Jobs that take places out of order and then wait for earlier files to be
// done (as names are taken in list order) always finish, however few places.
TEST(PictureBudget, AListInOrderNeverDeadlocks) {
    for (int places : {1, 2}) {
        SCOPED_TRACE(places);
        const size_t files = 60;
        PictureBudget budget(1 << 20, places);
        RunOrder order(files, 1, 1, true);
        std::atomic<size_t> next{0};
        auto job = [&] {
            for (size_t i; (i = next.fetch_add(1)) < files;) {
                // Some files are slow to ask, so later ones overtake them.
                if (i % 3 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                {
                    PictureBudget::Place place =
                        budget.Take(1000, i, [&] { return order.EarlierSettled(i); });
                    // Waits for every earlier file to settle, holding the place.
                    order.NumbersFor(i);
                }
                order.Settle(i, true);
                budget.Wake();
            }
        };
        auto done = std::async(std::launch::async, [&] {
            std::vector<std::thread> jobs;
            for (int t = 0; t < 8; ++t)
                jobs.emplace_back(job);
            for (std::thread& t : jobs)
                t.join();
        });
        ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    }
}
