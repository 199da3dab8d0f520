// The trace says when the game pauses and resumes, once per change, whichever way it was asked.
#include "session/gameplay_session.h"

namespace nq::test {
namespace {

struct PauseTrace : GameplaySession {
    std::vector<std::string> lines;
    void SetUp() override {
        engine().set_trace([this](const std::string& l) {
            if (l.find(" pause") != std::string::npos || l.find(" resume") != std::string::npos) lines.push_back(l);
        });
    }
    void key(Key k) {
        engine().input().push_key({k, true});
        frames(1);
        engine().input().push_key({k, false});
        frames(1);
    }
};

TEST_F(PauseTrace, PauseAndResumeAreTracedOnceEachWithTheGameClock) {
    start({1, 2});
    confirm_goal();
    seconds(1.0);
    key(Key::p);
    ASSERT_EQ(lines.size(), 1u);
    char at[32];
    std::snprintf(at, sizeof at, "%.2f", engine().time());
    EXPECT_EQ(lines[0], std::string(at) + " pause");
    pui().PauseGame();  // a second pause while paused changes nothing
    app.run_for(2.0);
    key(Key::escape);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], std::string(at) + " resume") << "the game clock stood still meanwhile";
    pui().ResumeGame();  // and a resume while playing
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace nq::test
