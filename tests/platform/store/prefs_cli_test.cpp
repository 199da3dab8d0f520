#include "platform/store/prefs_cli.h"

#include "platform/store/temp_folder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace nq {
namespace {

struct CliRun {
    int status;
    std::string out, err;
};

CliRun run(PrefStore& store, std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = run_prefs_cli(args, store, out, err);
    return {status, out.str(), err.str()};
}

TEST(PrefsCli, SetThenGetRoundTripsThroughTheFile) {
    test::TempFolder dir;
    {
        auto store = PrefStore::open(dir / "prefs.db", {});
        EXPECT_EQ(run(*store, {"set", "TotalCash", "int", "-250"}).status, 0);
        EXPECT_EQ(run(*store, {"set", "Volume", "float", "0.2"}).status, 0);
        EXPECT_EQ(run(*store, {"set", "Gdpr", "string", "Show Relevant"}).status, 0);
        EXPECT_EQ(run(*store, {"set", "Sound", "int", "+1"}).status, 0);
        EXPECT_EQ(run(*store, {"set", "Gone", "int", "1"}).status, 0);
        EXPECT_EQ(run(*store, {"unset", "Gone"}).status, 0);
    }
    auto store = PrefStore::open(dir / "prefs.db", {});
    const CliRun cash = run(*store, {"get", "TotalCash"});
    EXPECT_EQ(cash.status, 0);
    EXPECT_EQ(cash.out, "-250\n");
    EXPECT_EQ(run(*store, {"get", "Volume"}).out, "0.2\n");
    EXPECT_EQ(store->get_float("Volume"), 0.2f);
    const CliRun listed = run(*store, {"list"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(listed.out, "Gdpr string Show Relevant\nSound int 1\nTotalCash int -250\nVolume float 0.2\n");
}

struct BadCall {
    std::vector<std::string> args;
    int status;
    const char* says;   // part of the message on the error stream
};

TEST(PrefsCli, BadCallsAreRefusedAndChangeNothing) {
    const BadCall calls[] = {
        {{"get", "Missing"}, 1, "no entry named Missing"},
        {{"set", "TotalCash", "int", "12x"}, 2, "not a number"},
        {{"set", "TotalCash", "int", "2147483648"}, 2, "32-bit"},
        {{"set", "TotalCash", "int", "-2147483649"}, 2, "32-bit"},
        {{"set", "TotalCash", "int", ""}, 2, "not a number"},
        {{"set", "TotalCash", "int", "1.5"}, 2, "not a number"},
        {{"set", "Volume", "float", "loud"}, 2, "not a number"},
        {{"set", "Volume", "float", "nan"}, 2, "not a finite number"},
        {{"set", "Volume", "float", "1e39"}, 2, "out of range"},
        {{"set", "Volume", "bool", "1"}, 2, "unknown type 'bool'"},
        {{"set", "Volume", "float"}, 2, "usage:"},
        {{"get"}, 2, "usage:"},
        {{"list", "extra"}, 2, "usage:"},
        {{}, 2, "usage:"},
        {{"erase", "TotalCash"}, 2, "unknown command 'erase'"},
    };
    auto store = PrefStore::in_memory();
    store->set_int("TotalCash", 40);
    store->set_float("Volume", 0.5f);
    for (const auto& call : calls) {
        const CliRun r = run(*store, call.args);
        const std::string shown = call.args.empty() ? "(none)" : call.args[0];
        EXPECT_EQ(r.status, call.status) << shown << " " << r.err;
        EXPECT_NE(r.err.find(call.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    EXPECT_EQ(store->get_int("TotalCash"), 40);
    EXPECT_EQ(store->get_float("Volume"), 0.5f);
    EXPECT_EQ(store->entries().size(), 2u);
}

TEST(PrefsCli, ChangeThatCannotReachTheFileFails) {
    test::TempFolder dir;
    auto faults = std::make_shared<WriteFaults>();
    auto store = PrefStore::open(dir / "prefs.db", {}, {faults});
    faults->fail_after(0);
    const CliRun r = run(*store, {"set", "TotalCash", "int", "5"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("could not be saved"), std::string::npos) << r.err;
    EXPECT_EQ(run(*PrefStore::in_memory(), {"unset", "TotalCash"}).status, 1);
}

}  // namespace
}  // namespace nq
