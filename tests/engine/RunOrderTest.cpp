// The list order of a run whose files finish in any order: names go to the
// earlier file, numbers count only the files converted before.

#include "engine/RunOrder.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <vector>

using namespace tarvix;
using namespace std::chrono_literals;

namespace {

template <typename T> bool Waits(std::future<T>& f) {
    return f.wait_for(50ms) == std::future_status::timeout;
}

} // namespace

// Files finish in any order: each asks its numbers once named (a file that
// fails before it is named never asks) and counts the converted files before it.
TEST(RunOrder, NumbersCountOnlyEarlierConvertedFiles) {
    const struct {
        const char* files; // c converted, f failed once named, e failed before it was named
        std::vector<int32_t> counters; // of the files that ask, in list order
    } cases[] = {
        {"ccc", {7, 8, 9}}, {"fcfcc", {7, 7, 8, 8, 9}}, {"ecece", {7, 8}}, {"eeec", {7}},
        {"ff", {7, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files);
        const std::string files = c.files;
        RunOrder order(files.size(), 7, 4242, true);
        // Started last file first, so later files are always ready before
        // earlier ones.
        std::vector<std::future<void>> jobs(files.size());
        std::vector<std::promise<int32_t>> counters(files.size());
        for (size_t k = files.size(); k-- > 0;)
            jobs[k] = std::async(std::launch::async, [&, k] {
                if (files[k] == 'e') {
                    order.Settle(k, false);
                    return;
                }
                const RunOrder::Numbers numbers = order.NumbersFor(k);
                // The first file converted keeps the run's own random number.
                if (numbers.counter == 7 && files[k] == 'c') {
                    EXPECT_EQ(numbers.random, 4242);
                }
                counters[k].set_value(numbers.counter);
                order.Settle(k, files[k] == 'c');
            });
        std::vector<int32_t> got;
        for (size_t k = 0; k < files.size(); ++k) {
            ASSERT_EQ(jobs[k].wait_for(10s), std::future_status::ready);
            if (files[k] != 'e') got.push_back(counters[k].get_future().get());
        }
        EXPECT_EQ(got, c.counters);
    }
}

TEST(RunOrder, ANumberWaitsForEveryEarlierFile) {
    RunOrder order(3, 1, 1, true);
    auto third = std::async(std::launch::async, [&] { return order.NumbersFor(2); });
    EXPECT_TRUE(Waits(third));
    order.Settle(1, true);
    EXPECT_TRUE(Waits(third)); // file 0 is still out
    EXPECT_FALSE(order.EarlierSettled(2));
    order.Settle(0, false);
    EXPECT_EQ(third.get().counter, 2);
    EXPECT_TRUE(order.EarlierSettled(2));
    EXPECT_TRUE(order.EarlierSettled(0));
}

TEST(RunOrder, TheEarlierFileWinsANameWhateverOrderTheyAsk) {
    RunOrder order(3, 1, 1, false);
    auto later = std::async(std::launch::async, [&] { return order.Claim(2, "out/a.jpg"); });
    EXPECT_TRUE(Waits(later)); // files 0 and 1 have not claimed yet
    EXPECT_TRUE(order.Claim(0, "out/a.jpg"));
    EXPECT_TRUE(Waits(later));
    order.Settle(1, false); // a failed file claims nothing
    EXPECT_FALSE(later.get());
    // A run that does not count files never waits for numbers.
    const RunOrder::Numbers first = order.NumbersFor(2);
    EXPECT_EQ(first.counter, 1);
    EXPECT_FALSE(order.Numbered());
}

TEST(RunOrder, NamesAreTakenOnceEach) {
    RunOrder order(4, 1, 1, false);
    EXPECT_TRUE(order.Claim(0, "a.jpg"));
    EXPECT_TRUE(order.Claim(1, "b.jpg"));
    EXPECT_FALSE(order.Claim(2, "a.jpg"));
    EXPECT_TRUE(order.Claim(3, "c.jpg"));
    // An index past the list is answered, never waited on forever.
    order.Settle(9, true);
}

TEST(RunOrder, AFileWithSeveralNamesHoldsLaterFilesUntilItsLast) {
    RunOrder order(2, 1, 1, false);
    EXPECT_TRUE(order.Claim(0, "sky_px.jpg", true));
    auto later = std::async(std::launch::async, [&] { return order.Claim(1, "sky_nx.jpg"); });
    EXPECT_TRUE(Waits(later)); // file 0 has more names to take
    EXPECT_TRUE(order.Claim(0, "sky_nx.jpg", false));
    EXPECT_FALSE(later.get()); // the earlier file took it
}

TEST(RunOrder, AFileAskingAgainGetsTheSameNumbers) {
    RunOrder order(3, 1, 500, true);
    order.Settle(0, true);
    const RunOrder::Numbers first = order.NumbersFor(1);
    for (int k = 0; k < 5; ++k) {
        const RunOrder::Numbers again = order.NumbersFor(1);
        EXPECT_EQ(again.counter, first.counter);
        EXPECT_EQ(again.random, first.random);
    }
    EXPECT_EQ(first.counter, 2);
    order.Settle(1, true);
    EXPECT_EQ(order.NumbersFor(2).counter, 3);
}
