// Log lines reach every sink in order, while sinks come and go and write lines of their own from
// inside a line; the lists and line room kept for that must not mix lines up.
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nq {
namespace {

TEST(Log, SinksAddedOrRemovedWhileALineIsWrittenTakeEffectFromTheNextLine) {
    Log log;
    std::vector<std::string> seen;
    int self = 0;
    int added = 0;
    self = log.add_sink([&](const std::string& line) {
        seen.push_back("self:" + line);
        log.remove_sink(self);  // removes itself while it runs
        added = log.add_sink([&](const std::string& l) { seen.push_back("added:" + l); });
    });
    log.add_sink([&](const std::string& line) { seen.push_back("other:" + line); });
    log.line("one");
    log.line("two");
    EXPECT_EQ(seen, (std::vector<std::string>{"self:one", "other:one", "other:two", "added:two"}));
    log.remove_sink(added);
    log.line("three");
    EXPECT_EQ(seen.back(), "other:three");
}

TEST(Log, ALineWrittenFromASinkReachesEverySinkWithoutSpoilingTheLineBeingWritten) {
    Engine e;
    std::vector<std::string> seen;
    bool echoed = false;
    e.log().add_sink([&](const std::string& line) {
        seen.push_back("first:" + line);
        if (!echoed) {
            echoed = true;
            e.log_line("echo of ", line, " (", std::string(40, 'x'), ")");
        }
    });
    e.log().add_sink([&](const std::string& line) { seen.push_back("second:" + line); });
    const std::string long_name = "checkpoint_ring_number_twelve";
    e.log_line(long_name, "     ", "player_plane");
    const std::string line = long_name + "     player_plane";
    const std::string echo = "echo of " + line + " (" + std::string(40, 'x') + ")";
    EXPECT_EQ(seen, (std::vector<std::string>{"first:" + line, "first:" + echo, "second:" + echo, "second:" + line}));
}

}  // namespace
}  // namespace nq
