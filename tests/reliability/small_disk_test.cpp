// The store on a real small file system, a 512 KiB tmpfs mounted for each test (as root, as CI
// runs; skipped with a message where mounting is not allowed). The journal once grew with every
// save until the disk was full, and then no save landed again, in that run or the next.
#include "driver/game_app.h"
#include "content/store_notice.h"
#include "platform/store/pref_store.h"
#include "platform/store/temp_folder.h"
#include "platform/ui/widgets.h"
#include "reliability/child_process.h"
#include "content/gameplay/level_data.h"
#include "session/saved_state.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace nq::test {
namespace {

namespace fs = std::filesystem;

class SmallDisk : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(disk);
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=512k,mode=0755") != 0)
            GTEST_SKIP() << "cannot mount a 512 KiB tmpfs here: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override {
        if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
    }

    // Fills the disk with a file of its own until only `left` bytes are free.
    void fill_disk(std::size_t left = 0) {
        const int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) {}
        ::close(fd);
        if (left > 0) fs::resize_file(filler(), fs::file_size(filler()) - std::min(left, fs::file_size(filler())));
    }
    void free_disk() { fs::remove(filler()); }
    std::uintmax_t free_bytes() const {
        struct statvfs st {};
        ::statvfs(disk.c_str(), &st);
        return static_cast<std::uintmax_t>(st.f_bavail) * st.f_frsize;
    }
    std::uintmax_t journal_bytes() const {
        std::error_code ec;
        const auto n = fs::file_size(disk / "prefs.db-wal", ec);
        return ec ? 0 : n;
    }
    fs::path filler() const { return disk / "filler"; }

    TempFolder dir;
    fs::path disk = dir / "disk";
    fs::path file = disk / "prefs.db";
    bool mounted = false;
};

// A session's worth of saves and more: every one lands and the journal stays a few pages long.
TEST_F(SmallDisk, ThousandsOfSavesKeepTheJournalSmall) {
    auto store = PrefStore::open(file, {});
    std::uintmax_t largest = 0;
    for (int i = 0; i < 3000; ++i) {
        saved::credit_coins(*store, 5);
        store->set_int("SelectLevel", i % 10 + 1);
        if (i % 25 == 0) store->flush();
        ASSERT_TRUE(store->saved()) << "save " << i << " did not land";
        largest = std::max(largest, journal_bytes());
    }
    EXPECT_LT(largest, 96u * 1024u) << "the journal grew to " << largest << " bytes";
    store.reset();
    EXPECT_EQ(PrefStore::open(file, {})->get_int("TotalCash"), 15000);
}

// With the disk all but full, the store goes on saving in the room it already has.
TEST_F(SmallDisk, SavingGoesOnWithOnlyAFewPagesFree) {
    auto store = PrefStore::open(file, {});
    for (int i = 0; i < 40; ++i) saved::credit_coins(*store, 1);
    fill_disk(4 * 4096);
    ASSERT_LE(free_bytes(), 4u * 4096u);
    for (int i = 0; i < 500; ++i) {
        saved::credit_coins(*store, 1);
        ASSERT_TRUE(store->saved()) << "save " << i << " on the nearly full disk did not land";
    }
    store.reset();
    EXPECT_EQ(PrefStore::open(file, {})->get_int("TotalCash"), 540);
}

// A disk that really is full: the game says so once, in the log and on screen, plays on with what
// was won, and saves it when room comes back.
TEST_F(SmallDisk, FullDiskIsToldOnceAndTheCoinsLandWhenThereIsRoomAgain) {
    {
        auto store = PrefStore::open(file, {});
        saved::write(*store, saved::TotalCash, 1000);
    }
    fill_disk();
    std::vector<std::string> log;
    GameConfig cfg;
    cfg.prefs_file = file;
    cfg.log_out = [&](const std::string& line) { log.push_back(line); };
    GameApp game(cfg);
    game.start("GameMenu");
    game.step(2);
    EXPECT_EQ(saved::credit_coins(game.store(), 500), 1500);
    saved::credit_coins(game.store(), 300);
    game.step(2);
    ASSERT_TRUE(game.store().save_trouble().has_value()) << ::testing::PrintToString(log);
    EXPECT_EQ(game.store().save_trouble()->cause, PrefStore::SaveTrouble::Cause::disk_full);
    SceneObject* bar = game.engine().find("StoreNoticeBar");
    ASSERT_NE(bar, nullptr) << "the notice is shown";
    const SceneObject* text = game.engine().find("StoreNoticeText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->get<TextLabel>()->text, StoreNotice::full_disk_text);
    game.run_for(2.0);
    const auto told = std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.find("the disk is full") != std::string::npos;
    });
    EXPECT_EQ(told, 1) << "once in the log";
    EXPECT_EQ(saved::read(game.store(), saved::TotalCash), 1800);

    free_disk();
    game.run_for(1.0);
    EXPECT_TRUE(game.store().saved());
    EXPECT_EQ(PrefStore::open(file, {})->get_int("TotalCash"), 1800);
    game.run_for(StoreNotice::shown_for);
    EXPECT_EQ(game.engine().find("StoreNoticeBar"), nullptr) << "the notice goes after a while";
}

// The way it was found: the whole program twice on the small disk, each run winning and saving.
TEST_F(SmallDisk, TwoAutoplayRunsOnTheSmallDiskBothSave) {
#if defined(__SANITIZE_ADDRESS__)
    const std::string play = "1:1";
    const int per_run = 300;
#else
    const std::string play = "all";  // every level won once pays every level's score
    int per_run = 0;
    for (const auto* mode : {&builtin_level_layouts().mode1, &builtin_level_layouts().mode2})
        for (const LevelSpec& l : *mode) per_run += l.row.score;
#endif
    for (int run = 1; run <= 2; ++run) {
        ChildProcess child(ChildProcess::exec(
            ChildProcess::program_argv({"--headless", "--autoplay", play, "--prefs", file.string()})));
        EXPECT_EQ(child.wait(600.0), 0) << "run " << run << ":\n" << child.output();
        EXPECT_EQ(child.output().find("cannot save"), std::string::npos) << child.output();
        EXPECT_EQ(PrefStore::open(file, {})->get_int("TotalCash"), per_run * run) << "after run " << run;
    }
}

}  // namespace
}  // namespace nq::test
