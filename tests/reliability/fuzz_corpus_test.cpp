// The fuzz targets' seed corpora (and every input a fuzz run once broke) replayed through the same
// promises the targets check, so the suite keeps them without a fuzzer; scripts/fuzz explores further.
#include "../../fuzz/fuzz_checks.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace nq::fuzz {
namespace {

namespace fs = std::filesystem;

// Pairs each file's name, used in failure messages, with its raw bytes. A missing folder makes
// directory_iterator throw, which fails the test instead of passing with no inputs.
std::vector<std::pair<std::string, std::string>> corpus(const std::string& target) {
    std::vector<std::pair<std::string, std::string>> out;
    const fs::path dir = fs::path(NQ_SOURCE_DIR) / "fuzz" / "corpus" / target;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        out.emplace_back(e.path().filename().string(),
                         std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    return out;
}

TEST(FuzzCorpus, EveryTargetKeepsItsPromisesOnItsCorpus) {
    // The process id keeps test processes running at the same time from sharing one scratch file.
    const fs::path scratch = fs::temp_directory_path() / ("nq-corpus-ppm-" + std::to_string(::getpid()) + ".ppm");
    // Lambdas without captures convert to this plain function pointer, giving the checks one
    // signature; only ppm uses the path.
    const struct {
        const char* target;
        std::string (*check)(std::string_view, const fs::path&);
    } targets[] = {
        {"unpack_time", [](std::string_view in, const fs::path&) { return check_unpack_time(in); }},
        {"prefs_cli", [](std::string_view in, const fs::path&) { return check_prefs_cli(in); }},
        {"level_file",
         [](std::string_view in, const fs::path&) {
             // The first byte chooses the flag and the rest is the file text: '1' is 49, odd, so
             // true, and '0' is 48, so false. Empty input has no first byte, and substr(1) would
             // throw on it.
             return in.empty() ? std::string() : check_level_file(in.substr(1), in[0] % 2 == 1);
         }},
        {"planes", [](std::string_view in, const fs::path&) { return check_planes(in); }},
        {"ppm", [](std::string_view in, const fs::path& f) { return check_ppm(in, f); }},
    };
    for (const auto& t : targets) {
        const auto inputs = corpus(t.target);
        // Without this, an empty corpus would pass, since the loop below would check nothing.
        EXPECT_FALSE(inputs.empty()) << t.target << " has no seed corpus";
        for (const auto& [name, bytes] : inputs) EXPECT_EQ(t.check(bytes, scratch), "") << t.target << "/" << name;
    }
    fs::remove(scratch);
}

// Nesting far deeper than any corpus file: the complaint about it must not recurse through it.
TEST(FuzzCorpus, DeeplyNestedLevelFileGetsAComplaintNotACrash) {
    // Each text holds 400,000 brackets, placed once in a top-level field and once inside a level
    // entry.
    const std::size_t depth = 200000;
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    for (const std::string& text :
         {"{\"flight_starts\": " + deep + "}", "{\"levels\": [{\"level\": 2, \"checkpoints\": " + deep + "}]}"}) {
        EXPECT_EQ(check_level_file(text, false), "");
        // The check returns only a verdict, so the text is read again here to look at the
        // complaints themselves, into new layouts each time.
        LevelLayouts layouts = builtin_level_layouts();
        std::vector<std::string> errors;
        read_level_file(text, std::string(mode1_file_name), layouts, errors);
        EXPECT_FALSE(errors.empty());
        for (const auto& e : errors) EXPECT_LT(e.size(), 300u) << "a complaint should quote, not copy, the file";
    }
}

}  // namespace
}  // namespace nq::fuzz
