// The oracle's sample streams, written by Mono's BinaryFormatter: our reader sees what .NET saw,
// and our writer, given the same graph and the oracle's library name, gives the same bytes.
#include <gtest/gtest.h>

#include "nrbf_samples.h"
#include "nrbf_text.h"
#include "platform/nrbf_reader.h"
#include "platform/nrbf_writer.h"

namespace {

using namespace engine::nrbf;
using namespace nrbf_test;

// One row for each oracle stream. Both file names are relative to oracle_folder(), and build makes
// the same graph without reading either file.
struct sample {
    const char* stream;
    const char* text;
    node_id (*build)(graph&);
};

const sample samples[] = {
    {"game.nrbf", "game.txt", build_game_sample},
    {"extras.nrbf", "extras.txt", build_extras_sample},
};

class NrbfSamples : public ::testing::TestWithParam<sample> {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, so the tests can rely on
    // bytes_ not being empty.
    void SetUp() override {
        folder_ = oracle_folder();
        if (folder_.empty()) GTEST_SKIP() << "the NRBF oracle's folder is missing (set ARCADE_NRBF_ORACLE)";
        bytes_ = read_bytes(folder_ / GetParam().stream);
        ASSERT_FALSE(bytes_.empty());
    }

    std::filesystem::path folder_;
    std::vector<std::uint8_t> bytes_;
};

TEST_P(NrbfSamples, ReaderSeesWhatDotNetPrinted) {
    const read_result r = read(bytes_, sample_read_options());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(dump_text(r.content, r.root, sample_hints()), read_text(folder_ / GetParam().text));
}

TEST_P(NrbfSamples, RewritingUnderTheOracleLibraryGivesTheSameBytes) {
    const read_result r = read(bytes_, sample_read_options());
    ASSERT_TRUE(r.ok()) << r.error;
    // The library name is written into the stream, so equal bytes need the oracle's name here.
    const write_result w = write(r.content, r.root, {std::string(oracle_library)});
    ASSERT_TRUE(w.ok()) << w.error;
    EXPECT_EQ(w.bytes, bytes_);
}

// The reader takes no part here, so a mistake that reader and writer share, which would cancel out
// in the rewriting test, still shows.
TEST_P(NrbfSamples, BuiltFromScratchGivesTheSameBytes) {
    graph g;
    const node_id root = GetParam().build(g);
    const write_result w = write(g, root, {std::string(oracle_library)});
    ASSERT_TRUE(w.ok()) << w.error;
    EXPECT_EQ(w.bytes, bytes_);
    EXPECT_EQ(dump_text(g, root, sample_hints()), read_text(folder_ / GetParam().text));
}

// Drops the extension, since a dot is not allowed in a test name: game.nrbf keeps 4 characters,
// extras.nrbf 6.
INSTANTIATE_TEST_SUITE_P(Oracle, NrbfSamples, ::testing::ValuesIn(samples), [](const auto& info) {
    return std::string(info.param.stream).substr(0, info.param.stream[0] == 'g' ? 4 : 6);
});

}  // namespace
