/*
 * Runs prefs commands through run_prefs_cli and checks the exit status, the output text and the
 * error text. One run overload hands over a store that is already open; the other hands over a
 * path, so that opening the file is part of what is tested. After the call the tests look at the
 * store or the folder itself, to see that a refusal or a read changed nothing. Status 0 means
 * done, 1 covers a missing entry, an unsaved change or a file that is no store, and 2 covers bad
 * arguments or a path that is a FIFO.
 */
#include "platform/store/prefs_cli.h"

#include "platform/store/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>

namespace nq {
namespace {

struct CliRun {
    int status;
    std::string out, err;
};

// A few of the game's keys, as the program passes them all.
const PrefKey known[] = {
    {"TotalCash", PrefType::Int}, {"Sound", PrefType::Int}, {"Volume", PrefType::Float}, {"Gdpr", PrefType::String}};

// The streams are made anew for this call, so out and err hold the text of one command and not of
// those before it.
CliRun run(PrefStore& store, std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = run_prefs_cli(args, store, known, out, err);
    return {status, out.str(), err.str()};
}

// Takes a path instead of an open store, so what opening does on disk, and how it fails, shows in
// the result.
CliRun run(const std::filesystem::path& file, std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = run_prefs_cli(args, file, known, out, err);
    return {status, out.str(), err.str()};
}

TEST(PrefsCli, SetThenGetRoundTripsThroughTheFile) {
    test::TempFolder dir;
    {
        // This store goes out of scope with the block, before the same file is opened again, so
        // the reads below see what reached the file and not what was in memory.
        auto store = PrefStore::open(dir / "prefs.db", {});
        EXPECT_EQ(run(*store, {"set", "TotalCash", "int", "-250"}).status, 0);
        EXPECT_EQ(run(*store, {"set", "Volume", "float", "0.2"}).status, 0);
        EXPECT_EQ(run(*store, {"set", "Gdpr", "string", "Show Relevant"}).status, 0);
        // The plus sign is accepted but not kept: the list below shows Sound as 1.
        EXPECT_EQ(run(*store, {"set", "Sound", "int", "+1"}).status, 0);
        // Gone is not in known, so setting it takes --any-key, while unset takes it without the
        // flag. Its absence from the list below shows that the removal was saved as well.
        EXPECT_EQ(run(*store, {"set", "--any-key", "Gone", "int", "1"}).status, 0);
        EXPECT_EQ(run(*store, {"unset", "Gone"}).status, 0);
    }
    auto store = PrefStore::open(dir / "prefs.db", {});
    const CliRun cash = run(*store, {"get", "TotalCash"});
    EXPECT_EQ(cash.status, 0);
    EXPECT_EQ(cash.out, "-250\n");
    // A float holds 0.2 inexactly, so printing too many digits would give something like
    // 0.200000003. The short text is expected here, and the next check shows that the stored value
    // is still the same float.
    EXPECT_EQ(run(*store, {"get", "Volume"}).out, "0.2\n");
    EXPECT_EQ(store->get_float("Volume"), 0.2f);
    const CliRun listed = run(*store, {"list"});
    EXPECT_EQ(listed.status, 0);
    // The lines come in order of name, not in the order of the sets above, which began with
    // TotalCash.
    EXPECT_EQ(listed.out, "Gdpr string Show Relevant\nSound int 1\nTotalCash int -250\nVolume float 0.2\n");
}

struct BadCall {
    std::vector<std::string> args;
    int status;
    const char* says;  // part of the message on the error stream
};

TEST(PrefsCli, BadCallsAreRefusedAndChangeNothing) {
    // The two long numbers lie one step outside the 32-bit range, at either end, and 1e39 is above
    // the largest float, about 3.4e38. The same TotalCsh call stands twice because a row can look
    // for one piece of the message: first the list of keys, then the hint at --any-key.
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
        // a known key takes its own type only: a float TotalCash would read as 0 in the game
        {{"set", "TotalCash", "float", "5000"}, 2, "TotalCash is kept as int, not float"},
        {{"set", "Volume", "int", "1"}, 2, "Volume is kept as float, not int"},
        {{"set", "Gdpr", "int", "1"}, 2, "Gdpr is kept as string, not int"},
        {{"set", "--any-key", "TotalCash", "string", "lots"}, 2, "kept as int"},
        {{"set", "TotalCsh", "int", "5000"}, 2, "no key named TotalCsh; its keys are: TotalCash Sound Volume Gdpr"},
        {{"set", "TotalCsh", "int", "5000"}, 2, "--any-key"},
        {{"get", "--any-key", "TotalCash"}, 2, "usage:"},
        {{"set", "Volume", "float"}, 2, "usage:"},
        {{"get"}, 2, "usage:"},
        {{"list", "extra"}, 2, "usage:"},
        {{}, 2, "usage:"},
        {{"erase", "TotalCash"}, 2, "unknown command 'erase'"},
    };
    // The two starting values let the checks after the loop tell a refused set from one that
    // wrote. In memory even an accepted set returns 1, as it cannot be saved, so the 2 expected of
    // the set rows means a real refusal.
    auto store = PrefStore::in_memory();
    store->set_int("TotalCash", 40);
    store->set_float("Volume", 0.5f);
    for (const auto& call : calls) {
        const CliRun r = run(*store, call.args);
        // One row has no arguments, so there is no args[0] to show for it.
        const std::string shown = call.args.empty() ? "(none)" : call.args[0];
        EXPECT_EQ(r.status, call.status) << shown << " " << r.err;
        EXPECT_NE(r.err.find(call.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    EXPECT_EQ(store->get_int("TotalCash"), 40);
    EXPECT_EQ(store->get_float("Volume"), 0.5f);
    // Catches an entry that was added, such as TotalCsh, which the two value checks would miss.
    EXPECT_EQ(store->entries().size(), 2u);
}

TEST(PrefsCli, AnyKeySetsAKeyTheGameDoesNotKnow) {
    auto store = PrefStore::in_memory();
    EXPECT_EQ(run(*store, {"set", "--any-key", "Custom", "float", "2.5"}).status, 1);  // in memory: not saved
    EXPECT_EQ(store->get_float("Custom"), 2.5f);
    // The flag counts for its own call alone. Custom is in the store by now but still not in
    // known, so a set without the flag is refused.
    EXPECT_EQ(run(*store, {"set", "Custom", "float", "3"}).status, 2);
}

TEST(PrefsCli, ListShowsControlCharactersEscaped) {
    auto store = PrefStore::in_memory();
    // A hex escape in a literal takes in all the hex digits that follow it. Here \x1b ends at the
    // bracket; a digit or a letter from a to f in that place would become part of the escape.
    store->set_string("Gdpr", "Show\nRelevant\t\x1b[31m\\ \x7f");
    store->set_string("odd\rkey", "");
    const CliRun listed = run(*store, {"list"});
    // Escaping keeps an entry on one line, and doubling the backslash keeps a real one apart from
    // an escape. The empty value of the second key leaves a space at the end of its line.
    EXPECT_EQ(listed.out, "Gdpr string Show\\nRelevant\\t\\x1b[31m\\\\ \\x7f\nodd\\rkey string \n");
    EXPECT_EQ(run(*store, {"get", "Gdpr"}).out, "Show\nRelevant\t\x1b[31m\\ \x7f\n");  // the value itself
}

TEST(PrefsCli, ListAndGetWriteNothing) {
    test::TempFolder dir;
    // The data folder does not exist yet. The reads must not make it, while the set further down
    // has to make both folder and file.
    const auto file = dir / "data" / "prefs.db";
    EXPECT_EQ(run(file, {"list"}).status, 0);
    EXPECT_EQ(run(file, {"get", "TotalCash"}).status, 1);
    // The streamed text is evaluated when the check fails, so listing()[0] is not reached on an
    // empty list.
    EXPECT_TRUE(dir.listing().empty()) << "made " << dir.listing()[0];
    EXPECT_EQ(run(file, {"set", "TotalCash", "int", "40"}).status, 0);
    const std::string before = test::read_bytes(file);
    // Rewriting the file with the same content would leave its bytes equal, so the write time is
    // compared too.
    const auto stamp = std::filesystem::last_write_time(file);
    EXPECT_EQ(run(file, {"list"}).out, "TotalCash int 40\n");
    EXPECT_EQ(run(file, {"get", "TotalCash"}).out, "40\n");
    EXPECT_EQ(test::read_bytes(file), before);
    EXPECT_EQ(std::filesystem::last_write_time(file), stamp);
    EXPECT_EQ(test::TempFolder::listing_of(dir / "data"), std::vector<std::string>{"prefs.db"});
}

TEST(PrefsCli, PathThatIsNoStoreFailsWithItsReason) {
    test::TempFolder dir;
    // A plain open of a FIFO for reading waits for a writer, and none comes here, so a command
    // that did so would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    test::write_bytes(dir / "notes.txt", "Sound=1\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"fifo", {"list"}, 2, "is a FIFO"},
        {"fifo", {"set", "TotalCash", "int", "1"}, 2, "is a FIFO"},
        {"notes.txt", {"list"}, 1, "left as it is"},
        {"notes.txt", {"get", "Sound"}, 1, "left as it is"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(dir / c.name, c.args);
        EXPECT_EQ(r.status, c.status) << c.name << " " << c.args[0] << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_EQ(test::read_bytes(dir / "notes.txt"), "Sound=1\n");
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"fifo", "notes.txt"}));
}

TEST(PrefsCli, ChangeThatCannotReachTheFileFails) {
    test::TempFolder dir;
    auto faults = std::make_shared<WriteFaults>();
    auto store = PrefStore::open(dir / "prefs.db", {}, {faults});
    // Armed after the store is open, so that the set meets the fault and not the opening.
    faults->fail_after(0);
    const CliRun r = run(*store, {"set", "TotalCash", "int", "5"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("could not be saved"), std::string::npos) << r.err;
    EXPECT_EQ(run(*PrefStore::in_memory(), {"unset", "TotalCash"}).status, 1);
}

}  // namespace
}  // namespace nq
