// Where the game's data comes from: the same rule for every data file, from the program's own
// folder, with NQ_ASSET_DIR over it.
#include "content/data_folder.h"
#include "content/gameplay/level_data.h"
#include "content/mission_objects.h"
#include "content/planes/plane_record.h"
#include "content/world/airport_config.h"
#include "platform/core/program_folder.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace nq {
namespace {

namespace fs = std::filesystem;

// Sets (or unsets) NQ_ASSET_DIR and the program's folder for one test, and puts both back.
class DataSetting {
public:
    DataSetting(std::optional<std::string> asset_dir, fs::path program) {
        // The value is copied into a string before setenv or unsetenv runs, because the pointer
        // from getenv may not survive a change to the environment.
        if (const char* v = std::getenv("NQ_ASSET_DIR")) before_ = v;
        // nullopt removes the variable, while an empty string sets it to nothing. They are
        // different inputs, and the cases below use both.
        if (asset_dir)
            ::setenv("NQ_ASSET_DIR", asset_dir->c_str(), 1);
        else
            ::unsetenv("NQ_ASSET_DIR");
        set_program_folder(std::move(program));
    }
    // The variable is set again or removed, depending on what the constructor found. The program's
    // folder goes back to an empty path, with which program_folder() gives the build's own folder,
    // as the last test here expects.
    ~DataSetting() {
        if (before_)
            ::setenv("NQ_ASSET_DIR", before_->c_str(), 1);
        else
            ::unsetenv("NQ_ASSET_DIR");
        set_program_folder({});
    }

private:
    // Empty when the variable was not set beforehand, so that the destructor removes it rather
    // than leaving an empty value behind.
    std::optional<std::string> before_;
};

TEST(DataFolder, FoundFromTheProgramsFolderWithTheSettingOverIt) {
    test::TempDir dir;
    const fs::path prefix = dir.path() / "usr";
    // The installed place is reached from the folder above the program's: usr/games leads to usr,
    // and from there to usr/share/games/new-quendral-airport.
    const fs::path installed = prefix / "share/games/new-quendral-airport";
    fs::create_directories(installed);
    fs::create_directories(prefix / "games");
    fs::create_directories(dir.path() / "unpacked/assets");
    fs::create_directories(dir.path() / "nowhere");
    struct Case {
        const char* what;
        std::optional<std::string> asset_dir;
        fs::path program;
        fs::path expected;
    };
    // The row for the setting also has installed data within reach, so it proves that the setting
    // takes precedence and does not merely fill a gap.
    const Case cases[] = {
        {"installed", std::nullopt, prefix / "games", installed},
        {"beside the program", std::nullopt, dir.path() / "unpacked", dir.path() / "unpacked/assets"},
        {"the setting wins", dir.file("mine"), prefix / "games", dir.path() / "mine"},
        {"an empty setting is no setting", std::string(), prefix / "games", installed},
        // Nothing anywhere: the installed place is still named, so a warning says where it looked.
        {"no data", std::nullopt, dir.path() / "nowhere", dir.path() / "share/games/new-quendral-airport"},
    };
    for (const Case& c : cases) {
        // The setting lives for one turn of the loop, so its destructor restores the environment
        // before the next case changes it.
        DataSetting setting(c.asset_dir, c.program);
        EXPECT_EQ(data_folder(), c.expected) << c.what;
    }
}

TEST(DataFolder, EveryDataFileComesFromTheOneFolder) {
    test::TempDir dir;
    // Declared after `dir`, so it is destroyed first: the variable stops pointing at the temporary
    // folder before that folder's object goes.
    DataSetting setting(dir.path().string(), {});
    EXPECT_EQ(level_folder(), dir.path() / "levels");
    EXPECT_EQ(asset_file("planes.json"), dir.path() / "planes.json");
    EXPECT_EQ(airport_config_path(), dir.path() / "world/airport.json");
    EXPECT_EQ(cloud_height_map_path(), dir.path() / "clouds/heightmap.ppm");
}

TEST(DataFolder, TheBuildFindsItsSourcesDataBesideItsPrograms) {
    DataSetting setting(std::nullopt, {});
    EXPECT_EQ(program_folder(), fs::path(NQ_BINARY_DIR));
    EXPECT_TRUE(fs::exists(data_file("levels/mode1.json")));
    // equivalent() asks whether both paths lead to the same folder on disk, so a symbolic link
    // beside the programs passes where a comparison of the path text would fail.
    EXPECT_TRUE(fs::equivalent(data_folder(), fs::path(NQ_SOURCE_DIR) / "assets"));
}

}  // namespace
}  // namespace nq
