// The airport's designer file: the shipped one reads clean and says what the built-in layout says;
// a broken one names the file and the field, and the built-in layout is used instead.
#include "content/world/airport_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace nq {
namespace {

namespace fs = std::filesystem;

// Checks the path from JSON text to an AirportConfig. parse_airport_config starts from the
// built-in layout, overrides the named fields and throws AirportConfigError when a value or the
// layout is wrong. load_airport_config reads a file and never lets that error out here: it fills
// in the message and returns the whole built-in layout. expect_same compares field by field so
// that a failure names the one that differs, and a field added to the config needs a line in it.
void expect_same(const AirportConfig& a, const AirportConfig& b) {
    EXPECT_EQ(a.island_centre, b.island_centre);
    EXPECT_EQ(a.island_half_size, b.island_half_size);
    EXPECT_EQ(a.sea_level, b.sea_level);
    EXPECT_EQ(a.terrain_seed, b.terrain_seed);
    EXPECT_EQ(a.runway_x, b.runway_x);
    EXPECT_EQ(a.runway_length, b.runway_length);
    EXPECT_EQ(a.runway_width, b.runway_width);
    EXPECT_EQ(a.taxiway_offset, b.taxiway_offset);
    EXPECT_EQ(a.taxiway_width, b.taxiway_width);
    EXPECT_EQ(a.apron_depth, b.apron_depth);
    EXPECT_EQ(a.apron_length, b.apron_length);
    EXPECT_EQ(a.parking_count, b.parking_count);
    EXPECT_EQ(a.bay_spacing, b.bay_spacing);
    EXPECT_EQ(a.terminal_z, b.terminal_z);
    EXPECT_EQ(a.terminal_size, b.terminal_size);
    EXPECT_EQ(a.tower_z, b.tower_z);
    EXPECT_EQ(a.tower_height, b.tower_height);
    EXPECT_EQ(a.hangar_x, b.hangar_x);
    EXPECT_EQ(a.hangar_size, b.hangar_size);
    EXPECT_EQ(a.hangar_height, b.hangar_height);
    EXPECT_EQ(a.hangar_door, b.hangar_door);
    EXPECT_EQ(a.cargo_x, b.cargo_x);
    EXPECT_EQ(a.tree_count, b.tree_count);
    EXPECT_EQ(a.tree_seed, b.tree_seed);
    // A fatal check, because the loop below indexes both lists by the length of the first. It
    // leaves this helper but not the test that called it.
    ASSERT_EQ(a.hills.size(), b.hills.size());
    for (std::size_t i = 0; i < a.hills.size(); ++i) {
        EXPECT_EQ(a.hills[i].position, b.hills[i].position) << i;
        EXPECT_EQ(a.hills[i].radius, b.hills[i].radius) << i;
        EXPECT_EQ(a.hills[i].height, b.hills[i].height) << i;
    }
    EXPECT_EQ(a.mountains_from, b.mountains_from);
    EXPECT_EQ(a.mountains_to, b.mountains_to);
    EXPECT_EQ(a.mountains_width, b.mountains_width);
    EXPECT_EQ(a.mountains_height, b.mountains_height);
}

TEST(AirportConfigFile, ShippedFileReadsCleanAndMatchesTheBuiltInLayout) {
    std::string error;
    const AirportConfig c = load_airport_config(airport_config_path(), &error);
    // An empty message is the sign of a clean read. Without this check a rejected file would still
    // pass the comparison below, since the fallback is the built-in layout itself.
    EXPECT_EQ(error, "");
    expect_same(c, default_airport_config());
    EXPECT_GE(c.runway_length, 1200.0f);
}

TEST(AirportConfigFile, FieldsOverrideOnlyWhatTheyName) {
    // The text is parsed directly; the second argument is the name that error messages begin with.
    const AirportConfig c = parse_airport_config(R"({"runway": {"length": 2000}, "trees": {"count": 0}})", "test.json");
    EXPECT_EQ(c.runway_length, 2000.0f);
    EXPECT_EQ(c.tree_count, 0);
    // Built from the defaults plus the two changes, so a runway object that names just its length
    // must leave the runway's width and position alone.
    AirportConfig expected = default_airport_config();
    expected.runway_length = 2000.0f;
    expected.tree_count = 0;
    expect_same(c, expected);
    // A given list replaces the built-in hills instead of adding to them, so an empty list leaves
    // none.
    EXPECT_TRUE(parse_airport_config(R"({"hills": []})", "test.json").hills.empty());
}

struct BadCase {
    const char* json;
    const char* says;  // the field and what is wrong with it
};

TEST(AirportConfigFile, ErrorsNameTheFileAndTheField) {
    // The rows cover values of the wrong type or out of range, unknown names, and values that are
    // fine alone but clash with the rest of the layout. The misspelt "lenght" must be refused, not
    // skipped, or the designer's value would be dropped without a word. Entries in a list are
    // named by index, as in hills[0], and faults of the document itself are put down to the whole
    // file.
    const BadCase cases[] = {
        {R"({"runway": {"length": 800}})", "runway.length: must lie between 1200 and 4000, found 800"},
        {R"({"runway": {"lenght": 1500}})", "runway.lenght: unknown field"},
        {R"({"runway": {"width": "wide"}})", "runway.width: expected a number"},
        {R"({"trees": {"count": 12.5}})", "trees.count: expected a whole number"},
        {R"({"trees": {"count": -4}})", "trees.count: expected a whole number from 0 to 3000"},
        {R"({"island": {"half_size": [900, 900]}})", "island.half_size: the island is too small"},
        {R"({"taxiway": {"offset": 80}})", "taxiway.offset: the taxiway must lie outside the runway strip"},
        {R"({"apron": {"parking_count": 20}})", "apron.parking_count: the parking bays do not fit"},
        {R"({"hangar": {"door_width": 70}})", "hangar.door_width: the door must be narrower"},
        {R"({"hills": [{"position": [-150, 300], "radius": 100, "height": 50}]})",
         "hills[0]: the hill overlaps the airport"},
        {R"({"hills": [{"radius": 100}]})", "hills[0].position: missing"},
        {R"({"hills": {"position": [0, 0]}})", "hills: expected a list of hills"},
        {R"({"mountains": {"from": [1, 2, 3]}})", "mountains.from: expected [x, z], found [1,2,3]"},
        {R"({"mountains": {"from": [-200, -300], "to": [-200, 300]}})",
         "mountains: the mountain range overlaps the airport"},
        {R"({"surprise": 1})", "surprise: unknown field"},
        {R"([1, 2])", "(whole file): expected an object, found [1,2]"},
        {R"({"runway": {"length": 1500,})", "(whole file): not valid JSON at line 1"},
    };
    for (const BadCase& c : cases) {
        try {
            parse_airport_config(c.json, "airport.json");
            // Reached when nothing was thrown. The failure is not fatal, so the remaining rows
            // still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const AirportConfigError& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the very start, so the message
            // must begin with the file name. The expected text may stand anywhere after it.
            EXPECT_EQ(what.rfind("airport.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

TEST(AirportConfigFile, ABrokenOrMissingFileFallsBackToTheBuiltInLayout) {
    const fs::path dir = fs::temp_directory_path() /
        ("nq_airport_config_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    const fs::path file = dir / "airport.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load. The length of 300 is below the minimum of 1200, while the tree count of 5 is valid and
    // would show up if the file were taken in part.
    std::ofstream(file) << R"({"runway": {"length": 300}, "trees": {"count": 5}})";
    std::string error;
    const AirportConfig c = load_airport_config(file, &error);
    // The message gives the full path and the field, and also says that the built-in layout is in
    // use.
    EXPECT_NE(error.find(file.string() + ": runway.length"), std::string::npos) << error;
    EXPECT_NE(error.find("built-in"), std::string::npos) << error;
    expect_same(c, default_airport_config());  // nothing of the broken file is half-taken

    // Cleared so that the next message can only come from the missing file.
    error.clear();
    expect_same(load_airport_config(dir / "missing.json", &error), default_airport_config());
    EXPECT_NE(error.find("missing.json: cannot be read"), std::string::npos) << error;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace nq
