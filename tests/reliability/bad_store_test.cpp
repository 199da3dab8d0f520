// A damaged store never stops the game: truncated, zeroed, byte-flipped and foreign files, a
// read-only folder and a full disk. Each time the real program starts and plays a monkey run to its
// end, the bad file is kept aside byte for byte, and one log line says what happened.
#include "driver/game_app.h"
#include "driver/monkey.h"
#include "content/store_notice.h"
#include "platform/store/write_faults.h"
#include "reliability/child_process.h"
#include "reliability/save_ledger.h"
#include "session/saved_state.h"
#include "support/ordinary_user.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace nq::test {
namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A store as a player's would be after some weeks: the saved state and the daily-reward
// component's own entries, over several pages of the file. Closed cleanly.
void write_played_store(const fs::path& file) {
    auto store = PrefStore::open(file, {});
    store->transaction([&] {
        saved::write(*store, saved::TotalCash, 4200);
        saved::write(*store, saved::HighestLevelM1, 4);
        saved::write(*store, saved::plane_keys()[0], 1);
        saved::write(*store, saved::plane_keys()[2], 1);
        saved::write(*store, saved::Volume, 0.6f);
        saved::write(*store, saved::Gdpr, "ShowRelevant");
        for (int day = 0; day < 200; ++day)
            store->set_string("reward_history_" + std::to_string(day),
                              std::string(60, static_cast<char>('a' + day % 26)));
    });
    store->flush();
}

struct ProgramRun {
    int status = -1;
    std::string output;
};

ProgramRun run_program(const std::vector<std::string>& args, const std::vector<std::string>& wrapper = {}) {
    ChildProcess child(ChildProcess::exec(ChildProcess::program_argv(args, wrapper)));
    ProgramRun r;
    r.status = child.wait(300.0);
    r.output = child.output();
    return r;
}

// A monkey run of some seconds from the menu on the given store.
ProgramRun play_on(const fs::path& file, const std::vector<std::string>& wrapper = {}) {
    return run_program({"--headless", "--monkey", "7", "--seconds", "20", "--prefs", file.string()}, wrapper);
}

std::vector<fs::path> kept_aside(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos &&
            e.path().extension().string().find("wal") == std::string::npos &&
            e.path().string().find("-shm") == std::string::npos)
            out.push_back(e.path());
    return out;
}

int count_lines_with(const std::string& output, const std::string& text) {
    int n = 0;
    std::size_t at = 0;
    while ((at = output.find(text, at)) != std::string::npos) {
        ++n;
        at += text.size();
    }
    return n;
}

struct Damage {
    const char* name;
    std::string (*apply)(std::string bytes);
};

const Damage damages[] = {
    {"truncated_to_half", [](std::string b) { return b.substr(0, b.size() / 2); }},
    {"truncated_inside_the_header", [](std::string b) { return b.substr(0, 60); }},
    {"zeroed", [](std::string b) { return std::string(b.size(), '\0'); }},
    {"header_zeroed", [](std::string b) { return std::string(100, '\0') + b.substr(100); }},
    {"magic_byte_flipped",
     [](std::string b) {
         b[0] = static_cast<char>(b[0] ^ 0x20);
         return b;
     }},
    {"page_size_flipped",
     [](std::string b) {
         b[16] = static_cast<char>(b[16] ^ 0x7f);
         return b;
     }},
    {"second_page_type_flipped",
     [](std::string b) {
         b[4096] = static_cast<char>(b[4096] ^ 0xff);
         return b;
     }},
    {"a_page_of_noise",
     [](std::string b) {
         for (std::size_t i = 0; i < 4096 && 8192 + i < b.size(); ++i) b[8192 + i] = static_cast<char>(i * 131 + 7);
         return b;
     }},
    {"not_sqlite_at_all", [](std::string) { return std::string("TotalCash=999999\nUnlockItem2=1\n"); }},
};

class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, GameStartsAndPlaysWithTheFileKeptAside) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    write_played_store(file);
    const std::string damaged = GetParam().apply(read_bytes(file));
    write_bytes(file, damaged);

    const ProgramRun r = play_on(file);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("monkey seed=7"), std::string::npos) << "the run did not reach its end:\n" << r.output;
    EXPECT_EQ(count_lines_with(r.output, "preferences: "), 1) << r.output;
    EXPECT_NE(r.output.find("moved aside to prefs.db.corrupt-"), std::string::npos) << r.output;

    const auto aside = kept_aside(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_bytes(aside[0]), damaged) << "the damaged file is kept as it was";
    EXPECT_EQ(integrity_check(file.string()), "ok") << "the game goes on in a fresh, sound store";
}

INSTANTIATE_TEST_SUITE_P(Reliability, DamagedStore, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

// The autopilot's run says so too, and wins its level on the fresh store.
TEST(DamagedStoreAutoplay, AutopilotPlaysOnAndTheLogSaysWhatHappened) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    write_bytes(file, "not a store at all");
    const ProgramRun r = run_program({"--headless", "--autoplay", "1:1", "--prefs", file.string()});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("1:1 won"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("moved aside to prefs.db.corrupt-"), std::string::npos) << r.output;
    EXPECT_EQ(kept_aside(dir.path()).size(), 1u);
}

// A journal of noise beside a sound file is not a store's: SQLite passes over it and the coins stay.
TEST(DamagedStoreJournal, NoiseInTheJournalLeavesTheSavedValues) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    write_played_store(file);
    write_bytes(dir.path() / "prefs.db-wal", std::string(5000, '\x5a'));
    const ProgramRun r = run_program({"--headless", "--seconds", "10", "--prefs", file.string()});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(kept_aside(dir.path()).empty());
    EXPECT_EQ(saved::read(*PrefStore::open(file, {}), saved::TotalCash), 4200);
}

// Byte flips anywhere in the file: whatever SQLite makes of them, the game plays on.
TEST(DamagedStoreFlips, FlipsAnywhereNeverStopTheGame) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    write_played_store(file);
    const std::string sound = read_bytes(file);
    for (std::size_t at :
         {std::size_t{28}, std::size_t{44}, std::size_t{100}, std::size_t{4100}, sound.size() / 3, sound.size() - 10}) {
        std::string bytes = sound;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        write_bytes(file, bytes);
        const ProgramRun r = play_on(file);
        EXPECT_EQ(r.status, 0) << "flip at " << at << ":\n" << r.output;
        EXPECT_NE(r.output.find("monkey seed=7"), std::string::npos) << "flip at " << at << ":\n" << r.output;
        EXPECT_EQ(integrity_check(file.string()), "ok") << "flip at " << at;
    }
}

// Permissions bind root only through another user: the program then runs as nobody.
std::vector<std::string> unprivileged_wrapper() {
    if (::geteuid() != 0) return {};
    return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

TEST(ReadOnlyStoreFolder, GamePlaysOnTheSavedValuesAndLeavesTheFolderAsItWas) {
    TempDir dir;
    const fs::path folder = dir.path() / "data";
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.db";
    write_played_store(file);
    const std::string before = read_bytes(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir.path(), fs::perms::others_exec | fs::perms::others_read, fs::perm_options::add);

    const ProgramRun r = play_on(file, unprivileged_wrapper());
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("monkey seed=7"), std::string::npos) << r.output;
    EXPECT_EQ(count_lines_with(r.output, "preferences: "), 1) << r.output;
    EXPECT_NE(r.output.find("cannot write"), std::string::npos) << r.output;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"prefs.db"});
    EXPECT_EQ(read_bytes(file), before);
}

// A full disk, through the store's fault hook: play goes on from memory, one line tells of it,
// and what was held back is saved once the disk has room again.
TEST(FullDisk, PlayGoesOnFromMemoryAndTheHeldValuesLandLater) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    write_played_store(file);
    auto faults = std::make_shared<WriteFaults>();
    std::vector<std::string> log;
    {
        GameConfig cfg;
        cfg.prefs_file = file;
        cfg.store_faults = faults;
        cfg.log_out = [&](const std::string& line) { log.push_back(line); };
        GameApp game(cfg);
        faults->fail_after(0, WriteFaults::Kind::disk_full);
        game.start("GameMenu");
        Monkey monkey(game, 11);
        for (int i = 0; i < 60 * 20; ++i) monkey.step();
        EXPECT_TRUE(monkey.violations().empty()) << monkey.violations().front();
        saved::write(game.store(), saved::TotalCash, 4300);  // a payout while the disk is full
        EXPECT_EQ(saved::read(game.store(), saved::TotalCash), 4300);
        EXPECT_FALSE(game.store().saved());
        faults->heal();
        for (int i = 0; i < 60; ++i) monkey.step();
        game.shutdown();
    }
    int cannot_save = 0;
    for (const auto& line : log) cannot_save += line.find("cannot save") != std::string::npos;
    EXPECT_EQ(cannot_save, 1);
    EXPECT_EQ(saved::read(*PrefStore::open(file, {}), saved::TotalCash), 4300);
}

// A save the game cannot use was told of only in the log, which a player never sees. It is told
// once on screen, in the menu, in the game's own words: why, and that progress is not kept.
struct UnusableSave {
    const char* name;
    void (*make)(const fs::path& file);  // run as an ordinary user, so permissions bind
    OpenProblem problem;
};
const UnusableSave unusable_saves[] = {
    {"unreadable",
     [](const fs::path& file) {
         write_played_store(file);
         fs::permissions(file, fs::perms::none);
     },
     OpenProblem::cannot_read},
    {"read_only",
     [](const fs::path& file) {
         write_played_store(file);
         fs::permissions(file, fs::perms::owner_read);
     },
     OpenProblem::read_only},
    {"fifo", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, OpenProblem::not_a_file},
    {"foreign",
     [](const fs::path& file) {
         const std::string cmd = "sqlite3 '" + file.string() + "' 'CREATE TABLE notes(x)' >/dev/null 2>&1";
         if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "the sqlite3 shell is not installed";
     },
     OpenProblem::foreign},
    {"sound", [](const fs::path& file) { write_played_store(file); }, OpenProblem::none},
};

class UnusableSaveNotice : public ::testing::TestWithParam<UnusableSave> {};

TEST_P(UnusableSaveNotice, IsToldOnceInTheMenu) {
    TempDir dir;
    as_ordinary_user(dir.path(), [&] {
        const fs::path file = dir.path() / "prefs.db";
        GetParam().make(file);
        if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
        GameConfig cfg;
        cfg.prefs_file = file;
        GameApp game(cfg);
        EXPECT_EQ(game.store().open_problem(), GetParam().problem);
        game.start("GameMenu");
        game.step(1);
        const char* expected = StoreNotice::open_problem_text(GetParam().problem);
        if (!expected) {
            EXPECT_EQ(game.engine().find("StoreNoticeBar"), nullptr) << "a sound save is not worth a word";
            return;
        }
        ASSERT_NE(game.engine().find("StoreNoticeBar"), nullptr);
        EXPECT_EQ(game.engine().find("StoreNoticeText")->get<TextLabel>()->text, expected);
        game.run_for(3 * StoreNotice::shown_for);
        EXPECT_NE(game.engine().find("StoreNoticeBar"), nullptr) << "it stays past the loading screen";
        game.start("GamePlay");
        game.step(2);
        EXPECT_EQ(game.engine().find("StoreNoticeBar"), nullptr) << "it goes with the menu";
        // Back in the menu after a level: once is enough.
        game.start("GameMenu");
        game.step(2);
        EXPECT_EQ(game.engine().find("StoreNoticeBar"), nullptr);
    });
}

INSTANTIATE_TEST_SUITE_P(Reliability, UnusableSaveNotice, ::testing::ValuesIn(unusable_saves),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nq::test
