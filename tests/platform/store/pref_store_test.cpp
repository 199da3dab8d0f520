/*
 * Drives a store of typed key-value pairs through its life on disk: set, read, save, close,
 * reopen. A fixture gives each test a temporary folder, one path in it and one log, so a test
 * usually sets up a state, closes the store, alters the file or its permissions, and opens the
 * path again to see what was kept. Write faults shared with the store make saves fail on demand,
 * and child processes stand in for killed or hanging runs. The log is shared by a test's opens, so
 * its line counts add up until cleared.
 */
#include "platform/store/pref_store.h"

#include "platform/store/held_file.h"

#include "platform/store/temp_folder.h"
#include "reliability/child_process.h"
#include "support/ordinary_user.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

namespace nq {
namespace {

using test::LogLines;
using test::TempFolder;

class PrefStoreFile : public ::testing::Test {
protected:
    // The caller owns the result, and destroying it is what closes the store; tests use a block or
    // reset() to choose that moment. A second call while the first store lives gives two stores on
    // the same file.
    std::unique_ptr<PrefStore> open(PrefStore::OpenOptions options = {}) {
        return PrefStore::open(file, log.fn(), std::move(options));
    }

    TempFolder dir;
    // Built from `dir`, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    std::filesystem::path file = dir / "prefs.db";
    LogLines log;
};

// A store with enough entries to span several pages, closed cleanly.
void fill(PrefStore& store) {
    // 300 values of 100 bytes are 30,000 bytes before keys and overhead, which puts the file well
    // past offset 4096, where one of the damages below writes. Each call outside a transaction is
    // a save of its own.
    for (int i = 0; i < 300; ++i) store.set_string("filler" + std::to_string(i), std::string(100, 'a' + i % 26));
    store.set_int("TotalCash", 4200);
}

TEST(PrefStoreMemory, AbsentKeysReadAsTheReadersDefault) {
    auto store = PrefStore::in_memory();
    EXPECT_EQ(store->get_int("SelectMode"), 0);
    EXPECT_EQ(store->get_int("QualitySet", 1), 1);
    EXPECT_EQ(store->get_float("Volume"), 0.0f);
    EXPECT_EQ(store->get_float("Volume", 0.2f), 0.2f);
    EXPECT_EQ(store->get_string("Gdpr"), "");
    EXPECT_EQ(store->get_string("Gdpr", "x"), "x");
    EXPECT_FALSE(store->has_key("Gdpr"));
    // A store without a file never counts as saved, even when nothing has been set and so nothing
    // is waiting.
    EXPECT_FALSE(store->saved());
}

TEST_F(PrefStoreFile, ValuesSurviveClosingAndReopening) {
    // The length is given because a plain literal would end at the zero byte in the middle. The
    // text has 17 bytes, and the 18th is the literal's own closing zero, so a trailing zero byte
    // must survive too.
    const std::string odd_text("Sh\xC3\xB6w \0 Relevant\n", 18);
    {
        auto store = open();
        // The lowest int is written as a subtraction because 2147483648 does not fit an int before
        // the minus sign is applied.
        store->set_int("TotalCash", -2147483647 - 1);
        store->set_int("HighestLevelM1", 3);
        store->set_float("Volume", 0.2f);
        store->set_float("Tiny", std::numeric_limits<float>::denorm_min());
        store->set_float("Broken", std::numeric_limits<float>::quiet_NaN());
        store->set_string("Gdpr", odd_text);
        store->set_int("Gone", 5);
        store->unset("Gone");
        store->set_int("Retyped", 7);
        store->set_string("Retyped", "seven");
        EXPECT_TRUE(store->saved());
    }
    auto store = open();
    EXPECT_EQ(store->get_int("TotalCash"), -2147483647 - 1);
    EXPECT_EQ(store->get_int("HighestLevelM1"), 3);
    EXPECT_EQ(store->get_float("Volume"), 0.2f);
    EXPECT_EQ(store->get_float("Tiny"), std::numeric_limits<float>::denorm_min());
    // The default of 1.0 tells a stored NaN from a lost one: had the key been dropped or become
    // unreadable, this would read 1.0.
    EXPECT_TRUE(std::isnan(store->get_float("Broken", 1.0f)));
    EXPECT_EQ(store->get_string("Gdpr"), odd_text);
    EXPECT_FALSE(store->has_key("Gone"));
    EXPECT_EQ(store->get_string("Retyped"), "seven");
    EXPECT_TRUE(log.lines.empty());

    const auto entries = store->entries();
    // Eight keys were written and Gone was removed, which leaves seven. Retyped counts once, since
    // setting it as a string replaced the int. The indexes below rely on key order: Broken, Gdpr,
    // HighestLevelM1, Retyped, Tiny, TotalCash, Volume.
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[0].key, "Broken");
    EXPECT_EQ(entries[1].key, "Gdpr");
    EXPECT_EQ(entries[4].key, "Tiny");
    EXPECT_EQ(entries[5].value, "-2147483648");
    EXPECT_EQ(entries[6].value, "0.2");
    EXPECT_EQ(entries[6].type, PrefType::Float);

    // The walk without a copy (what a replay's check hashes each second) gives the same entries,
    // the NaN, the smallest float and the lowest int written as entries() writes them.
    std::vector<PrefStore::Entry> walked;
    store->each_entry([&](std::string_view key, PrefType type, std::string_view value) {
        // The views are copied into strings at once, so the comparison below does not depend on
        // how long they stay valid after the callback returns.
        walked.push_back({std::string(key), type, std::string(value)});
    });
    ASSERT_EQ(walked.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(walked[i].key, entries[i].key);
        EXPECT_EQ(walked[i].type, entries[i].type) << entries[i].key;
        EXPECT_EQ(walked[i].value, entries[i].value) << entries[i].key;
    }
}

// A mismatched read converts nothing and harms nothing: the int 4 asked for as a float gives the
// default 1.5, and still reads as 4 afterwards. The second half shows that the type is saved along
// with the value.
TEST_F(PrefStoreFile, KeyReadAsAnotherTypeGivesTheReadersDefault) {
    auto store = open();
    store->set_int("SelectIem", 4);
    store->set_string("Gdpr", "ShowRelevant");
    EXPECT_EQ(store->get_float("SelectIem", 1.5f), 1.5f);
    EXPECT_EQ(store->get_string("SelectIem", "none"), "none");
    EXPECT_EQ(store->get_int("Gdpr", -1), -1);
    EXPECT_TRUE(store->has_key("SelectIem"));
    // Without the reset, the assignment below would open the new store before the old one was
    // closed, and the test would not cover a close.
    store.reset();
    store = open();
    EXPECT_EQ(store->get_float("SelectIem", 1.5f), 1.5f);
    EXPECT_EQ(store->get_int("SelectIem"), 4);
}

TEST_F(PrefStoreFile, PurchaseLandsWhole) {
    {
        auto store = open();
        store->set_int("TotalCash", 5000);
        EXPECT_TRUE(store->transaction([&] {
            // Reads inside a transaction see the current values, so this computes 5000 - 3000 =
            // 2000.
            store->set_int("TotalCash", store->get_int("TotalCash") - 3000);
            store->transaction([&] { store->set_int("UnlockItem2", 1); });  // joins the outer one
        }));
    }
    auto store = open();
    EXPECT_EQ(store->get_int("TotalCash"), 2000);
    EXPECT_EQ(store->get_int("UnlockItem2"), 1);
}

// The watch is what a trace of a killed run leans on: each save is announced with every key it
// carries before it starts, and closed as landed or refused; a transaction is one save.
TEST_F(PrefStoreFile, SaveWatchAnnouncesEachSaveAndHowItEnded) {
    auto faults = std::make_shared<WriteFaults>();
    // The test keeps its own reference to the faults, so it can break and heal the disk while the
    // store is running.
    auto store = open({faults});
    std::vector<std::string> told;
    store->set_save_watch([&](PrefStore::SaveStage stage, const std::vector<PrefStore::SavedKey>& keys) {
        // Each stage becomes one line of text. The keys are listed only when a save starts; the
        // closing call passes none, which is why the expected "landed" and "refused" lines are
        // bare.
        std::string line = stage == PrefStore::SaveStage::starting ? "starting"
            : stage == PrefStore::SaveStage::landed                ? "landed"
                                                                   : "refused";
        for (const auto& k : keys)
            line += " " + k.entry.key +
                (k.removed ? "=-" : "=" + std::string(pref_type_name(k.entry.type)) + ":" + k.entry.value);
        told.push_back(line);
    });
    store->set_int("TotalCash", 5000);
    store->transaction([&] {
        store->set_int("TotalCash", 2000);
        store->set_int("UnlockItem2", 1);
    });
    // Zero good writes are allowed from here, so the very next save is refused. The volume stays
    // in memory and is still owed to the disk.
    faults->fail_after(0);
    store->set_float("Volume", 0.5f);
    faults->heal();
    // Gdpr was never set, yet removing it is announced as a save like any other. The two keys then
    // come in key order, not in the order they were changed.
    store->unset("Gdpr");  // carries the held volume along
    const std::vector<std::string> expected = {
        "starting TotalCash=int:5000",
        "landed",
        "starting TotalCash=int:2000 UnlockItem2=int:1",
        "landed",
        "starting Volume=float:0.5",
        "refused",
        "starting Gdpr=- Volume=float:0.5",
        "landed",
    };
    EXPECT_EQ(told, expected);
}

// The disk gives out at every possible write of the commit in turn: each time the purchase is on
// disk entirely or not at all; in memory it stays whole, and it lands whole once the disk heals.
TEST_F(PrefStoreFile, PurchaseLandsWholeOrNotAtAllWhereverTheDiskFails) {
    auto faults = std::make_shared<WriteFaults>();
    bool landed = false;
    // Each pass allows one more good write than the last, and the loop ends with the first pass in
    // which the purchase lands. That way a failure is placed before every write the commit makes,
    // however many there are.
    for (int ok_writes = 0; !landed; ++ok_writes) {
        // Stops the loop from running forever if the transaction keeps reporting failure.
        ASSERT_LT(ok_writes, 50) << "the purchase never landed";
        // The folder is emptied so that each pass starts from 5000 with no UnlockItem2. The
        // previous pass's store is already closed here, as it was local to the loop body.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        auto store = open({faults});
        store->set_int("TotalCash", 5000);
        store->set_int("SelectIem", 0);
        // The two kinds of failure alternate: pass 0 meets a full disk, pass 1 an I/O error, and
        // so on. The count starts only now, after the two set-up saves have landed.
        faults->fail_after(ok_writes, ok_writes % 2 ? WriteFaults::Kind::io_error : WriteFaults::Kind::disk_full);
        landed = store->transaction([&] {
            store->add_int("TotalCash", -3000);
            store->set_int("UnlockItem2", 1);
            store->set_int("SelectIem", 1);
        });
        // Checked whether or not the save landed: a refused transaction keeps its values in
        // memory, so 5000 - 3000 reads as 2000 either way.
        EXPECT_TRUE(store->get_int("TotalCash") == 2000 && store->get_int("UnlockItem2") == 1 &&
                    store->get_int("SelectIem") == 1)
            << "in memory after " << ok_writes << " good writes";
        // Opens a second store on the same path, without faults, while the first is still open. It
        // sees only what was committed, not what the first store holds in memory. "torn" is any
        // mix, such as 2000 in cash without the item.
        auto on_disk = [&] {
            auto reader = open();
            const bool whole = reader->get_int("TotalCash") == 2000 && reader->get_int("UnlockItem2") == 1;
            const bool none = reader->get_int("TotalCash") == 5000 && !reader->has_key("UnlockItem2");
            return whole ? std::string("whole") : none ? std::string("none") : std::string("torn");
        };
        EXPECT_EQ(on_disk(), landed ? "whole" : "none") << "after " << ok_writes << " good writes";
        faults->heal();
        // In the last pass nothing is waiting any more, and retry() must still report success.
        EXPECT_TRUE(store->retry());
        EXPECT_EQ(on_disk(), "whole") << "after " << ok_writes << " good writes and a retry";
    }
}

TEST_F(PrefStoreFile, TransactionThatThrowsChangesNothing) {
    auto store = open();
    store->set_int("TotalCash", 900);
    // The exception passes through transaction() to the caller, after both changes have been
    // undone in memory. This differs from a refused save, which keeps its changes in memory.
    EXPECT_THROW(store->transaction([&] {
        store->set_int("TotalCash", 100);
        store->set_int("HighestLevelM2", 4);
        throw std::runtime_error("interrupted");
    }),
                 std::runtime_error);
    EXPECT_EQ(store->get_int("TotalCash"), 900);
    EXPECT_FALSE(store->has_key("HighestLevelM2"));
    store.reset();
    // The same values are read from the file, so nothing from the abandoned transaction reached
    // the disk either.
    store = open();
    EXPECT_EQ(store->get_int("TotalCash"), 900);
    EXPECT_FALSE(store->has_key("HighestLevelM2"));
}

TEST_F(PrefStoreFile, FullDiskKeepsValuesInMemoryLogsOnceAndSavesThemLater) {
    auto faults = std::make_shared<WriteFaults>();
    {
        auto store = open({faults});
        store->set_int("TotalCash", 10);
        faults->fail_after(0);
        store->set_int("TotalCash", 20);
        store->set_float("Volume", 0.5f);
        store->set_int("Sound", 1);
        // Removing and setting the same key while the disk is full leaves one outcome, the latest:
        // 30 is read now and again after reopening.
        store->unset("TotalCash");
        store->set_int("TotalCash", 30);
        EXPECT_EQ(store->get_int("TotalCash"), 30);
        EXPECT_EQ(store->get_float("Volume"), 0.5f);
        EXPECT_FALSE(store->saved());
        // Five changes could not be saved, but only the first failure is logged; the failing
        // transaction below adds no line either.
        EXPECT_EQ(log.lines.size(), 1u);
        // False means that the changes are not on disk. It does not mean that they were undone.
        EXPECT_FALSE(store->transaction([&] { store->set_int("UnlockItem3", 1); }));
        EXPECT_EQ(store->get_int("UnlockItem3"), 1);  // held, not taken back
        EXPECT_EQ(log.lines.size(), 1u);

        faults->heal();
        store->set_int("GameType", 2);  // the first write that works carries the held ones along
        EXPECT_TRUE(store->saved());
        // The second line comes with the recovery, so an outage costs two lines however many saves
        // fail during it.
        EXPECT_EQ(log.lines.size(), 2u);
    }
    auto store = open();
    EXPECT_EQ(store->get_int("TotalCash"), 30);
    EXPECT_EQ(store->get_float("Volume"), 0.5f);
    EXPECT_EQ(store->get_int("Sound"), 1);
    EXPECT_EQ(store->get_int("GameType"), 2);
    EXPECT_EQ(store->get_int("UnlockItem3"), 1);
}

TEST_F(PrefStoreFile, HeldValuesAreSavedAtCloseOnceTheDiskRecovers) {
    auto faults = std::make_shared<WriteFaults>();
    {
        auto store = open({faults});
        faults->fail_after(0, WriteFaults::Kind::io_error);
        store->set_int("HighestLevelM1", 6);
        // A flush that fails must not drop the held value. After the disk heals no further write
        // is made, so closing the store is the only step left that can save it.
        store->flush();
        EXPECT_FALSE(store->saved());
        faults->heal();
    }
    EXPECT_EQ(open()->get_int("HighestLevelM1"), 6);
}

struct Damage {
    const char* name;
    // Takes the file's whole contents by value and returns what to write in their place, so it may
    // change the length as well as the bytes.
    std::string (*apply)(std::string bytes);
};

const Damage damages[] = {
    {"truncated", [](std::string b) { return b.substr(0, b.size() / 2); }},
    {"zeroed", [](std::string b) { return std::string(b.size(), '\0'); }},
    {"flipped_header",
     [](std::string b) {
         // Byte 3 lies in the fixed text that opens every SQLite file. Flipping this bit turns the
         // "i" of "SQLite" into "I", so the file no longer passes for a database.
         b[3] = static_cast<char>(b[3] ^ 0x20);
         return b;
     }},
    {"flipped_page",
     [](std::string b) {
         // Inverts 12 bytes from offset 4096 and leaves everything before them intact, so the
         // opening of the file still looks right. The file must be at least 4108 bytes long, which
         // fill() ensures.
         for (size_t i = 4096; i < 4096 + 12; ++i) b[i] = static_cast<char>(b[i] ^ 0xFF);
         return b;
     }},
    {"plain_text", [](std::string) { return std::string("Sound=1\nVolume=0.2\n"); }},
};

class PrefStoreDamagedFile : public PrefStoreFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefStoreDamagedFile, IsMovedAsideAndAFreshStoreWorks) {
    {
        auto store = open();
        fill(*store);
    }
    // A clean close leaves no log beside the file. The bytes read next are therefore the whole
    // store, and there is no second copy of the data from which the damage could be made good.
    ASSERT_EQ(dir.listing(), std::vector<std::string>{"prefs.db"});
    const std::string damaged = GetParam().apply(test::read_bytes(file));
    test::write_bytes(file, damaged);

    auto store = open();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("moved aside"), std::string::npos) << log.lines[0];
    // None of the old entries are salvaged, even where part of the file could still be read.
    EXPECT_TRUE(store->entries().empty());
    store->set_int("TotalCash", 7);
    EXPECT_TRUE(store->saved());
    store.reset();

    std::optional<std::filesystem::path> aside;
    for (const auto& name : dir.listing())
        if (name.rfind("prefs.db.corrupt-", 0) == 0) aside = dir / name;
    ASSERT_TRUE(aside) << "nothing moved aside";
    // The moved file is byte for byte the damaged one, so whatever can be rescued from it is still
    // there.
    EXPECT_EQ(test::read_bytes(*aside), damaged);
    EXPECT_EQ(open()->get_int("TotalCash"), 7);
    // Still the one line from the first open: the fresh store that took the damaged file's place
    // opens without complaint.
    EXPECT_EQ(log.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(PrefStore, PrefStoreDamagedFile, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreFile, UncreatableFolderRunsFromMemoryAndLogsOnce) {
    test::write_bytes(dir / "blocker", "a file where a folder should be");
    // "blocker" is a regular file, so no folder can be created under it, whatever rights the user
    // has.
    auto store = PrefStore::open(dir / "blocker" / "sub" / "prefs.db", log.fn());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    store->set_int("TotalCash", 3);
    // True here although nothing reaches a disk: with no file behind the store, there is no save
    // to be refused. saved() is what tells the caller that the values will not last.
    EXPECT_TRUE(store->transaction([&] { store->set_int("UnlockItem2", 1); }));
    EXPECT_EQ(store->get_int("TotalCash"), 3);
    EXPECT_EQ(store->get_int("UnlockItem2"), 1);
    EXPECT_FALSE(store->saved());
    EXPECT_TRUE(store->file().empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

namespace fsp = std::filesystem;
constexpr fsp::perms read_only = fsp::perms::owner_read;
// The execute bit on a folder is what lets files inside it be reached. Without the write bit none
// can be created, renamed or removed there, and that includes SQLite's side files.
constexpr fsp::perms read_only_folder = fsp::perms::owner_read | fsp::perms::owner_exec;

struct Lock {
    const char* name;
    fsp::perms folder;
    fsp::perms file;
};
// In the second case the folder can still be written, so side files could be made next to a file
// that cannot be changed.
const Lock locks[] = {
    {"read_only_folder", read_only_folder, read_only},
    {"read_only_file", fsp::perms::owner_all, read_only},
};

class PrefStoreLockedFile : public PrefStoreFile, public ::testing::WithParamInterface<Lock> {};

TEST_P(PrefStoreLockedFile, KeepsSavedValuesAndHoldsChangesInMemory) {
    // Permission bits do not stop root, so the body has to run as an ordinary user for the locks
    // to have any effect.
    test::as_ordinary_user(dir.path(), [&] {
        {
            auto store = open();
            store->set_int("TotalCash", 800);
        }
        fsp::permissions(file, GetParam().file);
        fsp::permissions(dir.path(), GetParam().folder);
        auto store = open();
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(store->file_state(), StoreFile::read_only);
        EXPECT_EQ(store->get_int("TotalCash"), 800);
        store->set_int("TotalCash", 900);
        store->set_int("Sound", 1);
        EXPECT_EQ(store->get_int("TotalCash"), 900);
        EXPECT_FALSE(store->saved());
        EXPECT_EQ(log.lines.size(), 1u);
        // The store is closed while the locks are still on, so the values 900 and 1 have no chance
        // of being saved late.
        store.reset();
        fsp::permissions(dir.path(), fsp::perms::owner_all);
        fsp::permissions(file, fsp::perms::owner_read | fsp::perms::owner_write);
        // The old 800 is back and the folder holds nothing else: changes made to a read-only store
        // end with it and are not kept in a file beside it.
        EXPECT_EQ(open()->get_int("TotalCash"), 800);
        EXPECT_EQ(dir.listing(), std::vector<std::string>{"prefs.db"});
    });
}

INSTANTIATE_TEST_SUITE_P(PrefStore, PrefStoreLockedFile, ::testing::ValuesIn(locks),
                         [](const auto& info) { return std::string(info.param.name); });

// An intact store the player may not read is theirs to mend: it stays where it is, untouched.
TEST_F(PrefStoreFile, FileThatCannotBeReadIsLeftInPlace) {
    test::as_ordinary_user(dir.path(), [&] {
        {
            auto store = open();
            store->set_int("TotalCash", 800);
        }
        const std::string before = test::read_bytes(file);
        // Without even the read right, the store cannot tell whether the contents are intact, so
        // it must not treat them as damaged and move them aside as it does with a corrupt file.
        fsp::permissions(file, fsp::perms::none);
        auto store = open();
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("cannot read"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("left as it is"), std::string::npos) << log.lines[0];
        EXPECT_EQ(store->file_state(), StoreFile::unusable);
        EXPECT_EQ(store->get_int("TotalCash"), 0);
        store->set_int("Sound", 1);
        EXPECT_EQ(store->get_int("Sound"), 1);
        EXPECT_FALSE(store->saved());
        store.reset();
        EXPECT_EQ(dir.listing(), std::vector<std::string>{"prefs.db"});
        // The right to read has to be given back first, or the comparison itself could not open
        // the file.
        fsp::permissions(file, fsp::perms::owner_read | fsp::perms::owner_write);
        EXPECT_EQ(test::read_bytes(file), before);
        EXPECT_EQ(open()->get_int("TotalCash"), 800);
    });
}

// What a game killed after its last saves leaves: the newest commits only in the log beside the
// file. `last_saves` runs in a child that dies without closing the store.
void kill_after(const fsp::path& file, const std::function<void(PrefStore&)>& last_saves) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // _exit() runs no destructors, so this store is never closed and the log is not folded
        // into the file. Leaving the block normally would close it and defeat the purpose.
        auto store = PrefStore::open(file, {});
        last_saves(*store);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Killed before anything was folded into the file: its header does not carry our mark yet, only
// the log does. It is still the player's store.
TEST_F(PrefStoreFile, KilledFirstRunIsStillOurs) {
    kill_after(file, [](PrefStore& store) { store.set_int("TotalCash", 300); });
    // Confirms the starting point: the save is in the log. With an empty log the test would not
    // cover this case at all.
    ASSERT_TRUE(fsp::file_size(dir / "prefs.db-wal") > 0);
    auto store = open();
    EXPECT_EQ(store->file_state(), StoreFile::in_use);
    EXPECT_EQ(store->get_int("TotalCash"), 300);
    // The message is evaluated only when the check fails, and then there is a first line to show.
    EXPECT_TRUE(log.lines.empty()) << log.lines[0];
}

// What a close leaves when the file will not take the last changes: they are kept beside it and
// the next open saves them, as what they add, once. Meanwhile another writer raised the balance.
class PrefStoreHeldAtClose : public PrefStoreFile {
protected:
    // Leaves 5000 in the file and, beside it, a held set that adds 300. Applied as an addition
    // this gives 5300; saving the first store's own total would give 1300 and wipe out the other
    // writer's change.
    void SetUp() override {
        auto faults = std::make_shared<WriteFaults>();
        auto store = open({faults});
        store->set_int("TotalCash", 1000);
        faults->fail_after(0, WriteFaults::Kind::io_error);
        EXPECT_FALSE(store->transaction([&] {
            store->add_int("TotalCash", 300);
            store->raise_int("HighestLevelM1", 1);
            // The space, the percent sign and the line break check that a value survives being
            // written to the held file, whose changes are lines with parts separated by spaces.
            store->set_string("Name", "a b%\n");
        }));
        PrefStore::open(file, {})->set_int("TotalCash", 5000);  // another writer, while it is held
        // The faults are still on, so the close cannot save to the store and has to write the held
        // file.
        store.reset();
        ASSERT_TRUE(fsp::exists(held)) << (log.lines.empty() ? "" : log.lines.back());
        EXPECT_NE(log.lines.back().find("kept in prefs.db-held"), std::string::npos) << log.lines.back();
        // Each test built on this fixture counts log lines from its own first open.
        log.lines.clear();
    }
    fsp::path held = dir / "prefs.db-held";
};

TEST_F(PrefStoreHeldAtClose, NextOpenSavesThemOnceAsWhatTheyAdd) {
    const std::string kept = test::read_bytes(held);
    {
        PrefStore::OpenOptions look;
        look.read_only = true;
        // The temporary store is closed at the end of this statement. The held file must be
        // unchanged afterwards, or the next real open would have nothing to apply.
        EXPECT_EQ(open(look)->get_int("TotalCash"), 5000) << "a tool that only looks applies nothing";
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("not shown here"), std::string::npos) << log.lines[0];
        EXPECT_EQ(test::read_bytes(held), kept);
        log.lines.clear();
    }
    {
        auto store = open();
        EXPECT_EQ(store->get_int("TotalCash"), 5300);
        EXPECT_EQ(store->get_int("HighestLevelM1"), 1);
        EXPECT_EQ(store->get_string("Name"), "a b%\n");
        EXPECT_TRUE(store->saved());
    }
    EXPECT_FALSE(fsp::exists(held));
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"prefs.db"});
    // A launch killed after saving them but before removing the file: they are not saved again.
    test::write_bytes(held, kept);
    auto store = open();
    EXPECT_EQ(store->get_int("TotalCash"), 5300);
    EXPECT_FALSE(fsp::exists(held));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[1].find("saved already"), std::string::npos) << log.lines[1];
}

// Two sets held at two closes and saved, then a copy of the first put back beside the store: every
// set ever saved stays known, so none is paid twice (once only the last one was, and the copy paid
// its 300 again).
TEST_F(PrefStoreHeldAtClose, EverySetSavedStaysSavedWhenACopyIsPutBack) {
    const std::string first = test::read_bytes(held);
    EXPECT_EQ(open()->get_int("TotalCash"), 5300);
    {
        auto faults = std::make_shared<WriteFaults>();
        auto store = open({faults});
        faults->fail_after(0, WriteFaults::Kind::io_error);
        // The same change as in the first set, and no heal follows, so the close holds it.
        // Reaching 5600 shows that the two sets are told apart by more than what they change.
        store->add_int("TotalCash", 300);
    }
    ASSERT_TRUE(fsp::exists(held));
    EXPECT_EQ(open()->get_int("TotalCash"), 5600);
    // The second round checks that recognising a set does not make the store forget it. A set paid
    // again would show as 5900.
    for (int again = 0; again < 2; ++again) {
        test::write_bytes(held, first);
        log.lines.clear();
        EXPECT_EQ(open()->get_int("TotalCash"), 5600);
        EXPECT_FALSE(fsp::exists(held));
        ASSERT_FALSE(log.lines.empty());
        EXPECT_NE(log.lines.back().find("saved already"), std::string::npos) << log.lines.back();
    }
}

// A held change whose number is past every int (a file written by hand or by another program, with
// a checksum that matches): the sum saturates at the int range, the same in every build.
TEST_F(PrefStoreHeldAtClose, AnAddPastTheIntRangeSaturates) {
    struct Case {
        const char* line;
        int total;
    };
    // In the first case even a 64-bit sum would overflow: 5000 is added to the largest 64-bit
    // number. The result must be 2147483647, not a wrapped value. The third number has 20 digits
    // and does not fit 64 bits at all.
    const Case cases[] = {
        {"TotalCash add 9223372036854775807", std::numeric_limits<int>::max()},
        {"TotalCash add -9223372036854775808", std::numeric_limits<int>::min()},
        {"TotalCash add 99999999999999999999", 5000},  // not a number of the file's range: ignored whole
    };
    for (const Case& c : cases) {
        // Sets the same start for each case. In the first pass this open also takes in the set
        // held by SetUp(), and the 5000 then overwrites its result.
        PrefStore::open(file, {})->set_int("TotalCash", 5000);
        std::string error;
        // Each case gets a new id, since a set with a known id would be dropped as saved already
        // and the sum never made.
        ASSERT_TRUE(held_file::write(file, {held_file::new_id(), {c.line}}, error)) << error;
        EXPECT_EQ(open()->get_int("TotalCash"), c.total) << c.line;
        // Only the refused third case leaves this file; where there is none, remove() simply
        // returns false.
        fsp::remove(dir / "prefs.db-held.ignored");
    }
}

struct HeldDamage {
    const char* name;
    void (*apply)(const fsp::path& store, const fsp::path& held);
    // Words that the log line must contain, so that each damage is refused for its own reason and
    // not by chance for another.
    const char* said;
};
const HeldDamage held_damages[] = {
    {"cut_short",
     [](const fsp::path&, const fsp::path& held) {
         std::string b = test::read_bytes(held);
         test::write_bytes(held, b.substr(0, b.size() - 25));
     },
     "cut short"},
    {"changed_value",
     [](const fsp::path&, const fsp::path& held) {
         std::string b = test::read_bytes(held);
         // Both texts are 8 characters long, so the file keeps its length and its form, and only
         // the checksum can show that 300 became 900.
         b.replace(b.find(" add 300"), 8, " add 900");
         test::write_bytes(held, b);
     },
     "checksum"},
    {"another_store",
     [](const fsp::path& store, const fsp::path&) {
         // The same bytes, but another file: a store put in place of the one the changes were for.
         const fsp::path copy = fsp::path(store) += ".copy";
         fsp::copy_file(store, copy);
         // The rename puts the copy under the store's name. Path and contents are the same as
         // before, so only the identity of the file itself can give the exchange away.
         fsp::rename(copy, store);
     },
     "another file"},
};

class PrefStoreHeldDamaged : public PrefStoreHeldAtClose, public ::testing::WithParamInterface<HeldDamage> {};

TEST_P(PrefStoreHeldDamaged, IsIgnoredWholeAndKeptAside) {
    GetParam().apply(file, held);
    auto store = open();
    // One bad part rejects the whole set: neither the cash nor the level is applied, even if their
    // own lines are still readable.
    EXPECT_EQ(store->get_int("TotalCash"), 5000);
    EXPECT_FALSE(store->has_key("HighestLevelM1"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("is ignored"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(GetParam().said), std::string::npos) << log.lines[0];
    // The file is renamed, not deleted, so the changes can still be looked at, while the next open
    // does not find them under the name it reads.
    EXPECT_FALSE(fsp::exists(held));
    EXPECT_TRUE(fsp::exists(dir / "prefs.db-held.ignored"));
}

INSTANTIATE_TEST_SUITE_P(PrefStore, PrefStoreHeldDamaged, ::testing::ValuesIn(held_damages),
                         [](const auto& info) { return std::string(info.param.name); });

struct LogLock {
    const char* name;
    std::vector<const char*> read_only_files;  // made read-only, besides the folder when `folder_too`
    bool folder_too;
    bool drop_index;  // remove SQLite's index of the log (-shm)
    int cash;         // what the game then reads
};
// The cash shows where the values came from: 12345 was folded into the file, while 99999 exists
// only in the log.
const LogLock log_locks[] = {
    {"read_only_file", {"prefs.db"}, false, false, 99999},
    {"everything_read_only", {"prefs.db", "prefs.db-wal", "prefs.db-shm"}, true, false, 99999},
    {"read_only_file_without_index", {"prefs.db"}, false, true, 99999},
    // SQLite cannot rebuild the index where it may not write: the older values, and the log says so.
    {"read_only_folder_without_index", {"prefs.db"}, true, true, 12345},
};

class PrefStoreReadOnlyLog : public PrefStoreFile, public ::testing::WithParamInterface<LogLock> {};

TEST_P(PrefStoreReadOnlyLog, ReadsCommitsStillInTheLog) {
    const LogLock& lock = GetParam();
    test::as_ordinary_user(dir.path(), [&] {
        kill_after(file, [](PrefStore& store) {
            store.set_int("TotalCash", 12345);
            store.flush();  // folded into the file
            store.transaction([&] {
                store.set_int("TotalCash", 99999);
                store.set_int("UnlockItem2", 1);
            });
        });
        ASSERT_TRUE(fsp::file_size(dir / "prefs.db-wal") > 0);
        if (lock.drop_index) fsp::remove(dir / "prefs.db-shm");
        const std::string before = test::read_bytes(file);
        for (const char* name : lock.read_only_files) fsp::permissions(dir / name, read_only);
        if (lock.folder_too) fsp::permissions(dir.path(), read_only_folder);

        // Both ways of opening run on the same locked files, so the second pass also shows that
        // the first one changed nothing it depends on.
        for (bool tool : {false, true}) {
            log.lines.clear();
            PrefStore::OpenOptions options;
            options.read_only = tool;
            auto store = open(options);
            EXPECT_EQ(store->file_state(), StoreFile::read_only);
            EXPECT_EQ(store->get_int("TotalCash"), lock.cash) << (tool ? "read-only open" : "game's open");
            // UnlockItem2 was saved in one transaction with the 99999, so the two must appear
            // together or not at all.
            EXPECT_EQ(store->get_int("UnlockItem2"), lock.cash == 99999 ? 1 : 0);
            // Older values may be shown only if the log says so; when the newest ones were read,
            // this warning must be absent.
            const bool says_log_unread = !log.lines.empty() && log.lines[0].find("newest saves") != std::string::npos;
            EXPECT_EQ(says_log_unread, lock.cash != 99999) << (log.lines.empty() ? "" : log.lines[0]);
        }
        EXPECT_EQ(test::read_bytes(file), before);

        // The folder is made writable again so that SQLite can create its index and fold the log
        // in. The 99999 then appears even in the case that read 12345 above.
        fsp::permissions(dir.path(), fsp::perms::owner_all);
        for (const char* name : lock.read_only_files)
            fsp::permissions(dir / name, fsp::perms::owner_read | fsp::perms::owner_write);
        EXPECT_EQ(open()->get_int("TotalCash"), 99999) << "the log is still there to be folded in";
    });
}

INSTANTIATE_TEST_SUITE_P(PrefStore, PrefStoreReadOnlyLog, ::testing::ValuesIn(log_locks),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program's database named as the store, made by the sqlite3 tool.
struct Foreign {
    const char* name;
    const char* sql;
};
const Foreign foreigners[] = {
    {"rollback_journal", "CREATE TABLE places(url TEXT); INSERT INTO places VALUES('harbour');"},
    {"write_ahead_log", "PRAGMA journal_mode=WAL; CREATE TABLE places(url TEXT); INSERT INTO places VALUES('x');"},
    // our table's very layout, under another program's mark
    {"same_table_other_mark",
     "PRAGMA application_id=7; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
     "WITHOUT ROWID; INSERT INTO prefs VALUES('TotalCash', 0, 5);"},
    {"empty_but_marked", "PRAGMA application_id=7; PRAGMA user_version=3;"},
};

class PrefStoreForeignFile : public PrefStoreFile, public ::testing::WithParamInterface<Foreign> {};

TEST_P(PrefStoreForeignFile, IsNeverChanged) {
    // The shell gets the path in single quotes and the SQL in double quotes, so the statements in
    // the table can use single quotes but must not contain double quotes or dollar signs.
    const std::string cmd = "sqlite3 '" + file.string() + "' \"" + GetParam().sql + "\" >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    // The tool closes its database cleanly, even in write-ahead mode, so one file is left. Any
    // side file found after the opens below was therefore made by the store.
    ASSERT_EQ(dir.listing(), std::vector<std::string>{"prefs.db"});
    const std::string before = test::read_bytes(file);
    const auto stamp = fsp::last_write_time(file);

    for (bool tool : {false, true}) {
        log.lines.clear();
        PrefStore::OpenOptions options;
        options.read_only = tool;
        auto store = open(options);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("another program's database"), std::string::npos) << log.lines[0];
        EXPECT_EQ(store->file_state(), StoreFile::unusable);
        EXPECT_TRUE(store->entries().empty());
        store->set_int("TotalCash", 300);  // play goes on from memory
        EXPECT_EQ(store->get_int("TotalCash"), 300);
        EXPECT_FALSE(store->saved());
        // An explicit flush, with a change waiting, is the strongest push to write; the
        // comparisons after the loop show that even this leaves the file alone.
        store->flush();
    }
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"prefs.db"});
    EXPECT_EQ(test::read_bytes(file), before);
    // The time stamp also catches a write that puts back the very same bytes.
    EXPECT_EQ(fsp::last_write_time(file), stamp);
}

INSTANTIATE_TEST_SUITE_P(PrefStore, PrefStoreForeignFile, ::testing::ValuesIn(foreigners),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreFile, ReadOnlyOpenMakesNothing) {
    PrefStore::OpenOptions options;
    options.read_only = true;
    // The parent folder does not exist either, so this covers the creation of folders as well as
    // of the file.
    const fsp::path deep = dir / "new" / "prefs.db";
    auto store = PrefStore::open(deep, log.fn(), options);
    EXPECT_EQ(store->file_state(), StoreFile::none);
    // A store that is not there yet is an ordinary state for a tool that only looks, so it is not
    // logged.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(dir.listing().empty());
    {
        auto game = open();
        game->set_int("TotalCash", 4200);
    }
    const std::string before = test::read_bytes(file);
    store = open(options);
    EXPECT_EQ(store->file_state(), StoreFile::read_only);
    EXPECT_EQ(store->get_int("TotalCash"), 4200);
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"prefs.db"});
    EXPECT_EQ(test::read_bytes(file), before);
    // A damaged file is only looked at: moving it aside is the game's business.
    test::write_bytes(file, "Sound=1\n");
    store = open(options);
    EXPECT_EQ(store->file_state(), StoreFile::unusable);
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"prefs.db"});
    // The one line is from the damaged file; the two read-only opens before it were silent.
    EXPECT_EQ(log.lines.size(), 1u);
}

// Paths that name something other than a regular file. SQLite's own open() would wait forever
// on a FIFO, so each is opened in a child that is given a few seconds.
struct NotAFile {
    const char* name;
    void (*make)(const fsp::path& at);
    const char* says;
};
const NotAFile not_files[] = {
    {"fifo", [](const fsp::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "a FIFO"},
    {"link_to_dev_null", [](const fsp::path& at) { fsp::create_symlink("/dev/null", at); }, "a device"},
    {"socket",
     [](const fsp::path& at) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         // The path and its closing zero must fit the fixed array in the address. The strict
         // comparison leaves room for that zero, which the strcpy below writes.
         ASSERT_LT(at.string().size(), sizeof addr.sun_path);
         std::strcpy(addr.sun_path, at.c_str());
         // Binding is what creates the socket's entry in the folder, and the entry stays there
         // after the descriptor is closed.
         ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
         ::close(fd);
     },
     "a socket"},
    {"folder", [](const fsp::path& at) { fsp::create_directory(at); }, "a folder"},
};

class PrefStoreNotAFile : public PrefStoreFile, public ::testing::WithParamInterface<NotAFile> {};

TEST_P(PrefStoreNotAFile, IsRefusedAtOnceAndNothingIsMadeBesideIt) {
    GetParam().make(file);
    // SQLite names its journal by adding "-journal" to the database's path, so following the link
    // would put one in /dev. The state is compared before and after, since such a file may already
    // exist on the machine.
    const bool null_journal_before = fsp::exists("/dev/null-journal");
    for (bool tool : {false, true}) {
        // What the child does to the log stays in the child, so both passes expect exactly one
        // line without clearing it.
        test::ChildProcess child([&] {
            PrefStore::OpenOptions options;
            options.read_only = tool;
            auto store = open(options);
            EXPECT_EQ(store->file_state(), StoreFile::not_a_file);
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(GetParam().says), std::string::npos) << log.lines[0];
            store->set_int("TotalCash", 5);
            EXPECT_EQ(store->get_int("TotalCash"), 5);
            // _exit() does not flush the output buffers, so without this the text of a failed
            // check could be lost. The exit code carries the result, because the parent cannot see
            // checks that fail in the child.
            std::fflush(stdout);
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        });
        EXPECT_EQ(child.wait(10.0), 0) << (child.was_killed() ? "still opening after 10 s\n" : "") << child.output();
    }
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"prefs.db"});
    EXPECT_EQ(fsp::exists("/dev/null-journal"), null_journal_before);
}

INSTANTIATE_TEST_SUITE_P(PrefStore, PrefStoreNotAFile, ::testing::ValuesIn(not_files),
                         [](const auto& info) { return std::string(info.param.name); });

struct PathCase {
    const char* xdg;
    const char* home;
    const char* expected;
};

TEST(PrefStorePath, DefaultFollowsTheUsersDataFolder) {
    // XDG_DATA_HOME counts only when it is an absolute path. Empty or relative, it is passed over
    // without a note, and the path is built from HOME instead.
    const PathCase cases[] = {
        {"/data", "/home/p", "/data/new-quendral-airport/prefs.db"},
        {"", "/home/p", "/home/p/.local/share/new-quendral-airport/prefs.db"},
        {"relative", "/home/p", "/home/p/.local/share/new-quendral-airport/prefs.db"},
    };
    // Copies the value, because the pointer from getenv() may no longer be valid once the variable
    // is changed. An empty optional records that it was not set, which is not the same as being
    // empty.
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    // A null value removes the variable, so one that was absent at the start is absent again at
    // the end.
    auto put = [](const char* name, const char* v) { v ? ::setenv(name, v, 1) : ::unsetenv(name); };
    const auto xdg = keep("XDG_DATA_HOME");
    const auto home = keep("HOME");
    for (const auto& c : cases) {
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        std::string note;
        EXPECT_EQ(PrefStore::default_path(&note), std::filesystem::path(c.expected));
        EXPECT_EQ(note, "");
    }
    // Without either, the current folder, named in full: the player is told where it went.
    put("XDG_DATA_HOME", nullptr);
    put("HOME", nullptr);
    std::string note;
    const auto here = std::filesystem::current_path() / "prefs.db";
    EXPECT_EQ(PrefStore::default_path(&note), here);
    EXPECT_NE(note.find(here.string()), std::string::npos) << note;
    // The environment belongs to the whole process, so later tests would see these changes. The
    // checks above are EXPECTs, which carry on after a failure, so a failed one does not skip this
    // step.
    put("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
    put("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
}  // namespace nq
