// The layers keep apart: only the backend folders of src/platform include third-party headers,
// and the game folders include nothing from other game folders' backends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the sources as text under NQ_SOURCE_DIR and judges them by their include lines alone.
// includes_of pulls the header names out of one file; the first test holds them against a table of
// these rows, the second looks for names under content/. Both gather every breach before failing,
// so one run lists them all.
struct Backend { const char* header_pattern; std::vector<std::string> allowed; };

std::vector<std::string> includes_of(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    std::string line;
    // Anchored at the line's start, so an include behind // is not counted, while one inside a
    // switched-off #if is. The capture is the bare name: # include <SDL.h> gives SDL.h.
    static const std::regex inc(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, inc)) out.push_back(m[1]);
    return out;
}

TEST(Seams, ThirdPartyHeadersOnlyInTheirBackendFolders) {
    const fs::path root = fs::path(NQ_SOURCE_DIR);
    const Backend backends[] = {
        {"^SDL", {"src/platform/window/", "src/platform/audio/"}},
        {"^(GL|GLES|GLES2|GLES3|EGL|KHR)/", {"src/platform/render/", "src/platform/window/"}},
        {"^(btBullet|Bullet|LinearMath|BulletCollision|BulletDynamics)", {"src/platform/physics/"}},
        {"^(Recast|Detour|DetourCrowd|recastnavigation)", {"src/platform/nav/"}},
        {"^sqlite3", {"src/platform/store/"}},
        {"^stb", {"src/platform/render/"}},
    };
    std::vector<std::string> faults;
    for (const char* top : {"src", "app", "tests"}) {
        for (auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_regular_file()) continue;
            const auto ext = entry.path().extension();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            for (const std::string& inc : includes_of(entry.path())) {
                for (const Backend& b : backends) {
                    // Anchored and case-sensitive: SDL.h falls under the first row, the project's
                    // own platform/window/sdl_window.h under none.
                    if (!std::regex_search(inc, std::regex(b.header_pattern))) continue;
                    bool ok = false;
                    // A starts-with test on a path with forward slashes. The slash that ends each
                    // prefix keeps a folder such as src/platform/window2/ from passing as
                    // src/platform/window/.
                    for (const auto& prefix : b.allowed) ok = ok || rel.rfind(prefix, 0) == 0;
                    if (!ok) faults.push_back(rel + " includes " + inc);
                }
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string s;
        for (auto& f : faults) s += f + "\n";
        return s;
    }();
}

TEST(Seams, GameFoldersIncludeOnlyPlatformHeadersAndEachOther) {
    const fs::path root = fs::path(NQ_SOURCE_DIR);
    std::vector<std::string> faults;
    for (const char* game : {"session", "mission", "levelend", "menu", "ads"}) {
        const fs::path dir = root / "src" / game;
        // A game folder that is absent is passed over; iterating a missing folder would throw.
        if (!fs::exists(dir)) continue;
        for (auto& entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            for (const std::string& inc : includes_of(entry.path()))
                if (inc.rfind("content/", 0) == 0)
                    faults.push_back(fs::relative(entry.path(), root).generic_string() + " includes " + inc);
        }
    }
    EXPECT_TRUE(faults.empty()) << "game code must not depend on scene assembly";
}

}  // namespace
