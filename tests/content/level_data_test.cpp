// The level files: the shipped ones are what the game has built in and lay out every goal; a broken
// file or entry is named in one line, field and all, and only what it spoils falls back to the
// built-in layout.
#include "content/data_file.h"
#include "driver/game_app.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/gameplay/level_data.h"
#include "session/game_manager.h"
#include "session/saved_state.h"
#include "support/run_program.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <glm/geometric.hpp>

#include <fstream>
#include <regex>
#include <functional>
#include <iterator>

namespace nq::test {
namespace {

using json = nlohmann::json;

// Binary mode keeps line endings as they are on disk, so the comparison with the built-in copy is
// byte for byte. A file that can't be opened yields an empty string, not an error.
std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Floats are compared exactly, with no tolerance: a level that falls back holds a copy of the
// built-in values, so the smallest difference means it came from somewhere else.
bool same(const CheckpointSpec& a, const CheckpointSpec& b) {
    return a.position == b.position && a.heading == b.heading && a.radius == b.radius && a.size == b.size;
}
// Tells whether two levels have the same layout and row. The hint is not compared, so levels that
// differ only in their hint count as the same.
bool same(const LevelSpec& a, const LevelSpec& b) {
    // The sizes must match before the loop, which indexes `b` with positions counted from `a`.
    if (a.checkpoints.size() != b.checkpoints.size()) return false;
    for (std::size_t i = 0; i < a.checkpoints.size(); ++i)
        if (!same(a.checkpoints[i], b.checkpoints[i])) return false;
    // Two absent poses are equal and an absent one never equals a present one. Presence is
    // compared first and `!x` ends the test early, so both are dereferenced only when both hold a
    // value.
    auto pose_eq = [](const std::optional<LevelPose>& x, const std::optional<LevelPose>& y) {
        return x.has_value() == y.has_value() && (!x || (x->position == y->position && x->heading == y->heading));
    };
    const LevelRow &r = a.row, &q = b.row;
    return pose_eq(a.start, b.start) && pose_eq(a.vehicle, b.vehicle) && r.kind == q.kind && r.score == q.score &&
        r.checkpoints == q.checkpoints && r.goal == q.goal && r.altitude_bar == q.altitude_bar &&
        r.start_slot == q.start_slot;
}

// The game's two tables as designed: the shipped files must say the same, texts letter for letter.
struct TableRow {
    // Both count from 1, as the player sees them, while the lists in the level files count from 0.
    int mode, level;
    LevelKind kind;
    int score;
    std::optional<int> checkpoints;  // none: the first pad taken ends the level
    const char* goal;
    bool altitude_bar = false;
    int start_slot = 0;
};
using K = LevelKind;
// The odd spellings in the goals are expected data: correcting one here without the shipped file
// fails the test. Rows that stop at the goal expect no altitude bar and start slot 0, as every
// mode 2 row does.
const TableRow game_table[] = {
    {1, 1, K::WalkAndCutScene, 300, std::nullopt, "GET READY FOR FIRST FLIGHT", false, 0},
    {1, 2, K::Flight, 400, 3, "HELLO....!! GET READY FOR FIRST ROBOT FLIGHT", true, 0},
    {1, 3, K::Landing, 500, 5, "LAND THE PLANE ON THE AIRPORT", true, 1},
    {1, 4, K::Parking, 600, 3, "PARK YOUR AIR PLANE ON THE PARKING POINT", false, 1},
    {1, 5, K::HangarParking, 700, std::nullopt, "PARK YOUR PLAIN IN THE HANGER", false, 2},
    {1, 6, K::Refuelling, 800, std::nullopt, "AIRPLANE HAS LESS FEUL, REFEUL THE PLANE"},
    {1, 7, K::Cargo, 900, 4, "LOAD THE CARGO IN THE PLANE"},
    {1, 8, K::Flight, 1000, 5, "HELLO EVERY ONE.. GET READY FOR NEXT FLIGHT", false, 2},
    {1, 9, K::Landing, 1200, 5, "GET READY.. AIRPLANE IS LANDING NOW", false, 3},
    {1, 10, K::Parking, 1500, 5, "PARK YOUR PLANE IN THE PARKING POINT", false, 1},
    {2, 1, K::Flight, 200, 2, "WELCOME TO NEW QUENDRAL!"},
    {2, 2, K::Flight, 300, 3, "PASS ROBOT FROM ALL CHECKPOINTS"},
    {2, 3, K::Flight, 400, 4, "CHECK ROBOT SKILLS TO PASS FROM ALL CHECK POINTS"},
    {2, 4, K::Flight, 500, 4, "CLEAR ALL CHECKPOINTS IN GIVEN TIME"},
    {2, 5, K::Flight, 600, 5, "PASS FROM ALL CHECKPOINTS IN GIVEN TIME"},
    {2, 6, K::Flight, 700, 6, "PASS ROBOT FROM ALL CHECKPOINTS"},
    {2, 7, K::Flight, 900, 7, "PASS ROBOT FROM ALL CHECKPOINTS"},
    {2, 8, K::Flight, 1000, 8, "CHECK ROBOT SKILLS TO PASS FROM ALL CHECK POINTS"},
    {2, 9, K::Flight, 1000, 9, "CLEAR ALL CHECKPOINTS IN GIVEN TIME"},
    {2, 10, K::Flight, 1500, 5, "CLEAR ALL CHECKPOINTS AS SOON AS POSSIBLE"},
};

// Three steps: the files must equal the built-in copy byte for byte, then load without an error
// line, then give the values of `game_table`. An edit to a level's row therefore has to be made in
// the shipped file, the built-in copy and the table together.
TEST(LevelFiles, ShippedFilesAreTheBuiltInCopyAndLoadCleanly) {
    for (std::string_view name : {mode1_file_name, mode2_file_name})
        EXPECT_EQ(read_text(level_folder() / name), builtin_level_file(name))
            << name << " differs from the game's built-in copy: run scripts/embed-levels";
    std::vector<std::string> errors;
    const LevelLayouts shipped = load_level_layouts(level_folder(), errors);
    // The message is evaluated only when the expectation fails, so `front()` is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (const TableRow& t : game_table) {
        SCOPED_TRACE("mode " + std::to_string(t.mode) + " level " + std::to_string(t.level));
        const LevelSpec& spec = shipped.level(t.mode, t.level);
        EXPECT_EQ(spec.row.kind, t.kind);
        EXPECT_EQ(spec.row.score, t.score);
        EXPECT_EQ(spec.row.checkpoints, t.checkpoints);
        EXPECT_EQ(spec.row.goal, t.goal);
        EXPECT_EQ(spec.row.altitude_bar, t.altitude_bar);
        EXPECT_EQ(spec.row.start_slot, t.start_slot);
        // Every mode 2 level carries its own start pose; a mode 1 level has none and relies on its
        // start slot or vehicle instead.
        EXPECT_EQ(spec.start.has_value(), t.mode == 2);
        EXPECT_EQ(spec.vehicle.has_value(), t.mode == 1 && has_vehicle_pose(t.kind));
        // Levels without a count in the table, such as mode 1 level 5, end on the first pad taken,
        // so the number of pads they lay out is left open here.
        if (t.checkpoints) {
            EXPECT_EQ(static_cast<int>(spec.checkpoints.size()), *t.checkpoints);
        }
        // The kind decides the sort of checkpoint for the whole level: rings when it starts in
        // flight, pads otherwise, with no mixing.
        for (const CheckpointSpec& c : spec.checkpoints) EXPECT_EQ(c.ring(), starts_in_flight(t.kind));
    }
}

// Works on the shipped mode 2 file with its first start and first two rings replaced, so that both
// expected headings can be worked out by hand.
TEST(LevelFiles, RingWithoutHeadingFacesTheWayFromThePreviousOne) {
    LevelLayouts l = builtin_level_layouts();
    json doc = json::parse(builtin_level_file(mode2_file_name));
    // A reference into `doc`, so the edits below end up in the text that `doc.dump()` hands to the
    // reader.
    json& level1 = doc["levels"][0];
    level1["start"] = {{"position", {0, 0, 0}}, {"heading", 0}};
    // Both new rings leave `heading` out, which is what makes the reader derive it.
    level1["checkpoints"][0] = {{"position", {100, 50, 100}}, {"radius", 15}};
    level1["checkpoints"][1] = {{"position", {100, 50, -100}}, {"radius", 15}};
    std::vector<std::string> errors;
    read_level_file(doc.dump(), "mode2.json", l, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // From (0, 0) to (100, 100) on the ground plan, x and z grow equally, which gives 45 degrees.
    // The height of 50 plays no part.
    EXPECT_NEAR(l.mode2[0].checkpoints[0].heading, 45.0f, 1e-3f) << "from the start";
    // From z = 100 to z = -100 at the same x the way points straight down the z axis. That is 180
    // or -180 degrees, the same direction, hence the absolute value.
    EXPECT_NEAR(std::abs(l.mode2[0].checkpoints[1].heading), 180.0f, 1e-3f) << "from the first ring";
}

// One way to spoil a level file and what must come of it. Either `spoil` edits the parsed shipped
// file or `text` replaces it outright; the test looks at `text` only when there is no `spoil`.
struct BrokenFile {
    const char* file;
    std::function<void(json&)> spoil;  // applied to the shipped file; nullptr: `text` is the file
    const char* text;
    // Matched as the start of the line, right after the file name and a colon, so it may stop
    // short where the rest of the message doesn't matter.
    const char* field;      // what the first error line must name
    // With -1 the problem is reported but the rest of the file is still taken, as for an unknown
    // field at the top level.
    int mode, level;        // the level that falls back (0: the whole file, -1: none)
    std::size_t lines = 1;  // error lines: one for each problem
};

// The error texts count list entries from 0 while the `level` column counts from 1, so `levels[3]`
// goes with level 4. Each entry should break one thing only, because the number of error lines is
// checked as well.
const BrokenFile broken_files[] = {
    {"mode2.json", nullptr, "{\"levels\": [\n  {\"level\": 1,", "(whole file): not valid JSON at line 2", 2, 0},
    {"mode2.json", nullptr, "[1, 2, 3]", "(whole file): expected an object", 2, 0},
    {"mode1.json", nullptr, "", "(whole file): not valid JSON", 1, 0},
    {"mode2.json",
     [](json& j) {
         // Renames the key: the list is copied under the misspelt name before the right one is
         // removed.
         j["levles"] = j["levels"];
         j.erase("levels");
     },
     nullptr, "levles: unknown field", 2, 0, 2},
    {"mode2.json", [](json& j) { j["comment"] = "rings for the new season"; }, nullptr, "comment: unknown field", 2,
     -1},
    {"mode2.json", [](json& j) { j["levels"][1]["checkpoints"][0]["radius"] = 6; }, nullptr,
     "levels[1].checkpoints[0].radius: must lie between 10 and 60", 2, 2},
    {"mode2.json", [](json& j) { j["levels"][2]["checkpoints"] = json::array(); }, nullptr,
     "levels[2].checkpoints: the level needs at least 1 rings, found 0", 2, 3},
    {"mode2.json", [](json& j) { j["levels"][2].erase("score"); }, nullptr, "levels[2].score: missing", 2, 3},
    {"mode2.json",
     [](json& j) {
         // Repeats the first ring until the list is one longer than `max_checkpoints`, 65 rings
         // for a limit of 64. Every copy is valid by itself, so only the count is at fault.
         auto& rings = j["levels"][2]["checkpoints"];
         while (rings.size() <= static_cast<std::size_t>(max_checkpoints)) rings.push_back(rings[0]);
     },
     nullptr, "levels[2].checkpoints: the level has more than the 64 rings a level may have", 2, 3},
    {"mode2.json", [](json& j) { j["levels"][3]["score"] = -5; }, nullptr,
     "levels[3].score: expected a whole number from 0 to 100000, found -5", 2, 4},
    {"mode2.json", [](json& j) { j["levels"][3]["goal"] = ""; }, nullptr,
     "levels[3].goal: expected 1 to 80 characters, found 0", 2, 4},
    {"mode2.json", [](json& j) { j["levels"][3]["goal"] = "CAF\u00c9"; }, nullptr,
     "levels[3].goal: only printable ASCII characters", 2, 4},
    {"mode2.json", [](json& j) { j["levels"][3]["kind"] = "flight"; }, nullptr, "levels[3].kind: unknown field", 2, 4},
    {"mode1.json", [](json& j) { j["levels"][2]["kind"] = "ferry"; }, nullptr,
     "levels[2].kind: expected one of walk_and_cut_scene, flight, landing", 1, 3},
    {"mode1.json", [](json& j) { j["levels"][2]["start_slot"] = 4; }, nullptr,
     "levels[2].start_slot: expected a whole number from 0 to 3, found 4", 1, 3},
    {"mode1.json", [](json& j) { j["levels"][4]["start_slot"] = 3; }, nullptr,
     "levels[4].start_slot: expected a whole number from 0 to 2, found 3", 1, 5},
    {"mode1.json", [](json& j) { j["levels"][6]["start_slot"] = 0; }, nullptr,
     "levels[6].start_slot: this level starts no plane of its own", 1, 7},
    {"mode1.json", [](json& j) { j["levels"][7]["altitude_bar"] = "yes"; }, nullptr,
     "levels[7].altitude_bar: expected true or false", 1, 8},
    // A second cargo level in place of the refuelling one: the airport has one pickup and one
    // tanker, so mode 1 is played from the built-in levels.
    {"mode1.json", [](json& j) { j["levels"][5]["kind"] = "cargo"; }, nullptr,
     "levels: no refuelling level; the built-in levels are played", 1, 0, 2},
    {"mode1.json",
     [](json& j) {
         // Levels 3 and 9 are the only landings in mode 1, so both must change before none is
         // left. Each still reads as a proper flight, with rings and a slot from 0 to 3, so the
         // one error concerns the file as a whole.
         j["levels"][2]["kind"] = "flight";
         j["levels"][8]["kind"] = "flight";
     },
     nullptr, "levels: no landing level", 1, 0},
    {"mode2.json",
     [](json& j) {
         j["levels"][0]["checkpoints"][1]["position"] = {1, 2};
     },
     nullptr, "levels[0].checkpoints[1].position: expected [x, y, z]", 2, 1},
    {"mode2.json", [](json& j) { j["levels"][4]["checkpoints"][2]["position"][1] = "120"; }, nullptr,
     "levels[4].checkpoints[2].position[1]: expected a number, found \"120\"", 2, 5},
    {"mode2.json", [](json& j) { j["levels"][6]["checkpoints"][0]["position"][0] = 1e9; }, nullptr,
     "levels[6].checkpoints[0].position[0]: must lie between", 2, 7},
    {"mode2.json", [](json& j) { j["levels"][3].erase("start"); }, nullptr, "levels[3].start: missing", 2, 4},
    {"mode2.json", [](json& j) { j["levels"][5]["level"] = 1; }, nullptr, "levels[5].level: level 1 is given twice", 2,
     6, 2},
    {"mode2.json", [](json& j) { j["levels"][8]["level"] = j["levels"].size() + 1; }, nullptr,
     "levels[8].level: expected a whole number from 1 to ", 2, 9, 2},
    {"mode2.json", [](json& j) { j["levels"][9]["checkpoints"][0]["colour"] = "red"; }, nullptr,
     "levels[9].checkpoints[0].colour: unknown field", 2, 10},
    {"mode1.json", [](json& j) { j["levels"][3]["checkpoints"][0]["radius"] = 12; }, nullptr,
     "levels[3].checkpoints[0].radius: a pad has a size, not a radius", 1, 4},
    {"mode1.json", [](json& j) { j["levels"][1]["checkpoints"][0].erase("radius"); }, nullptr,
     "levels[1].checkpoints[0].radius: missing", 1, 2},
    {"mode1.json", [](json& j) { j["levels"][1]["vehicle"] = j["levels"][0]["vehicle"]; }, nullptr,
     "levels[1].vehicle: this level does not take a vehicle pose", 1, 2},
    {"mode1.json", [](json& j) { j["levels"][5].erase("vehicle"); }, nullptr, "levels[5].vehicle: missing", 1, 6},
    {"mode1.json", [](json& j) { j["levels"][4]["checkpoints"] = json::array(); }, nullptr,
     "levels[4].checkpoints: the level needs at least 1 pads, found 0", 1, 5},
    {"mode1.json",
     [](json& j) {
         // Only the middle value is out of range; the error must point at index 1 and not at the
         // list as a whole.
         j["levels"][6]["checkpoints"][1]["size"] = {6, 0.2, 6};
     },
     nullptr, "levels[6].checkpoints[1].size[1]: must lie between 1 and 120", 1, 7},
    {"mode2.json", [](json& j) { j["levels"][2]["hint"] = std::string(61, 'x'); }, nullptr, "levels[2].hint: ", 2, 3},
};

// Each case also makes one valid edit in another level. That shows both halves of the rule: the
// spoilt level keeps the built-in layout, while the rest of the file is still read.
TEST(LevelFiles, BrokenFileNamesTheFieldAndOnlyWhatItSpoilsFallsBack) {
    const LevelLayouts& builtin = builtin_level_layouts();
    for (const BrokenFile& c : broken_files) {
        SCOPED_TRACE(c.field);
        std::string text = c.text ? c.text : "";
        int touched = 0;  // a sound change elsewhere in the file, which must be taken
        if (c.spoil) {
            json doc = json::parse(builtin_level_file(c.file));
            // The valid edit must stay out of the spoilt level: it goes into level 1, or into
            // level 2 when level 1 is the one being spoilt. A case for level 4 thus edits level 1.
            touched = c.level == 1 ? 2 : 1;
            // Raises the first checkpoint to a height of 333. This has to come before `spoil`:
            // where `spoil` removes `levels`, indexing it afterwards would create the key again.
            doc["levels"][static_cast<std::size_t>(touched - 1)]["checkpoints"][0]["position"][1] = 333.0;
            c.spoil(doc);
            text = doc.dump(2);
        }
        // Every case starts from a fresh copy of the built-in levels, so nothing read in one case
        // carries over to the next.
        LevelLayouts l = builtin;
        std::vector<std::string> errors;
        read_level_file(text, c.file, l, errors);
        // An ASSERT, since `errors[0]` is read next and the list may be empty. It ends the whole
        // test, so later cases do not run after a wrong count.
        ASSERT_EQ(errors.size(), c.lines) << (errors.empty() ? "no error" : errors.back());
        // `rfind` with position 0 looks only at the start of the string, so this is a "starts
        // with" check.
        EXPECT_EQ(errors[0].rfind(std::string(c.file) + ": " + c.field, 0), 0u) << errors[0];
        for (int level = 1; level <= saved::levels_in(c.mode); ++level) {
            const bool changed = !same(l.level(c.mode, level), builtin.level(c.mode, level));
            // When the whole file is rejected, this branch covers every level, the validly edited
            // one included: its new height must not get through.
            if (c.level == 0 || c.level == level) {
                EXPECT_FALSE(changed) << "level " << level << " keeps the built-in layout";
            } else if (level == touched) {
                // Levels that are neither spoilt nor edited are not checked, since read from the
                // file or kept from the built-in copy they come out the same.
                EXPECT_TRUE(changed) << "level " << level << " is read from the file";
            }
        }
    }
}

// The two start lists are judged separately: the flight list is one pose short and is refused,
// while the changed ground list beside it is accepted.
TEST(LevelFiles, BrokenStartListKeepsTheBuiltInStarts) {
    LevelLayouts l = builtin_level_layouts();
    json doc = json::parse(builtin_level_file(mode1_file_name));
    // Removes the last of four poses, leaving three where exactly four are required.
    doc["flight_starts"].erase(3);
    // 90.5 has an exact float value, so the comparison below needs no tolerance.
    doc["ground_starts"][1]["heading"] = 90.5;
    std::vector<std::string> errors;
    read_level_file(doc.dump(), "mode1.json", l, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("mode1.json: flight_starts: expected a list of 4 start poses", 0), 0u) << errors[0];
    EXPECT_EQ(l.flight_starts[3].position, builtin_level_layouts().flight_starts[3].position);
    EXPECT_EQ(l.ground_starts[1].heading, 90.5f) << "the sound list is taken";
}

TEST(LevelFiles, MissingFolderPlaysTheBuiltInLevels) {
    TempDir dir;
    std::vector<std::string> errors;
    // The subfolder is never created, so both files fail to open. Each gives its own line, mode 1
    // first.
    const LevelLayouts l = load_level_layouts(dir.path() / "nowhere", errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("mode1.json: (whole file): cannot be read"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("mode2.json: (whole file): cannot be read"), std::string::npos) << errors[1];
    for (int level = 1; level <= saved::levels_in(2); ++level)
        EXPECT_TRUE(same(l.level(2, level), builtin_level_layouts().level(2, level)));
}

// A level file of a million rings (45 MB) once took the game past 5 GB before it aborted: the file
// is measured before it is read, and the game plays the built-in levels, saying so in one line.
TEST(LevelFiles, AFileOverTheSizeLimitIsNotReadAndTheBuiltInLevelsArePlayed) {
    TempDir dir;
    // A sound mode 1 file keeps the error list down to the single line about mode 2.
    std::filesystem::copy_file(level_folder() / mode1_file_name, dir.path() / mode1_file_name);
    {
        // The inner block closes the stream, so everything is written out before the size is
        // measured.
        std::ofstream huge(dir.path() / mode2_file_name, std::ios::binary);
        huge << "{\"levels\": [{\"level\": 1, \"checkpoints\": [";
        // One ring takes 40 bytes, so a million of them make about 40 MB against a limit of
        // 1048576 bytes.
        const std::string ring = "{\"position\": [0, 100, 0], \"radius\": 20},";
        for (int i = 0; i < 1'000'000; ++i) huge << ring;
        // The last ring has no trailing comma and all brackets are closed, so the text is
        // well-formed JSON and its size is what gets it refused.
        huge << "{\"position\": [0, 100, 0], \"radius\": 20}]}]}";
    }
    // Checks the premise: if the limit were raised above this file's size, the rest would no
    // longer test it. The message expected below spells the limit out and has to change with it.
    ASSERT_GT(std::filesystem::file_size(dir.path() / mode2_file_name), data::max_data_file_bytes);
    std::vector<std::string> errors;
    const LevelLayouts l = load_level_layouts(dir.path(), errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("mode2.json: (whole file): cannot be read (it is larger than 1048576 bytes); the built-in "
                             "levels are played"),
              std::string::npos)
        << errors[0];
    for (int level = 1; level <= static_cast<int>(builtin_level_layouts().mode2.size()); ++level)
        EXPECT_TRUE(same(l.level(2, level), builtin_level_layouts().level(2, level)));
}

TEST(LevelFiles, GameStartsOnTheBuiltInLevelsWhenAFileIsBrokenAndSaysSo) {
    TempDir dir;
    std::filesystem::copy_file(level_folder() / mode1_file_name, dir.path() / mode1_file_name);
    {
        std::ofstream broken(dir.path() / mode2_file_name);
        broken << "{\"levels\": [";
    }
    GameApp app{GameConfig{}};
    GameplayScene scene;
    // The scene is built from the temporary folder, not the shipped one, which is how the broken
    // file reaches the game.
    app.engine().register_scene(1, "GamePlay", [&](Engine& e) { scene = build_gameplay(e, dir.path()); });
    // Mode and level are stored before `start`, because the scene is set up for the level selected
    // at that moment.
    saved::write(app.store(), saved::SelectMode, 2);
    saved::write(app.store(), saved::SelectLevel, 9);
    // Capture must begin before `start`: the lines about the level files are logged while the
    // scene is being built.
    app.engine().log().start_capture();
    app.start("GamePlay");
    ASSERT_TRUE(GameManager::Instance.alive());
    int rings = 0;
    // Adds one for each child tagged as a checkpoint. Index 8 is level 9, which the table gives
    // nine rings.
    for (const SceneObject* c : GameManager::Instance.get()->mode2Level[8].get()->children())
        rings += c->tag() == "checkpoint";
    EXPECT_EQ(rings, 9) << "level 9 is laid out from the built-in copy";
    int said = 0;
    // `&&` binds tighter than `+=`, so a line adds one only if it has the prefix and also names
    // the broken file.
    for (const std::string& line : app.engine().log().captured())
        said += line.rfind("levels: ", 0) == 0 &&
            line.find("mode2.json: (whole file): not valid JSON") != std::string::npos;
    EXPECT_EQ(said, 1) << "one line names the file";
}

// What a level is comes from its entry alone: the second flight re-made as a landing with its own
// score and goal is set up, confirmed and ended as a landing, with no table in code to follow.
TEST(LevelFiles, KindScoreAndGoalOfALevelComeFromItsEntry) {
    TempDir dir;
    json doc = json::parse(builtin_level_file(mode1_file_name));
    // Entry 7 is level 8, shipped as a flight with five rings and start slot 2. The rings stay,
    // since a landing is flown through rings too.
    json& eight = doc["levels"][7];
    eight["kind"] = "landing";
    eight["start_slot"] = 3;
    eight["score"] = 1234;
    eight["goal"] = "LAND AT DUSK";
    eight["hint"] = "Fly the 5 rings down to the runway";
    {
        std::ofstream out(dir.path() / mode1_file_name);
        out << doc.dump(2);
    }
    std::filesystem::copy_file(level_folder() / mode2_file_name, dir.path() / mode2_file_name);
    GameApp app{GameConfig{}};
    GameplayScene scene;
    app.engine().register_scene(1, "GamePlay", [&](Engine& e) { scene = build_gameplay(e, dir.path()); });
    saved::write(app.store(), saved::SelectMode, 1);
    saved::write(app.store(), saved::SelectLevel, 8);
    app.engine().log().start_capture();
    app.start("GamePlay");
    ASSERT_TRUE(GameManager::Instance.alive());
    const GameManager& gm = *GameManager::Instance.get();
    // No line about the level files may appear: a refused entry would fall back to the built-in
    // flight, and the checks below would then be about the wrong level.
    for (const std::string& line : app.engine().log().captured())
        EXPECT_EQ(line.rfind("levels: ", 0), std::string::npos) << line;
    EXPECT_EQ(GameManager::LevelScore, 1234);
    // The count comes from the five rings left untouched in the entry.
    EXPECT_EQ(GameManager::TotalCheckPoints, 5);
    EXPECT_TRUE(gm.interiorCamera->shown()) << "an approach starts in the cockpit";
    // Slot 3 was written into the entry above; the shipped level 8 would start from slot 2.
    EXPECT_EQ(gm.AirPlaneFly[0]->position(), scene.levels.flight_plane_pose[3]->position()) << "from its slot";
    app.step(1);
    EXPECT_FALSE(gm.AirPlaneFly[0]->shown()) << "a landing shows the plane at the start-up, not on the first frame";
    // Runs 0.1 * 12 + 2.1 = 3.3 seconds before the texts are read. LAND AT DUSK has 12 characters,
    // so a goal of another length calls for another look at this time.
    app.run_for(0.1 * 12 + 2.1);
    EXPECT_EQ(gm.t_instructionText->text, "LAND AT DUSK");
    EXPECT_EQ(gm.t_hintText->text, "Fly the 5 rings down to the runway");
}

// A hint that counts rings or pads counts the ones its level lays out.
TEST(LevelFiles, EveryShippedLevelHasAHintWhoseCountMatchesItsCheckpoints) {
    const LevelLayouts& layouts = builtin_level_layouts();
    for (int mode : {1, 2}) {
        for (int level = 1; level <= saved::levels_in(mode); ++level) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " level " + std::to_string(level));
            const LevelSpec& spec = layouts.level(mode, level);
            // A missing hint ends the test at once, whichever level it belongs to.
            ASSERT_FALSE(spec.row.hint.empty());
            std::smatch count;
            // Takes the first run of digits in the hint: "Fly the 5 rings down to the runway"
            // gives 5, to be matched by five checkpoints. A hint without digits passes. The match
            // refers into the hint string, which outlives it here.
            if (std::regex_search(spec.row.hint, count, std::regex("([0-9]+)"))) {
                EXPECT_EQ(std::stoul(count[1]), spec.checkpoints.size()) << spec.row.hint;
            }
        }
    }
}

}  // namespace
}  // namespace nq::test
