// The layers keep apart, by the one table of them (layers.txt): every source folder lies in one
// layer, every layer of the table is a library of the build, and the guard the build runs turns
// each kind of wrong-way include into a fault naming the file, the line and the rule.
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both tests start from the layers.txt at the source root. The first parses it with read_layers,
// then compares it with the real source folders and the archives in the build directory, gathering
// its faults as text so that one run reports them together. The second leaves the parsing to the
// check-layers script: it builds a small throwaway tree for each case, runs the script on it and
// judges by exit status, output and stamp file.
struct Layer {
    std::string name;
    std::vector<std::string> folders;
};

// Empty parts are dropped, so "a,,b," gives a and b, and an empty string gives an empty vector.
std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, by);)
        if (!part.empty()) out.push_back(part);
    return out;
}

// A row counts only with "layer" and two more words; others are skipped silently. The folders must
// be one comma-separated word, since a fourth word is never read. A table that cannot be opened
// gives an empty list.
std::vector<Layer> read_layers(const fs::path& table) {
    std::ifstream in(table);
    std::vector<Layer> layers;
    for (std::string line; std::getline(in, line);) {
        // Without a '#', find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::stringstream words(line);
        std::string kind, name, folders;
        if (words >> kind >> name >> folders && kind == "layer") layers.push_back({name, split(folders, ',')});
    }
    return layers;
}

const fs::path root{NQ_SOURCE_DIR};

TEST(Seams, EverySourceFolderLiesInOneLayerAndEveryLayerIsALibrary) {
    const auto layers = read_layers(root / "layers.txt");
    // Stops here if the table was not read or lost rows, instead of reporting file after file as
    // having no layer.
    ASSERT_GE(layers.size(), 15u);
    std::vector<std::string> faults;
    for (const char* top : {"src", "app"}) {
        for (auto& entry : fs::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            int owners = 0;
            // The added slash makes the prefix match whole folder names: "src/content/" does not
            // claim "src/content_x/a.h". Matching folders are counted, not layers, so nested
            // folders listed in one layer also count twice.
            for (const Layer& l : layers)
                for (const std::string& f : l.folders) owners += rel.rfind(f + "/", 0) == 0 ? 1 : 0;
            if (owners != 1) faults.push_back(rel + " lies in " + std::to_string(owners) + " layers");
        }
    }
    // The layer's name must be the library's name: nq_core needs libnq_core.a directly in the
    // build directory.
    for (const Layer& l : layers)
        if (!fs::exists(fs::path(NQ_BINARY_DIR) / ("lib" + l.name + ".a"))) faults.push_back(l.name + " was not built");
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

// A tree of a few files under the real table, with one wrong-way include written into it: the
// guard fails and names the file, the line and the rule.
TEST(Seams, TheGuardNamesEachWrongWayInclude) {
    struct Case {
        const char* what;
        const char* file;
        const char* text;
        const char* expected;  // in the guard's output
    };
    const Case cases[] = {
        {"ours in angle brackets", "src/platform/core/probe.cpp", "#include <session/level_table.h>",
         "src/platform/core/probe.cpp:2: nq_core (src/platform/core) may not include session/level_table.h: nq_session "
         "is not below it"},
        {"a relative path", "src/platform/core/probe.cpp", "#include \"../../session/level_table.h\"",
         "src/platform/core/probe.cpp:2: nq_core"},
        {"a third-party header by its package's folder", "src/content/music.cpp", "#include <stb/stb_easy_font.h>",
         "src/content/music.cpp:2: nq_content (src/content,src/driver) may not include <stb/stb_easy_font.h>: only a "
         "layer that keeps stb may"},
        {"a behaviour before its turn", "src/session/probe.cpp", "#include \"ads/daily_prize.h\"",
         "src/session/probe.cpp:2: nq_session (src/session) may not include ads/daily_prize.h: nq_ads is not below it"},
        {"a room of content before its turn", "src/content/gameplay/probe.cpp", "#include \"driver/game_app.h\"",
         "src/content/gameplay/probe.cpp:2: nq_content room gameplay may not include driver/game_app.h: room driver "
         "comes after it"},
        {"an include back against the one allowed the wrong way", "src/driver/replay/replay_watch.h",
         "#include \"content/gameend/gameend_scene.h\"",
         "src/driver/replay/replay_watch.h:2: room driver includes room gameend back"},
    };
    // These give the guard real files for the project headers that the cases include; the stb
    // header is left out.
    const char* present[] = {"src/session/level_table.h",
                             "src/ads/daily_prize.h",
                             "src/content/music.cpp",
                             "src/driver/game_app.h",
                             "src/driver/replay/replay_watch.h",
                             "src/driver/replay/playback_opener.h",
                             "src/content/gameend/gameend_scene.h",
                             "src/content/gameend/gameend_scene.cpp",
                             "app/main.cpp"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that no case sees another's wrong include or stamp.
        nq::test::TempDir tree;
        fs::copy_file(root / "layers.txt", tree.path() / "layers.txt");
        for (const char* f : present) {
            fs::create_directories((tree.path() / f).parent_path());
            std::ofstream(tree.path() / f) << "#pragma once\n";
        }
        // This sets up the include that the last case answers back. It must follow the loop above,
        // which writes the same file without it.
        std::ofstream(tree.path() / "src/content/gameend/gameend_scene.cpp")
            << "#pragma once\n#include \"driver/replay/replay_watch.h\"\n";
        // Written last because music.cpp and replay_watch.h are also in the present list, and the
        // loop would overwrite their includes.
        fs::create_directories((tree.path() / c.file).parent_path());
        std::ofstream(tree.path() / c.file) << "#pragma once\n" << c.text << "\n";

        // popen captures standard output alone, so standard error is joined to it.
        const std::string command = (root / "scripts/check-layers").string() + " includes " + tree.path().string() +
            " " + tree.file("stamp") + " 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::array<char, 512> buf{};
        while (fgets(buf.data(), buf.size(), pipe)) output += buf.data();
        // pclose waits for the script and returns a wait status, not the plain exit code, so it is
        // compared only with zero.
        const int status = pclose(pipe);
        EXPECT_NE(status, 0) << output;
        EXPECT_NE(output.find(c.expected), std::string::npos) << output;
        EXPECT_NE(output.find("(layers.txt)"), std::string::npos) << output;
        // A stamp left by a failed run could make a build step that depends on it look done.
        EXPECT_FALSE(fs::exists(tree.path() / "stamp"));
    }
}

}  // namespace
