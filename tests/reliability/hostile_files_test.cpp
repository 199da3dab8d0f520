// The files beside the store and the replays, as a careless or hostile user leaves them: a FIFO, a
// link, a second name of another file, a folder, a file of a gigabyte or of a billion frames, a
// recording into the store itself or onto a full disk. The real program meets each one and must
// never hang, never write through a name it did not make, never read more than its limits, and
// always say what went wrong with an exit status that tells.
#include "driver/replay/replay_file.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace nq::test {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string q(const fs::path& p) { return "'" + p.string() + "'"; }

// How a name beside the store is spoiled: the other file `target` is what a link or a second name
// would have the game write into.
enum class Spoil {
    fifo,
    symlink,
    hard_link,
    folder
};
const char* spoil_name(Spoil s) {
    switch (s) {
    case Spoil::fifo: return "fifo";
    case Spoil::symlink: return "symlink";
    case Spoil::hard_link: return "hard_link";
    case Spoil::folder: return "folder";
    }
    return "";
}
void spoil(Spoil s, const fs::path& at, const fs::path& target) {
    switch (s) {
    case Spoil::fifo: ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); break;
    case Spoil::symlink: fs::create_symlink(target, at); break;
    case Spoil::hard_link: fs::create_hard_link(target, at); break;
    case Spoil::folder: fs::create_directory(at); break;
    }
}

constexpr const char* kTargetText = "the player's own notes\n";

// `--autoplay 1:1` once blocked for ever opening a FIFO at the level record, and wrote the session
// through a link or a second name there. Now each is refused with one line and the run goes on.
TEST(HostileFiles, TheLevelRecordIsNeverWrittenThroughNorWaitedOn) {
    for (Spoil s : {Spoil::fifo, Spoil::symlink, Spoil::hard_link}) {
        SCOPED_TRACE(spoil_name(s));
        TempDir dir;
        const fs::path prefs = dir.path() / "p.db";
        const fs::path target = dir.path() / "notes.txt";
        write_text(target, kTargetText);
        spoil(s, dir.path() / "p.db.level", target);
        const auto r = run_quendral("--headless --autoplay 1:1 --frames 120 --prefs " + q(prefs), "timeout 60");
        EXPECT_EQ(r.status, 1) << "the autopilot stops at --frames; 124 is a hang: " << r.output;
        EXPECT_NE(r.output.find("p.db.level: cannot be written (it is a"), std::string::npos) << r.output;
        EXPECT_EQ(read_text(target), kTargetText);
    }
}

// A lock file that is not the game's own once turned the one-copy guard off, and two copies paid
// out twice; through a second name the other file's text became "process N". Now the store is not
// written at all while its lock cannot be used: it stays byte for byte as it was.
TEST(HostileFiles, ALockFileThatCannotBeUsedKeepsTheStoreUnwritten) {
    for (Spoil s : {Spoil::fifo, Spoil::symlink, Spoil::hard_link, Spoil::folder}) {
        SCOPED_TRACE(spoil_name(s));
        TempDir dir;
        const fs::path prefs = dir.path() / "p.db";
        const fs::path target = dir.path() / "notes.txt";
        write_text(target, kTargetText);
        ASSERT_EQ(run_quendral("prefs set TotalCash int 1000 --prefs " + q(prefs)).status, 0);
        const std::string before = read_text(prefs);
        spoil(s, dir.path() / "p.db-lock", target);
        // Two copies at once, as the monkey runs were: neither may write.
        const std::string run = "--headless --monkey 5 --frames 600 --prefs " + q(prefs);
        const auto r = run_quendral(run + " 2>&1 & timeout 120 env SDL_AUDIODRIVER=dummy '" + NQ_BINARY_DIR +
                                        "/quendral' " + run + " 2>&1; wait",
                                    "timeout 120");
        EXPECT_NE(r.output.find("the lock file p.db-lock beside"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("cannot be used (it is a"), std::string::npos) << r.output;
        EXPECT_EQ(read_text(prefs), before) << "the store was written without its lock";
        EXPECT_EQ(read_text(target), kTargetText);
        const auto list = run_quendral("prefs list --prefs " + q(prefs));
        EXPECT_NE(list.output.find("TotalCash int 1000"), std::string::npos) << list.output;
    }
}

// Replays and level records too large to be what they say: refused before they are read whole or
// their frames are made, exit 2 naming the line and the field, and quickly.
TEST(HostileFiles, OversizedReplaysAreRefusedBeforeTheyAreRead) {
    TempDir dir;
    const fs::path big = dir.path() / "big.replay";
    {
        std::ofstream out(big, std::ios::binary);
        out << "quendral-replay 1\nframes\n";
    }
    fs::resize_file(big, 1ull << 30);  // a gigabyte, sparse: nothing of it is on the disk
    const fs::path repeat = dir.path() / "repeat.replay";
    write_text(repeat, "quendral-replay 1\nframes\nf 0.016666668 x100000000\nend 100000000\n");
    const fs::path past_end = dir.path() / "past_end.replay";
    write_text(past_end, "quendral-replay 1\nframes\nf 0.016666668 x2000000000\nend 5\n");
    const fs::path word = dir.path() / "word.replay";
    write_text(word, "quendral-replay 1\n" + std::string(10'000'000, 'z') + "\n");
    const fs::path scene = dir.path() / "scene.replay";
    write_text(scene, "quendral-replay 1\nscene Nowhere\nframes\nend 0\n");
    struct Case {
        fs::path file;
        const char* said;
    };
    const Case cases[] = {
        {big, "cannot be read (it is larger than 67108864 bytes)"},
        {repeat, ": end frame count: 100000000 is past the 1000000 frames a replay may hold"},
        {past_end, ":3: repeat: x2000000000 takes the frames past the file's end (5 frames)"},
        {word, ":2: line: 'zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz...' is not a field of the start"},
        {scene, ":2: scene: 'Nowhere' is not GameMenu, GamePlay, GameEnd or 0..2"},
    };
    for (const Case& c : cases) {
        const auto r = run_quendral("--headless --replay " + q(c.file), "timeout 30");
        EXPECT_EQ(r.status, 2) << c.file << ": " << r.output.substr(0, 300);
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output.substr(0, 300);
        EXPECT_LT(r.output.size(), 400u) << "the message quotes a short excerpt only";
    }
}

// `--record` into the store or a file beside it turned the player's save into replay text; into a
// FIFO it hung before the first frame. Both are refused before anything is written.
TEST(HostileFiles, RecordingIntoTheStoreOrAFifoIsRefusedAtOnce) {
    TempDir dir;
    const fs::path prefs = dir.path() / "p.db";
    ASSERT_EQ(run_quendral("prefs set TotalCash int 6200 --prefs " + q(prefs)).status, 0);
    const std::string before = read_text(prefs);
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    write_text(dir.path() / "other.db", kTargetText);
    fs::create_hard_link(dir.path() / "other.db", dir.path() / "second-name.db");
    struct Case {
        std::string record;
        const char* said;
    };
    const Case cases[] = {
        {prefs.string(), "is the store; a recording would overwrite it"},
        {(dir.path() / "sub" / ".." / "p.db").string(), "is the store"},
        {(dir.path() / "p.db-held").string(), "is a file the game keeps beside the store"},
        {(dir.path() / "p.db.level").string(), "is a file the game keeps beside the store"},
        {(dir.path() / "p.db-wal").string(), "is a file the game keeps beside the store"},
        {(dir.path() / "second-name.db").string(), "is a second name of another file, not a file"},
        {(dir.path() / "fifo").string(), "is a FIFO, not a file"},
    };
    fs::create_directory(dir.path() / "sub");
    for (const Case& c : cases) {
        for (const char* how : {"--headless --frames 30", "--headless --autoplay 1:1 --frames 30"}) {
            const auto r =
                run_quendral(std::string(how) + " --prefs " + q(prefs) + " --record " + q(c.record), "timeout 30");
            EXPECT_EQ(r.status, 2) << c.record << ": " << r.output;
            EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
        }
    }
    EXPECT_EQ(read_text(prefs), before);
    EXPECT_FALSE(fs::exists(dir.path() / "p.db.level"));
}

// A recording that the disk stops taking once ended with exit 0, no word, and a file --replay then
// refused. The first failed write is named as it happens and the exit status says the recording is
// incomplete: on a real small disk that fills mid-run, and on a file the system caps (RLIMIT_FSIZE).
TEST(HostileFiles, ARecordingTheDiskStopsTakingEndsWithItsOwnExitStatus) {
    TempDir dir;
    const fs::path disk = dir.path() / "disk";
    fs::create_directories(disk);
    const fs::path prefs = dir.path() / "p.db";
    bool mounted = ::geteuid() == 0 && ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
    if (mounted) {
        const auto r = run_quendral(
            "--headless --monkey 7 --frames 6000 --prefs " + q(prefs) + " --record " + q(disk / "run.replay"),
            "timeout 120");
        ::umount2(disk.c_str(), MNT_DETACH);
        EXPECT_EQ(r.status, 3) << r.output;
        EXPECT_NE(r.output.find("is incomplete: a write failed at frame "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("No space left on device"), std::string::npos) << r.output;
    }
    // The shell ignores SIGXFSZ, so that the capped write fails with EFBIG as a full file does.
    const fs::path capped = dir.path() / "capped.replay";
    const auto r = run_quendral("--headless --monkey 7 --frames 3000 --prefs " + q(prefs) + " --record " + q(capped),
                                "trap '' XFSZ; ulimit -f 64;");
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find("is incomplete: a write failed at frame "), std::string::npos) << r.output;
    std::string error;
    EXPECT_FALSE(read_replay(capped, error)) << "the cut file is what --replay refuses";
    if (!mounted) GTEST_SKIP() << "the small disk needs root to mount (the capped file was tried)";
}

// --screenshot with a headless autopilot or replay once wrote nothing and said nothing.
TEST(HostileFiles, HeadlessAutoplayAndReplayWriteTheirLastFrame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the headless renderer draws through a hidden window: no display";
    TempDir dir;
    const fs::path prefs = dir.path() / "p.db";
    const fs::path rec = dir.path() / "run.replay";
    const auto a = run_quendral("--headless --autoplay 1:1 --frames 200 --prefs " + q(prefs) + " --record " + q(rec) +
                                    " --screenshot " + q(dir.path() / "autoplay.png"),
                                "timeout 120");
    EXPECT_TRUE(fs::exists(dir.path() / "autoplay.png")) << a.output;
    const auto r =
        run_quendral("--headless --replay " + q(rec) + " --screenshot " + q(dir.path() / "replay.png"), "timeout 120");
    EXPECT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(fs::exists(dir.path() / "replay.png")) << r.output;
    EXPECT_EQ(read_text(dir.path() / "replay.png"), read_text(dir.path() / "autoplay.png"))
        << "the replay ends on the frame the recording ended on";
}

}  // namespace
}  // namespace nq::test
