#include "platform/store/pref_store.h"

#include "platform/store/temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>

namespace nq {
namespace {

using test::LogLines;
using test::TempFolder;

class PrefStoreFile : public ::testing::Test {
protected:
    std::unique_ptr<PrefStore> open(PrefStore::OpenOptions options = {}) {
        return PrefStore::open(file, log.fn(), std::move(options));
    }

    TempFolder dir;
    std::filesystem::path file = dir / "prefs.db";
    LogLines log;
};

// A store with enough entries to span several pages, closed cleanly.
void fill(PrefStore& store) {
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
    EXPECT_FALSE(store->saved());
}

TEST_F(PrefStoreFile, ValuesSurviveClosingAndReopening) {
    const std::string odd_text("Sh\xC3\xB6w \0 Relevant\n", 18);
    {
        auto store = open();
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
    EXPECT_TRUE(std::isnan(store->get_float("Broken", 1.0f)));
    EXPECT_EQ(store->get_string("Gdpr"), odd_text);
    EXPECT_FALSE(store->has_key("Gone"));
    EXPECT_EQ(store->get_string("Retyped"), "seven");
    EXPECT_TRUE(log.lines.empty());

    const auto entries = store->entries();
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[0].key, "Broken");
    EXPECT_EQ(entries[1].key, "Gdpr");
    EXPECT_EQ(entries[4].key, "Tiny");
    EXPECT_EQ(entries[5].value, "-2147483648");
    EXPECT_EQ(entries[6].value, "0.2");
    EXPECT_EQ(entries[6].type, PrefType::Float);
}

TEST_F(PrefStoreFile, KeyReadAsAnotherTypeGivesTheReadersDefault) {
    auto store = open();
    store->set_int("SelectIem", 4);
    store->set_string("Gdpr", "ShowRelevant");
    EXPECT_EQ(store->get_float("SelectIem", 1.5f), 1.5f);
    EXPECT_EQ(store->get_string("SelectIem", "none"), "none");
    EXPECT_EQ(store->get_int("Gdpr", -1), -1);
    EXPECT_TRUE(store->has_key("SelectIem"));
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
            store->set_int("TotalCash", store->get_int("TotalCash") - 3000);
            store->transaction([&] { store->set_int("UnlockItem2", 1); });   // joins the outer one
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
    auto store = open({faults});
    std::vector<std::string> told;
    store->set_save_watch([&](PrefStore::SaveStage stage, const std::vector<PrefStore::SavedKey>& keys) {
        std::string line = stage == PrefStore::SaveStage::starting ? "starting"
                           : stage == PrefStore::SaveStage::landed ? "landed"
                                                                   : "refused";
        for (const auto& k : keys)
            line += " " + k.entry.key + (k.removed ? "=-" : "=" + std::string(pref_type_name(k.entry.type)) + ":" +
                                                                 k.entry.value);
        told.push_back(line);
    });
    store->set_int("TotalCash", 5000);
    store->transaction([&] {
        store->set_int("TotalCash", 2000);
        store->set_int("UnlockItem2", 1);
    });
    faults->fail_after(0);
    store->set_float("Volume", 0.5f);
    faults->heal();
    store->unset("Gdpr");   // carries the held volume along
    const std::vector<std::string> expected = {
        "starting TotalCash=int:5000", "landed",
        "starting TotalCash=int:2000 UnlockItem2=int:1", "landed",
        "starting Volume=float:0.5", "refused",
        "starting Gdpr=- Volume=float:0.5", "landed",
    };
    EXPECT_EQ(told, expected);
}

// The disk gives out at every possible write of the commit in turn: each time the purchase is on
// disk entirely or not at all; in memory it stays whole, and it lands whole once the disk heals.
TEST_F(PrefStoreFile, PurchaseLandsWholeOrNotAtAllWhereverTheDiskFails) {
    auto faults = std::make_shared<WriteFaults>();
    bool landed = false;
    for (int ok_writes = 0; !landed; ++ok_writes) {
        ASSERT_LT(ok_writes, 50) << "the purchase never landed";
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        auto store = open({faults});
        store->set_int("TotalCash", 5000);
        store->set_int("SelectIem", 0);
        faults->fail_after(ok_writes, ok_writes % 2 ? WriteFaults::Kind::io_error : WriteFaults::Kind::disk_full);
        landed = store->transaction([&] {
            store->add_int("TotalCash", -3000);
            store->set_int("UnlockItem2", 1);
            store->set_int("SelectIem", 1);
        });
        EXPECT_TRUE(store->get_int("TotalCash") == 2000 && store->get_int("UnlockItem2") == 1 &&
                    store->get_int("SelectIem") == 1)
            << "in memory after " << ok_writes << " good writes";
        auto on_disk = [&] {
            auto reader = open();
            const bool whole = reader->get_int("TotalCash") == 2000 && reader->get_int("UnlockItem2") == 1;
            const bool none = reader->get_int("TotalCash") == 5000 && !reader->has_key("UnlockItem2");
            return whole ? std::string("whole") : none ? std::string("none") : std::string("torn");
        };
        EXPECT_EQ(on_disk(), landed ? "whole" : "none") << "after " << ok_writes << " good writes";
        faults->heal();
        EXPECT_TRUE(store->retry());
        EXPECT_EQ(on_disk(), "whole") << "after " << ok_writes << " good writes and a retry";
    }
}

TEST_F(PrefStoreFile, TransactionThatThrowsChangesNothing) {
    auto store = open();
    store->set_int("TotalCash", 900);
    EXPECT_THROW(store->transaction([&] {
        store->set_int("TotalCash", 100);
        store->set_int("HighestLevelM2", 4);
        throw std::runtime_error("interrupted");
    }),
                 std::runtime_error);
    EXPECT_EQ(store->get_int("TotalCash"), 900);
    EXPECT_FALSE(store->has_key("HighestLevelM2"));
    store.reset();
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
        store->unset("TotalCash");
        store->set_int("TotalCash", 30);
        EXPECT_EQ(store->get_int("TotalCash"), 30);
        EXPECT_EQ(store->get_float("Volume"), 0.5f);
        EXPECT_FALSE(store->saved());
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_FALSE(store->transaction([&] { store->set_int("UnlockItem3", 1); }));
        EXPECT_EQ(store->get_int("UnlockItem3"), 1);   // held, not taken back
        EXPECT_EQ(log.lines.size(), 1u);

        faults->heal();
        store->set_int("GameType", 2);   // the first write that works carries the held ones along
        EXPECT_TRUE(store->saved());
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
        store->flush();
        EXPECT_FALSE(store->saved());
        faults->heal();
    }
    EXPECT_EQ(open()->get_int("HighestLevelM1"), 6);
}

struct Damage {
    const char* name;
    std::string (*apply)(std::string bytes);
};

const Damage damages[] = {
    {"truncated", [](std::string b) { return b.substr(0, b.size() / 2); }},
    {"zeroed", [](std::string b) { return std::string(b.size(), '\0'); }},
    {"flipped_header", [](std::string b) { b[3] = static_cast<char>(b[3] ^ 0x20); return b; }},
    {"flipped_page", [](std::string b) {
         for (size_t i = 4096; i < 4096 + 12; ++i) b[i] = static_cast<char>(b[i] ^ 0xFF);
         return b;
     }},
    {"plain_text", [](std::string) { return std::string("Sound=1\nVolume=0.2\n"); }},
    // a sound database, but another program's: its header's application id (offset 68) differs
    {"someone_elses", [](std::string b) { b[68] = 'X'; return b; }},
};

class PrefStoreDamagedFile : public PrefStoreFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefStoreDamagedFile, IsMovedAsideAndAFreshStoreWorks) {
    {
        auto store = open();
        fill(*store);
    }
    ASSERT_EQ(dir.listing(), std::vector<std::string>{"prefs.db"});
    const std::string damaged = GetParam().apply(test::read_bytes(file));
    test::write_bytes(file, damaged);

    auto store = open();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("moved aside"), std::string::npos) << log.lines[0];
    EXPECT_TRUE(store->entries().empty());
    store->set_int("TotalCash", 7);
    EXPECT_TRUE(store->saved());
    store.reset();

    std::optional<std::filesystem::path> aside;
    for (const auto& name : dir.listing())
        if (name.rfind("prefs.db.corrupt-", 0) == 0) aside = dir / name;
    ASSERT_TRUE(aside) << "nothing moved aside";
    EXPECT_EQ(test::read_bytes(*aside), damaged);
    EXPECT_EQ(open()->get_int("TotalCash"), 7);
    EXPECT_EQ(log.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(PrefStore, PrefStoreDamagedFile, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreFile, UncreatableFolderRunsFromMemoryAndLogsOnce) {
    test::write_bytes(dir / "blocker", "a file where a folder should be");
    auto store = PrefStore::open(dir / "blocker" / "sub" / "prefs.db", log.fn());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    store->set_int("TotalCash", 3);
    EXPECT_TRUE(store->transaction([&] { store->set_int("UnlockItem2", 1); }));
    EXPECT_EQ(store->get_int("TotalCash"), 3);
    EXPECT_EQ(store->get_int("UnlockItem2"), 1);
    EXPECT_FALSE(store->saved());
    EXPECT_TRUE(store->file().empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

namespace fsp = std::filesystem;
struct Lock {
    const char* name;
    fsp::perms folder;
    fsp::perms file;
};
const Lock locks[] = {
    {"read_only_folder", fsp::perms::owner_read | fsp::perms::owner_exec, fsp::perms::owner_read},
    {"read_only_file", fsp::perms::owner_all, fsp::perms::owner_read},
};

class PrefStoreLockedFile : public PrefStoreFile, public ::testing::WithParamInterface<Lock> {};

// Permissions do not bind the superuser, so these run for ordinary users only.
TEST_P(PrefStoreLockedFile, KeepsSavedValuesAndHoldsChangesInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "needs an ordinary user";
    {
        auto store = open();
        store->set_int("TotalCash", 800);
    }
    fsp::permissions(file, GetParam().file);
    fsp::permissions(dir.path(), GetParam().folder);
    auto store = open();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(store->get_int("TotalCash"), 800);
    store->set_int("TotalCash", 900);
    store->set_int("Sound", 1);
    EXPECT_EQ(store->get_int("TotalCash"), 900);
    EXPECT_FALSE(store->saved());
    EXPECT_EQ(log.lines.size(), 1u);
    store.reset();
    fsp::permissions(dir.path(), fsp::perms::owner_all);
    fsp::permissions(file, fsp::perms::owner_read | fsp::perms::owner_write);
    EXPECT_EQ(open()->get_int("TotalCash"), 800);
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"prefs.db"});
}

INSTANTIATE_TEST_SUITE_P(PrefStore, PrefStoreLockedFile, ::testing::ValuesIn(locks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefStoreFile, FileThatCannotBeReadIsMovedAside) {
    if (::geteuid() == 0) GTEST_SKIP() << "needs an ordinary user";
    {
        auto store = open();
        store->set_int("TotalCash", 800);
    }
    fsp::permissions(file, fsp::perms::none);
    auto store = open();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("moved aside"), std::string::npos) << log.lines[0];
    store->set_int("Sound", 1);
    EXPECT_TRUE(store->saved());
    store.reset();
    const auto names = dir.listing();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "prefs.db");
    EXPECT_EQ(names[1].rfind("prefs.db.corrupt-", 0), 0u);
}

struct PathCase {
    const char* xdg;
    const char* home;
    const char* expected;
};

TEST(PrefStorePath, DefaultFollowsTheUsersDataFolder) {
    const PathCase cases[] = {
        {"/data", "/home/p", "/data/new-quendral-airport/prefs.db"},
        {"", "/home/p", "/home/p/.local/share/new-quendral-airport/prefs.db"},
        {"relative", "/home/p", "/home/p/.local/share/new-quendral-airport/prefs.db"},
        {nullptr, nullptr, "prefs.db"},
    };
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto put = [](const char* name, const char* v) { v ? ::setenv(name, v, 1) : ::unsetenv(name); };
    const auto xdg = keep("XDG_DATA_HOME");
    const auto home = keep("HOME");
    for (const auto& c : cases) {
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        EXPECT_EQ(PrefStore::default_path(), std::filesystem::path(c.expected));
    }
    put("XDG_DATA_HOME", xdg ? xdg->c_str() : nullptr);
    put("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
}  // namespace nq
