/*
 * Tests a map from 32-bit ids to values, mainly by playing the same random operations on it and on
 * a standard hash map and comparing after each step. Two shorter tests cover an id far beyond the
 * rest that the growing slots later pass, and the value a new entry starts with. Seeds are fixed,
 * so a failure can be repeated from the seed it prints.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <unordered_map>
#include <vector>

#include "support/IdMap.h"

namespace orlek {
namespace {

// Random sessions of inserts, overwrites and erases, against a hash map.
// Ids mix what a counter hands out with what a document from outside may
// hold: negative, huge, far past the rest, and ids that a growing vector
// later reaches after they were kept aside.
TEST(IdMap, AgreesWithAHashMapOverRandomSessions) {
    constexpr std::int32_t huge = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        IdMap<int> map;
        std::unordered_map<std::int32_t, int> expected;
        std::int32_t counter = 0;
        std::vector<std::int32_t> used;
        // Out of eight draws on average, three take the next counter id, two reuse an earlier one,
        // and one each goes to the range up to 299999, to 0 down to -999, and to the extremes.
        auto pickId = [&]() -> std::int32_t {
            switch (random() % 8) {
                case 0:
                case 1:
                case 2:
                    return ++counter;
                case 3:
                    return static_cast<std::int32_t>(random() % 300000);
                case 4:
                    return -static_cast<std::int32_t>(random() % 1000);
                case 5:
                    return random() % 2 == 0 ? huge - static_cast<std::int32_t>(random() % 3)
                                             : lowest + static_cast<std::int32_t>(random() % 3);
                default:
                    return used.empty() ? 0 : used[random() % used.size()];
            }
        };
        for (int step = 0; step < 20000; ++step) {
            const std::int32_t id = pickId();
            const int value = static_cast<int>(random() % 1000);
            if (random() % 4 == 0) {
                ASSERT_EQ(map.erase(id), expected.erase(id) == 1) << "seed " << seed;
            } else {
                map[id] = value;
                expected[id] = value;
                used.push_back(id);
            }
            ASSERT_EQ(map.size(), expected.size()) << "seed " << seed << " step " << step;
            // A probe may draw from the counter too, which leaves gaps of ids that were never
            // inserted.
            const std::int32_t probe = pickId();
            const auto found = expected.find(probe);
            const int* got = map.find(probe);
            ASSERT_EQ(got != nullptr, found != expected.end())
                << "seed " << seed << " step " << step << " id " << probe;
            if (got != nullptr) {
                ASSERT_EQ(*got, found->second);
            }
        }
        // Sweeps all remaining entries, since the probes saw only some of them.
        for (const auto& [id, value] : expected) {
            const int* got = map.find(id);
            ASSERT_NE(got, nullptr) << "seed " << seed << " id " << id;
            EXPECT_EQ(*got, value);
        }
    }
}

TEST(IdMap, AnIdKeptAsideIsFoundOnceTheSlotsReachIt) {
    IdMap<int> map;
    map[200000] = 7;  // past the slots for a map this small
    for (std::int32_t id = 1; id <= 150000; ++id) map[id] = id;  // the slots pass 200000
    // 150000 ids from the loop plus the one set aside; counting it again when the slots pass it
    // would give 150002.
    EXPECT_EQ(map.size(), 150001u);
    ASSERT_NE(map.find(200000), nullptr);
    EXPECT_EQ(*map.find(200000), 7);
    EXPECT_TRUE(map.erase(200000));
    EXPECT_FALSE(map.erase(200000));
    EXPECT_EQ(map.find(200000), nullptr);
    EXPECT_EQ(map.size(), 150000u);
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find(5), nullptr);
}

TEST(IdMap, ANewEntryStartsValueInitialised) {
    IdMap<std::int32_t> map;
    EXPECT_EQ(map[3], 0);
    EXPECT_EQ(map[-3], 0);
    map[3] = 9;
    map.erase(3);
    // The entry must start at 0 again and not show the erased 9.
    EXPECT_EQ(map[3], 0);
}

}  // namespace
}  // namespace orlek
