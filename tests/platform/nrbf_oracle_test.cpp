// Streams our writer makes, read by the real BinaryFormatter (the NRBF oracle on Mono): the
// oracle must see the very graph we wrote, in its own text form.
#include <gtest/gtest.h>

#include <limits>

#include "nrbf_oracle.h"
#include "nrbf_samples.h"
#include "nrbf_text.h"
#include "platform/nrbf_reader.h"
#include "platform/nrbf_writer.h"

namespace {

using namespace engine::nrbf;
using namespace nrbf_test;

// Builds object graphs, or reads them from sample files, writes them out with our writer and lets
// the oracle judge the bytes. Every test goes through oracle_on(), which writes one file into the
// oracle's folder and runs one command on it: "check" compares with the oracle's own sample,
// "dump" prints the graph as text to set against dump_text(). SetUp() fetches the shared oracle
// first, and the tests are skipped where it can't be had.
class NrbfOracle : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why_not;
        oracle_ = oracle::get(why_not);
        // A skip in SetUp keeps the test body from running, so the bodies and oracle_on() may use
        // oracle_ without a check.
        if (!oracle_) GTEST_SKIP() << "NRBF oracle unavailable: " << why_not;
    }

    // Writes the graph under our own library and has the oracle run `command` on it.
    oracle::outcome oracle_on(const graph& g, node_id root, const std::string& command) {
        const write_result w = write(g, root);
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
        // method must return an outcome.
        EXPECT_TRUE(w.ok()) << w.error;
        // Each call overwrites the same file; that works because run() waits for the oracle to end
        // before it returns.
        const auto file = oracle_->folder() / "ours.nrbf";
        write_bytes(file, w.bytes);
        return oracle_->run({command, file.string()});
    }

    // Borrowed: the object belongs to oracle::get() and outlives every test.
    const oracle* oracle_ = nullptr;
};

TEST_F(NrbfOracle, ChecksOurSamplesAsItsOwn) {
    for (auto build : {build_game_sample, build_extras_sample}) {
        graph g;
        const node_id root = build(g);
        const auto checked = oracle_on(g, root, "check");
        // Both the exit code and the leading word must agree; the oracle's output goes into the
        // failure message, since it tells what differed.
        EXPECT_EQ(checked.exit_code, 0) << checked.out << checked.err;
        EXPECT_TRUE(checked.out.starts_with("SAME")) << checked.out;
    }
}

TEST_F(NrbfOracle, ChecksTheSamplesWeReadAndWroteBack) {
    for (const char* name : {"game.nrbf", "extras.nrbf"}) {
        // The graph comes from a file the writer had no part in, so this covers reader and writer
        // together: something lost in reading would show in the oracle's comparison.
        const read_result r = read(read_bytes(oracle_folder() / name), sample_read_options());
        ASSERT_TRUE(r.ok()) << r.error;
        const auto checked = oracle_on(r.content, r.root, "check");
        EXPECT_EQ(checked.exit_code, 0) << name << ": " << checked.out << checked.err;
        EXPECT_TRUE(checked.out.starts_with("SAME")) << checked.out;
    }
}

// Record kinds and corners the samples leave out, all in one object[].
node_id corner_cases(graph& g) {
    const sample_classes c(g);
    const type int_type = type::of(primitive_type::int32);
    const type game_type = type::user_class("游戏类");
    auto kind = [&](std::int64_t k) { return g.enumeration(c.affix_kind, k); };
    std::vector<value> items;

    const value shared_game = add_game(g, c, 7, "共享", 1, 2, 3, true);
    items.push_back(shared_game);
    // The same value again, so the stream must refer back to one object rather than hold two equal
    // ones.
    items.push_back(shared_game);
    items.push_back(g.add_list(int_type, {}));
    items.push_back(g.add_list(int_type, {}));  // shares the first one's empty array
    items.push_back(g.add_list(int_type, {1, 2, 3, 4, 5}));
    items.push_back(g.add_dictionary(type::string(), type::of(primitive_type::boolean),
                                     {{g.text("开"), true}, {g.text("关"), false}}));
    items.push_back(g.add_dictionary(type::string(), int_type, {}));
    // value() is a null, here as the value of key 2, while key 1 leads to the object already in
    // the array twice.
    items.push_back(g.add_dictionary(int_type, game_type, {{1, shared_game}, {2, value()}}));
    // Keys go in as 6 then 3, so a writer or a dump that sorted them would be noticed.
    items.push_back(g.add_dictionary(c.affix_kind, int_type, {{kind(6), 1}, {kind(3), 2}}));
    items.push_back(g.add_list(c.affix_kind, {kind(7), kind(0)}));
    items.push_back(g.add_array(c.affix_kind, {kind(1), kind(2)}));
    items.push_back(g.add_list(type::list_of(int_type), {g.add_list(int_type, {9}), g.add_list(int_type, {})}));
    items.push_back(g.add_dictionary(int_type, type::list_of(type::string()),
                                     {{1, g.add_list(type::string(), {g.text("a"), value()})}}));
    // String lengths are stored seven bits to a byte: 127 is the last that fits one byte, and 128
    // is the first that needs two.
    items.push_back(g.text(std::string(127, 'x')));
    items.push_back(g.text(std::string(128, 'y')));
    // Each pass adds nine UTF-8 bytes, so the loop ends at 20007. That is past 16383, the most a
    // two-byte length can hold, so the prefix takes three bytes.
    std::string long_text;
    while (long_text.size() < 20000) long_text += "长文本";
    items.push_back(g.text(long_text));
    items.push_back(g.text("\x01\t\n\r\"\\ 结束"));
    items.push_back(g.text(""));
    items.push_back(civil_ticks(2024, 2, 29, 23, 59, 59, 999, time_kind::utc));
    items.push_back(civil_ticks(1999, 12, 31, 0, 0, 0, 1, time_kind::local));
    items.push_back(date_ticks{max_date_ticks, time_kind::unspecified});
    // The spelled-out types matter here and below: each picks the primitive type stored in the
    // stream, where a plain literal would give an int.
    items.push_back(std::int64_t{std::numeric_limits<std::int64_t>::min()});
    items.push_back(std::uint8_t{255});
    items.push_back(std::int8_t{-128});
    items.push_back(std::int16_t{-32768});
    items.push_back(std::uint16_t{65535});
    items.push_back(std::uint32_t{4294967295u});
    items.push_back(std::uint64_t{std::numeric_limits<std::uint64_t>::max()});
    items.push_back(char32_t{U'中'});
    items.push_back(std::numeric_limits<double>::quiet_NaN());
    items.push_back(-std::numeric_limits<double>::infinity());
    items.push_back(1e21);
    items.push_back(1.5e-7);
    items.push_back(std::numeric_limits<float>::max());
    items.push_back(std::numeric_limits<float>::denorm_min());
    items.push_back(value::time_span(-36'000'000'000));
    items.push_back(g.decimal("1.5"));
    items.push_back(kind(7));
    items.push_back(kind(7));
    // Two objects among 600 slots leave null runs of 255 (0 to 254), 256 (256 to 511) and 87 (513
    // to 599). A run of up to 255 fits the record with a one-byte count; 256 is the first that
    // needs the four-byte count.
    std::vector<value> sparse(600);
    sparse[255] = add_game(g, c, 8, "中间", 2, 0, 0, false);
    sparse[512] = shared_game;
    items.push_back(g.add_array(game_type, std::move(sparse)));
    // A lone null in front and a run of two at the end, where no object follows to close the run.
    items.push_back(g.add_array(type::string(), {value(), g.text("一"), value(), value()}));
    const value machine = g.add_object(c.machine);
    g.object(*machine.node())->set("词条字典", g.add_dictionary(c.affix_kind, type::user_class("设备词条"), {}));
    items.push_back(machine);

    // The root's id exists only once the array is in the graph, so its reference to itself has to
    // be appended afterwards.
    const node_id root = g.add_array(type::object(), std::move(items));
    g.array(root)->elements.push_back(root);  // the array holds itself
    return root;
}

// A larger save: lists and dictionaries past their first growth steps, many shared objects.
node_id large_save(graph& g) {
    const sample_classes c(g);
    const type int_type = type::of(primitive_type::int32);
    const type game_type = type::user_class("游戏类");
    const type machine_type = type::user_class("设备类");
    std::vector<value> games;
    for (int i = 0; i < 40; ++i)
        games.push_back(add_game(g, c, 1000 + i, "游戏" + std::to_string(i), i % 3 + 1, i * 100, i, i % 2 == 0));
    std::vector<std::pair<value, value>> machine_lists;
    for (int kind = 1; kind <= 3; ++kind) {
        std::vector<value> machines;
        // 17 is one past 16, a capacity that a .NET list reaches by doubling from 4; the 40 games
        // pass 32 in the same way.
        for (int i = 0; i < 17; ++i) {
            std::vector<std::pair<value, value>> affixes;
            // i % 5 gives dictionaries of none to four entries, so empty ones are mixed in with
            // the filled.
            for (int a = 0; a < i % 5; ++a)
                affixes.push_back({g.enumeration(c.affix_kind, a),
                                   g.add_object(c.affix, {g.enumeration(c.affix_kind, a), a,
                                                          0.25f * static_cast<float>(a), a, g.text("#FFFFFF")})});
            const value m = g.add_object(c.machine);
            auto& o = *g.object(*m.node());
            // The second list's sixth machine gets 2 * 100 + 5 = 205; with i below 100 no two
            // machines share a number.
            o.set("主机ID", kind * 100 + i);
            o.set("主机名称", g.text("主机" + std::to_string(i)));
            // Multiples of 0.05 have no exact binary form, so the two dumps agree only if both
            // round a float to text in the same way.
            o.set("每级增加倍率", 1.0f + 0.05f * static_cast<float>(i));
            o.set("词条字典", g.add_dictionary(c.affix_kind, type::user_class("设备词条"), std::move(affixes)));
            o.set("有可选词条", i % 2 == 1);
            machines.push_back(m);
        }
        machine_lists.push_back({kind, g.add_list(machine_type, std::move(machines))});
    }
    std::vector<std::pair<value, value>> ranking;
    // rank % 7 makes names recur under different keys: ranks 1, 8 and 15 carry equal text.
    for (int rank = 1; rank <= 20; ++rank) ranking.push_back({rank, g.text("游戏厅" + std::to_string(rank % 7))});
    const value save = g.add_object(c.save);
    auto& s = *g.object(*save.node());
    s.set("钱", 2'000'000'000);
    s.set("设备字典", g.add_dictionary(int_type, type::list_of(machine_type), std::move(machine_lists)));
    // games is copied here, not moved, because the next line still picks from it; list and array
    // then refer to the same objects.
    s.set("游戏字典", g.add_dictionary(int_type, type::list_of(game_type), {{1, g.add_list(game_type, games)}}));
    s.set("本月热门游戏", g.add_array(game_type, {games[5], games[0], games[39]}));
    s.set("游戏厅全国排名", g.add_dictionary(int_type, type::string(), std::move(ranking)));
    s.set("存档ID", g.text("游戏存档"));
    return *save.node();
}

TEST_F(NrbfOracle, PrintsOurGraphsAsWeDo) {
    for (auto build : {corner_cases, large_save}) {
        graph g;
        const node_id root = build(g);
        const auto dumped = oracle_on(g, root, "dump");
        // ASSERT stops at a failed run, so its stderr is reported instead of a long text mismatch.
        ASSERT_EQ(dumped.exit_code, 0) << dumped.err;
        EXPECT_EQ(dumped.out, dump_text(g, root, sample_hints()));
    }
}

}  // namespace
