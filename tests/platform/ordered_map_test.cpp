// ordered_map: insertion order, replace in place, erase and re-insert, versions, and a long random
// run against a plain list of pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/ordered_map.h"

namespace {

using engine::ordered_map;
using string_map = ordered_map<std::string, int>;

// The tests drive a map through its public calls and then flatten it with entries() into a vector
// of pairs, so one comparison checks keys, values and order together. The copy is made in
// iteration order, so a misplaced entry fails just like a wrong value. The result shares nothing
// with the map, which a test may go on changing. Later tests add version checks, large key counts
// and a plain vector as a model.
template <class Map>
auto entries(const Map& m) {
    std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> out;
    for (const auto& [k, v] : m) out.emplace_back(k, v);
    return out;
}

using list = std::vector<std::pair<std::string, int>>;

TEST(OrderedMap, IteratesInInsertionOrder) {
    string_map m;
    // The right side of an assignment is evaluated before the left, so size() is read before
    // m[key] inserts: the first key stores 0 and the fifth stores 4.
    for (const char* key : {"街机", "vr", "主机", "a", "0"}) m[key] = static_cast<int>(m.size());
    EXPECT_EQ(entries(m), (list{{"街机", 0}, {"vr", 1}, {"主机", 2}, {"a", 3}, {"0", 4}}));
    EXPECT_EQ(m.size(), 5u);
}

TEST(OrderedMap, ReplacingAValueKeepsItsPlace) {
    string_map m{{"a", 1}, {"b", 2}, {"c", 3}};
    m["a"] = 10;
    // For a key already present the bool is false and the iterator points at the existing entry,
    // which by then holds 20.
    const auto [it, inserted] = m.insert_or_assign("b", 20);
    EXPECT_FALSE(inserted);
    EXPECT_EQ(it->second, 20);
    EXPECT_EQ(entries(m), (list{{"a", 10}, {"b", 20}, {"c", 3}}));
}

TEST(OrderedMap, EraseThenReinsertGoesToTheEnd) {
    string_map m{{"a", 1}, {"b", 2}, {"c", 3}};
    EXPECT_EQ(m.erase("a"), 1u);
    EXPECT_EQ(m.erase("a"), 0u);
    EXPECT_FALSE(m.contains("a"));
    // The key was gone, so it counts as new and lands behind c instead of in the place it left.
    m["a"] = 4;
    EXPECT_EQ(entries(m), (list{{"b", 2}, {"c", 3}, {"a", 4}}));
}

TEST(OrderedMap, InitializerListKeepsTheFirstPlaceAndTheLastValue) {
    string_map m{{"x", 1}, {"y", 2}, {"x", 3}};
    EXPECT_EQ(entries(m), (list{{"x", 3}, {"y", 2}}));
}

TEST(OrderedMap, SubscriptInsertsADefaultAtTheEnd) {
    string_map m{{"a", 1}};
    // Even a read through the subscript inserts an absent key, with a value-initialized int; a
    // pure lookup has to use find or contains.
    EXPECT_EQ(m["new"], 0);
    EXPECT_EQ(entries(m), (list{{"a", 1}, {"new", 0}}));
}

TEST(OrderedMap, TryEmplaceLeavesAnExistingEntryAlone) {
    string_map m{{"a", 1}};
    // The 5 is dropped and a keeps its 1, where insert_or_assign would have overwritten it.
    EXPECT_FALSE(m.try_emplace("a", 5).second);
    EXPECT_TRUE(m.try_emplace("b", 6).second);
    EXPECT_EQ(entries(m), (list{{"a", 1}, {"b", 6}}));
}

TEST(OrderedMap, FindAndContains) {
    string_map m{{"a", 1}, {"b", 2}};
    ASSERT_NE(m.find("b"), m.end());
    EXPECT_EQ(m.find("b")->second, 2);
    EXPECT_EQ(m.find("z"), m.end());
    EXPECT_TRUE(m.contains("a"));
    EXPECT_FALSE(m.contains(""));
    const string_map& c = m;
    EXPECT_EQ(c.find("a")->second, 1);
    EXPECT_EQ(c.find("zz"), c.end());
    string_map empty;
    EXPECT_FALSE(empty.contains("a"));
    EXPECT_EQ(empty.begin(), empty.end());
    EXPECT_TRUE(empty.empty());
}

TEST(OrderedMap, ValuesCanBeChangedThroughIteration) {
    string_map m{{"a", 1}, {"b", 2}};
    // auto& binds to the stored entries, so the product is written into the map itself.
    for (auto& [k, v] : m) v *= 10;
    EXPECT_EQ(entries(m), (list{{"a", 10}, {"b", 20}}));
    string_map::const_iterator it = m.begin();  // an iterator converts to a const_iterator
    EXPECT_EQ(it->first, "a");
}

TEST(OrderedMap, EraseWhileWalkingReturnsTheNextEntry) {
    ordered_map<int, int> m;
    for (int i = 0; i < 10; ++i) m[i] = i * i;
    for (auto it = m.begin(); it != m.end();) {
        // erase hands back the entry after the removed one, so the loop must not advance as well,
        // or it would skip an entry. Key 9 is the last one, and there the returned iterator has to
        // equal end().
        if (it->first % 3 == 0) it = m.erase(it);
        else ++it;
    }
    EXPECT_EQ(entries(m), (std::vector<std::pair<int, int>>{{1, 1}, {2, 4}, {4, 16}, {5, 25}, {7, 49}, {8, 64}}));
}

TEST(OrderedMap, VersionTellsAWalkerTheTableChanged) {
    string_map m{{"a", 1}};
    auto v = m.version();
    m["a"] = 2;
    (void)m.find("a");
    (void)m.contains("b");
    EXPECT_EQ(m.version(), v) << "a replaced value or a lookup is not a change of the table";
    // b is absent, so the bare subscript inserts it and the version moves although no value is
    // assigned.
    m["b"];
    EXPECT_NE(m.version(), v);
    v = m.version();
    m.erase("zz");
    EXPECT_EQ(m.version(), v);
    m.erase("a");
    EXPECT_NE(m.version(), v);
    v = m.version();
    // The map still holds b at this point, so clear() has something to remove.
    m.clear();
    EXPECT_NE(m.version(), v);
    EXPECT_TRUE(m.empty());
    v = m.version();
    // The version must differ from the one this map had before. Taking over the number of the
    // assigned map could match v by chance and hide the change.
    m = string_map{{"q", 1}};
    EXPECT_NE(m.version(), v);
}

TEST(OrderedMap, AppendingDuringAWalkIsSeenThroughTheVersion) {
    ordered_map<int, int> m{{1, 1}, {2, 2}};
    const auto start = m.version();
    int walked = 0;
    for (auto it = m.begin(); it != m.end(); ++it) {
        ++walked;
        // Pass one sees the old version and appends key 3; pass two counts itself, sees the new
        // version and leaves before touching the entry, hence 2.
        if (m.version() != start) break;  // the walker stops at the first change
        if (it->first == 1) m[3] = 3;
    }
    EXPECT_EQ(walked, 2);
}

TEST(OrderedMap, CopiesAreIndependentAndMovesEmptyTheSource) {
    string_map a{{"a", 1}, {"b", 2}};
    string_map b = a;
    b["a"] = 9;
    b.erase("b");
    EXPECT_EQ(entries(a), (list{{"a", 1}, {"b", 2}}));
    string_map c;
    c = a;
    c["c"] = 3;
    EXPECT_EQ(entries(c), (list{{"a", 1}, {"b", 2}, {"c", 3}}));
    string_map d = std::move(a);
    EXPECT_EQ(entries(d), (list{{"a", 1}, {"b", 2}}));
    EXPECT_TRUE(a.empty());  // NOLINT(bugprone-use-after-move): a moved-from map is empty and usable
    a["z"] = 1;
    EXPECT_EQ(entries(a), (list{{"z", 1}}));
}

// Keys that share their low bits would pile up in one probe chain without hash mixing.
TEST(OrderedMap, LargeCountsOfClusteredKeys) {
    ordered_map<long, long> m;
    constexpr long n = 200'000;
    // 1024 is 2^10, so the low ten bits of each key are zero.
    for (long i = 0; i < n; ++i) m[i * 1024] = i;
    ASSERT_EQ(m.size(), static_cast<std::size_t>(n));
    for (long i = 0; i < n; i += 2) ASSERT_EQ(m.erase(i * 1024), 1u);
    for (long i = 0; i < n; ++i) ASSERT_EQ(m.contains(i * 1024), i % 2 == 1) << i;
    long expected = 1;
    for (const auto& [k, v] : m) {
        ASSERT_EQ(v, expected);
        ASSERT_EQ(k, expected * 1024);
        expected += 2;
    }
    for (long i = 0; i < n; i += 2) m[i * 1024] = i;  // back in, at the end
    EXPECT_EQ(m.size(), static_cast<std::size_t>(n));
    // The temporary vector lives to the end of the full expression, just long enough for this
    // read. The last key put back belongs to i = 199,998.
    EXPECT_EQ(std::prev(entries(m).end())->first, (n - 2) * 1024);
}

TEST(OrderedMap, ChurnAtASmallSizeStaysSmall) {
    ordered_map<int, int> m;
    for (int i = 0; i < 100'000; ++i) {
        m[i] = i;
        // Three keys stay after this line, i - 2 to i. In the first three passes the key asked for
        // is negative and absent, so nothing is erased.
        m.erase(i - 3);
    }
    EXPECT_EQ(entries(m), (std::vector<std::pair<int, int>>{{99'997, 99'997}, {99'998, 99'998}, {99'999, 99'999}}));
}

// Random inserts, replaces and erases, compared step by step with a list of pairs.
TEST(OrderedMap, MatchesAListModelUnderRandomOperations) {
    std::mt19937 rng(2024);
    ordered_map<int, int> m;
    std::vector<std::pair<int, int>> model;
    // Captures model by reference, so each search sees its current contents.
    auto in_model = [&](int k) {
        return std::find_if(model.begin(), model.end(), [k](const auto& e) { return e.first == k; });
    };
    for (int step = 0; step < 20'000; ++step) {
        // With 300 keys over 20,000 steps, keys repeat often, so replaces and erases regularly
        // meet existing entries.
        const int key = static_cast<int>(rng() % 300);
        const int value = static_cast<int>(rng());
        switch (rng() % 4) {
            case 0:
            case 1:
                m.insert_or_assign(key, value);
                if (auto it = in_model(key); it != model.end()) it->second = value;
                else model.emplace_back(key, value);
                break;
            case 2:
                m.erase(key);
                if (auto it = in_model(key); it != model.end()) model.erase(it);
                break;
            default:
                ASSERT_EQ(m.contains(key), in_model(key) != model.end());
                break;
        }
        ASSERT_EQ(m.size(), model.size());
        // Sizes are compared at each step but whole contents once in 500, as copying them is
        // dearer. The comparison after the loop covers the steps since 19,500.
        if (step % 500 == 0) {
            ASSERT_EQ(entries(m), model) << step;
        }
    }
    EXPECT_EQ(entries(m), model);
}

}  // namespace
