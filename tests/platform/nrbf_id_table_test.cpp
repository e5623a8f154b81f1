// The reader's id table on the id sets a crafted stream would choose: progressions that share their
// low bits, negatives, the extremes; every id is found again and a repeat is caught, however the
// insert was made.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/nrbf_id_table.h"

namespace {

using engine::nrbf::id_table;

std::vector<std::int32_t> awkward_ids() {
    std::vector<std::int32_t> ids;
    for (std::int32_t k = 1; k < 64; ++k) ids.push_back(k << 25);              // one low-bit pattern
    for (std::int32_t k = 1; k <= 4000; ++k) ids.push_back(k * 4096 + 7);     // a stride of 2^12
    for (std::int32_t k = 1; k <= 4000; ++k) ids.push_back(-k);               // inline value types
    ids.push_back(std::numeric_limits<std::int32_t>::max());
    ids.push_back(std::numeric_limits<std::int32_t>::min());
    return ids;
}

TEST(NrbfIdTable, FindsEveryIdOfAwkwardSets) {
    for (const bool soon : {false, true}) {
        id_table t;
        const auto ids = awkward_ids();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (soon)
                t.insert_soon(ids[i], static_cast<std::uint32_t>(i));
            else
                EXPECT_TRUE(t.insert(ids[i], static_cast<std::uint32_t>(i)));
        }
        EXPECT_EQ(t.size(), ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(t.find(ids[i]), i) << ids[i];
        EXPECT_EQ(t.find(5), std::nullopt);
        EXPECT_EQ(t.find(0), std::nullopt);
        EXPECT_EQ(t.twice(), std::nullopt);
    }
}

TEST(NrbfIdTable, ARepeatKeepsTheFirstValueAndIsReported) {
    id_table now;
    EXPECT_TRUE(now.insert(1 << 25, 1));
    EXPECT_FALSE(now.insert(1 << 25, 2));
    EXPECT_EQ(now.find(1 << 25), 1u);

    id_table soon;
    for (std::int32_t k = 1; k <= 100; ++k) soon.insert_soon(k << 20, 0);
    soon.insert_soon(3 << 20, 9);
    EXPECT_EQ(soon.find(3 << 20), 0u);
    EXPECT_EQ(soon.twice(), 3 << 20);
}

}  // namespace
