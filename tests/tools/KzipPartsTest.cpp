// The packer's parts on their own: the command line, DOS times, the UTF-8
// name rule, our block-split Zopfli stream, inflated back with zlib, and
// the estimate of Zopfli's work.
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "tools/kzip/KzipCommandLine.h"
#include "tools/kzip/MatchWork.h"
#include "tools/kzip/SplitDeflate.h"
#include "tools/kzip/ZipBuilder.h"

namespace {

// Fields left out of a case default to false, empty or 0 threads. The first non-switch argument is
// the output and the rest are patterns. Switches match in any letter case and may follow the
// output, and /rn is a switch of its own that leaves recurse off. After "--", "/r" becomes the
// output. "/tmp/out.zip", with a second '/', counts as a path. /t needs a number: bare, with
// trailing text or 1000 is refused, as are an unknown switch and a missing pattern.
TEST(KzipCommandLineTest, SwitchesInAnyCaseAndOrder) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        bool recurse = false, verbose = false, overwrite = false;
        std::string output = {};
        std::vector<std::string> filePatterns = {};
        unsigned threads = 0;
    } cases[] = {
        {{"/r", "/v", "/y", "/rn", "../Tarnlock_output.jar", "*"},
         true,
         true,
         true,
         true,
         "../Tarnlock_output.jar",
         {"*"}},
        {{"/RN", "out.zip", "/Y", "a*", "/V", "b?"},
         true,
         false,
         true,
         true,
         "out.zip",
         {"a*", "b?"}},
        {{"/R", "/tmp/out.zip", "/tmp/x/*"},
         true,
         true,
         false,
         false,
         "/tmp/out.zip",
         {"/tmp/x/*"}},
        {{"--", "/r", "/v"}, true, false, false, false, "/r", {"/v"}},
        {{"/t2", "out.zip", "*"}, true, false, false, false, "out.zip", {"*"}, 2},
        {{"out.zip", "/T16", "*"}, true, false, false, false, "out.zip", {"*"}, 16},
        {{"/r", "/q", "out.zip", "*"}, false},
        {{"/t", "out.zip", "*"}, false},
        {{"/t1000", "out.zip", "*"}, false},
        {{"/t2x", "out.zip", "*"}, false},
        {{"/r", "out.zip"}, false},
        {{"/r"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        KzipOptions options;
        std::string error;
        // The message shows the parser's error when a case that should pass is refused.
        ASSERT_EQ(c.ok, ParseKzipCommandLine(c.args, options, error)) << error;
        if (!c.ok) {
            // Every refusal must come with a message.
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(c.recurse, options.recurse);
        EXPECT_EQ(c.verbose, options.verbose);
        EXPECT_EQ(c.overwrite, options.overwrite);
        EXPECT_EQ(c.output, options.output);
        EXPECT_EQ(c.filePatterns, options.filePatterns);
        EXPECT_EQ(c.threads, options.threads);
    }
}

// Expected values pack year-1980 at bit 25, month at 21, day at 16, hour at 11, minute at 5 and
// seconds halved, so 13:45:37 stores 18. A 1970 time clamps to 1980-01-01 00:00, and 2200 clamps
// to the last value, year 127 with 29 for the seconds. A leap second 60 also stores 29, not 30.
TEST(ZipBuilderTest, DosTimesAreClampedToTheFormat) {
    struct Case {
        LocalDateTime time;
        std::uint32_t dos;
    } cases[] = {
        {{2009, 7, 15, 13, 45, 37},
         (29u << 25 | 7u << 21 | 15u << 16) | (13u << 11 | 45u << 5 | 18u)},
        {{1980, 1, 1, 0, 0, 0}, (1u << 21 | 1u << 16)},
        {{1970, 6, 1, 12, 0, 0}, (1u << 21 | 1u << 16)},
        {{2107, 12, 31, 23, 59, 59},
         (127u << 25 | 12u << 21 | 31u << 16) | (23u << 11 | 59u << 5 | 29u)},
        {{2200, 1, 1, 0, 0, 0},
         (127u << 25 | 12u << 21 | 31u << 16) | (23u << 11 | 59u << 5 | 29u)},
        {{2024, 2, 29, 23, 59, 60},
         (44u << 25 | 2u << 21 | 29u << 16) | (23u << 11 | 59u << 5 | 29u)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time.year);
        EXPECT_EQ(c.dos, ToDosDateTime(c.time));
    }
}

TEST(ZipBuilderTest, Utf8FlagOnlyForValidNonAsciiNames) {
    // Pure ASCII needs no flag. The flag is set only for well-formed UTF-8 that has a byte above
    // 0x7F.
    EXPECT_FALSE(NeedsUtf8Flag("com/x/Game.class"));
    EXPECT_TRUE(NeedsUtf8Flag("图片/中文.png"));
    EXPECT_TRUE(NeedsUtf8Flag("caf\xC3\xA9"));
    EXPECT_FALSE(NeedsUtf8Flag("caf\xE9"));             // Latin-1, not UTF-8
    EXPECT_FALSE(NeedsUtf8Flag("\xE4\xB8"));            // cut short
    EXPECT_FALSE(NeedsUtf8Flag("\xC0\xAF"));            // overlong '/'
    EXPECT_FALSE(NeedsUtf8Flag("\xED\xA0\x80.class"));  // surrogate
}

std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& stream, std::size_t size) {
    // One spare byte, so a stream that inflates to more than `size` bytes shows up as a mismatch
    // against the input.
    std::vector<std::uint8_t> out(size + 1);
    z_stream z{};
    // windowBits -15 selects raw deflate with no zlib header or trailer, the form zip entries
    // hold.
    EXPECT_EQ(Z_OK, inflateInit2(&z, -15));
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // One call with Z_FINISH suffices because the whole input and output buffers are given at
    // once.
    EXPECT_EQ(Z_STREAM_END, inflate(&z, Z_FINISH));
    EXPECT_EQ(0u, z.avail_in) << "bytes after the final block";
    out.resize(z.total_out);
    inflateEnd(&z);
    return out;
}

TEST(SplitDeflateTest, StreamsInflateToTheInputAcrossBlockSplits) {
    std::mt19937 random(11);
    std::vector<std::vector<std::uint8_t>> inputs;
    inputs.push_back({'x'});
    std::vector<std::uint8_t> text;
    for (int i = 0; i < 3000; ++i) {
        const std::string line =
            "iconst_" + std::to_string(i % 6) + " invokevirtual #" + std::to_string(i % 97) + "\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    inputs.push_back(text);
    // Text, then noise, then zeros: three kinds of data that want their own blocks.
    std::vector<std::uint8_t> mixed = text;
    // Masking with 0x0F limits the noise to 16 values: poorly compressible, but unlike the text.
    for (int i = 0; i < 20000; ++i) mixed.push_back(static_cast<std::uint8_t>(random() & 0x0F));
    mixed.insert(mixed.end(), 40000, 0);
    mixed.insert(mixed.end(), text.begin(), text.end());
    inputs.push_back(mixed);

    for (const auto& input : inputs) {
        SCOPED_TRACE(input.size());
        // Splits are offsets where a new block starts. They must be sorted and each strictly
        // inside the input, so the one-byte input can have none.
        const std::vector<std::size_t> splits = ChooseBlockSplits(input.data(), input.size());
        EXPECT_TRUE(std::is_sorted(splits.begin(), splits.end()));
        for (const std::size_t s : splits) {
            EXPECT_GT(s, 0u);
            EXPECT_LT(s, input.size());
        }
        // Whatever the splits, the stream must inflate to the exact input.
        const std::vector<std::uint8_t> stream = SplitDeflate(input.data(), input.size(), 1);
        EXPECT_EQ(input, Inflate(stream, input.size()));
    }
    // The mixed input joins text, noise, zeros and text again, so it must get at least two splits.
    EXPECT_GE(ChooseBlockSplits(mixed.data(), mixed.size()).size(), 2u);
}

// The estimate that keeps Zopfli off long names of 'I' and 'l' must tell
// them by far from text that repeats its words as byte code does, and must
// not count runs of one byte.
TEST(MatchWorkTest, LongNearlyAlikeNamesCostFarMoreThanOrdinaryData) {
    // Builds text as byte-code-like lines with numbers drawn from wide ranges. Builds names as
    // "L...;" strings made from 30 random 250-character strings of 'I' and 'l', repeated until
    // they match the text's length.
    std::mt19937 random(3);
    std::string text, names;
    for (int i = 0; i < 1500; ++i) {
        text += "invokevirtual #" + std::to_string(random() % 4000) + " Lcom/game/Sprite" +
                std::to_string(random() % 300) + ";\n";
    }
    std::vector<std::string> pool(30);
    for (auto& name : pool) {
        for (int n = 0; n < 250; ++n) name += random() % 2 ? 'I' : 'l';
    }
    while (names.size() < text.size()) names += "L" + pool[random() % pool.size()] + ";";
    // Per deflated byte: what Zopfli's work is weighed against.
    const auto perDeflatedByte = [](const std::string& data) {
        // compressBound makes the buffer large enough for compress2 at level 9. The estimate is
        // divided by that compressed size, so the two inputs are weighed per byte of output.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
        std::vector<Bytef> deflated(compressBound(data.size()));
        uLongf size = deflated.size();
        EXPECT_EQ(Z_OK, compress2(deflated.data(), &size, bytes, data.size(), 9));
        return static_cast<double>(EstimateMatchWork(bytes, data.size())) / size;
    };
    EXPECT_GT(perDeflatedByte(names), 10 * perDeflatedByte(text))
        << perDeflatedByte(names) << " against " << perDeflatedByte(text);
    // A long run of a single byte and a two-byte input must both estimate zero.
    EXPECT_EQ(0.0, perDeflatedByte(std::string(100000, '\0')));
    EXPECT_EQ(0.0, perDeflatedByte("ab"));
}

}  // namespace
