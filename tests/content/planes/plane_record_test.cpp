// The planes in assets/planes.json: the shipped file and its built-in copy, malformed files naming
// the field at fault, and the scenes falling back to the built-in planes.
#include "content/planes/plane_record.h"

#include "menu/menu_world.h"
#include "platform/store/temp_folder.h"
#include "session/saved_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace nq {
namespace {

// Checks how the plane list is read: the shipped text must equal the built-in copy, figures must
// land in the right fields of a PlaneRecord, and broken text must give an error that starts with
// the path of the field at fault. Most malformed cases are cut from the shipped text by
// first_plane_with and planes_of, so changing a figure in that file can mean changing a search
// string here. The last tests go through load_planes and the menu scene, where a file that cannot
// be read or parsed is logged and the built-in planes take its place.
std::string shipped_text() {
    std::ifstream in(std::filesystem::path(NQ_SOURCE_DIR) / "assets" / "planes.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PlaneRecords, BuiltInCopyIsTheShippedFileAndPricesRise) {
    // Compared character by character, so even a change of spacing in the file calls for embedding
    // it again.
    EXPECT_EQ(builtin_planes_file(), shipped_text()) << "run scripts/embed-planes";
    std::string error;
    const auto planes = parse_planes(shipped_text(), error);
    ASSERT_TRUE(planes.has_value()) << error;
    ASSERT_EQ(planes->size(), builtin_planes().size());
    ASSERT_EQ(planes->size(), saved::plane_keys().size()) << "one plane for each stored ownership key";
    // Starts at 1 because each price is compared with the one before it. The rise is strict: two
    // planes at the same price fail.
    for (std::size_t i = 1; i < planes->size(); ++i)
        EXPECT_GT((*planes)[i].price, (*planes)[i - 1].price) << (*planes)[i].name;
    EXPECT_EQ(planes->front().price, 0);
    // Levels pay 200 to 1500: the second plane is in reach after about three levels.
    EXPECT_LE((*planes)[1].price, 3 * 200 + 100);
}

// The game cannot do without its own copy: one that does not parse stops the program with why,
// before a list of no planes could be looked into.
TEST(PlaneRecordsDeathTest, ABuiltInCopyThatDoesNotParseStopsTheProgram) {
    // EXPECT_EXIT runs its statement in a child process, since the call ends the program. The
    // threadsafe style starts the test binary again for that child instead of going on from a bare
    // fork, which could misbehave if other threads were running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(parse_builtin_planes("{\"planes\": ["), testing::ExitedWithCode(1),
                "quendral: the built-in planes cannot be read: \\(whole file\\)");
    // An empty list is valid JSON but must stop the program too, because callers take elements
    // such as builtin_planes()[0] without checking the size.
    EXPECT_EXIT(parse_builtin_planes("{\"planes\": []}"), testing::ExitedWithCode(1),
                "the built-in planes cannot be read: planes: must list 1 to");
    EXPECT_EQ(parse_builtin_planes(builtin_planes_file()).size(), builtin_planes().size());
}

TEST(PlaneRecords, EveryFigureOfTheFileReachesTheRecord) {
    std::string error;
    const auto planes = parse_planes(R"({"planes": [{"name": "Gull", "price": 0, "airframe": "seaplane",
        "livery": {"body": [0.1, 0.2, 0.3], "trim": [0.4, 0.5, 0.6]},
        "flight": {"mass": 1000, "thrust_to_weight": 0.42, "stall_speed": 19, "max_speed": 56, "lift_slope": 5,
                   "lift_at_zero": 0.35, "lift_max": 1.6, "roll_rate": 65, "pitch_rate": 28, "yaw_rate": 16,
                   "max_bank": 55, "max_load": 3.8, "gear_height": 1.5, "steer_rate": 0.7, "brake_decel": 4}}]})",
                                     error);
    ASSERT_TRUE(planes.has_value()) << error;
    const PlaneRecord& r = planes->front();
    EXPECT_EQ(r.name, "Gull");
    EXPECT_EQ(r.airframe, Airframe::seaplane);
    // The file gives three numbers for a colour; the fourth, alpha, is filled in as 1.
    EXPECT_EQ(r.livery.body, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(r.livery.trim, glm::vec4(0.4f, 0.5f, 0.6f, 1.0f));
    const FlightFigures& f = r.flight;
    // `read` and `written` list the figures in the same order, and the fifteen values all differ,
    // so two fields swapped while reading would show up as two mismatches.
    const float read[] = {f.mass,         f.thrust_to_weight, f.stall_speed, f.max_speed,  f.lift_slope,
                          f.lift_at_zero, f.lift_max,         f.roll_rate,   f.pitch_rate, f.yaw_rate,
                          f.max_bank,     f.max_load,         f.gear_height, f.steer_rate, f.brake_decel};
    const float written[] = {1000, 0.42f, 19, 56, 5, 0.35f, 1.6f, 65, 28, 16, 55, 3.8f, 1.5f, 0.7f, 4};
    for (std::size_t i = 0; i < std::size(read); ++i) EXPECT_FLOAT_EQ(read[i], written[i]) << "figure " << i;
}

// error_starts holds only the beginning of the expected message, so the wording after the field's
// path can be left open. It points at a string literal, which lives as long as the program.
struct BadFile {
    std::string text;
    const char* error_starts;
};

class PlaneRecordFaults : public ::testing::TestWithParam<BadFile> {};

TEST_P(PlaneRecordFaults, ErrorNamesTheFieldAtFault) {
    std::string error;
    EXPECT_FALSE(parse_planes(GetParam().text, error).has_value());
    // rfind with position 0 can match only at the very start, so this asks whether the error
    // begins with the text; a match further along gives npos.
    EXPECT_EQ(error.rfind(GetParam().error_starts, 0), 0u) << error;
}

// The shipped file's first record with one of its parts replaced: `from` in its text becomes `to`.
std::string first_plane_with(const std::string& from, const std::string& to) {
    std::string text = shipped_text();
    // find stops at the first match, so the search text decides which record changes: "price": 0
    // alters planes[0] and "price": 600 alters planes[1]. Text found in several records changes
    // the earliest, so a case for a later plane needs text that does not occur before it.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

std::string planes_of(int count) {
    std::string text = shipped_text();
    // The record ends with two braces, one for `flight` and one for the record itself; adding 2
    // keeps both and leaves out the comma that follows.
    const std::size_t first = text.find("{\"name\""), end = text.find("}},", first) + 2;
    const std::string plane = text.substr(first, end - first);
    std::string list;
    // The comma goes before each record but the first, since JSON allows none at the end of a
    // list.
    for (int i = 0; i < count; ++i) list += (i ? "," : "") + plane;
    return "{\"planes\": [" + list + "]}";
}

// These texts are built when the tests are registered, before a test body runs. The prices cover a
// negative, a fraction and a number too large for 32 bits. The top speed of 50 fails against a
// stall speed of 30, which asks for at least 60, and the colour [1, 2, 1] is faulted at index 1,
// counting from 0.
INSTANTIATE_TEST_SUITE_P(
    Malformed, PlaneRecordFaults,
    ::testing::Values(
        BadFile{"{\"planes\": [", "(whole file): not valid JSON at line 1"},
        BadFile{"[]", "(whole file): expected an object"}, BadFile{"{}", "planes: missing"},
        BadFile{"{\"planes\": []}", "planes: must list 1 to "}, BadFile{planes_of(64), "planes: must list 1 to "},
        BadFile{first_plane_with("\"price\": 0", "\"price\": 100"), "planes[0].price: must be 0"},
        BadFile{first_plane_with("\"price\": 600", "\"price\": -5"), "planes[1].price:"},
        BadFile{first_plane_with("\"price\": 600", "\"price\": 12.5"), "planes[1].price:"},
        BadFile{first_plane_with("\"price\": 600", "\"price\": 99999999999"), "planes[1].price:"},
        BadFile{first_plane_with("\"name\": \"Kestrel Sport\", ", ""), "planes[1].name:"},
        BadFile{first_plane_with("\"airframe\": \"sport\"", "\"airframe\": \"rocket\""), "planes[1].airframe:"},
        BadFile{first_plane_with("\"body\": [0.98, 0.78, 0.18]", "\"body\": [1, 2, 1]"), "planes[1].livery.body[1]:"},
        BadFile{first_plane_with("\"livery\": {\"body\": [0.98, 0.78, 0.18], ", "\"livery\": {"),
                "planes[1].livery.body: missing"},
        BadFile{first_plane_with("\"mass\": 1100, ", ""), "planes[1].flight.mass: missing"},
        BadFile{first_plane_with("\"stall_speed\": 30", "\"stall_speed\": \"slow\""),
                "planes[1].flight.stall_speed: expected a number, found \"slow\""},
        BadFile{first_plane_with("\"max_speed\": 105", "\"max_speed\": 50"),
                "planes[1].flight.max_speed: must be at least twice the stall_speed"},
        BadFile{first_plane_with("\"lift_max\": 1.35", "\"lift_max\": 0.3"), "planes[1].flight.lift_max:"},
        BadFile{
            first_plane_with("\"gear_height\": 1.2, \"steer_rate\": 0.6", "\"gear_height\": 0, \"steer_rate\": 0.6"),
            "planes[1].flight.gear_height:"}));

TEST(PlaneRecords, MissingFileLogsOneLineAndGivesTheBuiltInPlanes) {
    std::vector<std::string> lines;
    const auto planes = load_planes("no-such-folder/planes.json", [&](const std::string& l) { lines.push_back(l); });
    // Asserted because lines[0] is read next, which an empty list does not have.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no-such-folder/planes.json: cannot be read; using the built-in planes"),
              std::string::npos);
    EXPECT_EQ(planes.size(), builtin_planes().size());
}

TEST(PlaneRecords, MenuSceneWithAMalformedFileSaysSoAndUsesTheBuiltInPlanes) {
    test::TempFolder folder;
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // menu reads it.
    std::ofstream(folder / "planes.json") << first_plane_with("\"trim\": [0.86, 0.2, 0.2]", "\"trim\": [1, 1]");
    const char* before = std::getenv("NQ_ASSET_DIR");
    // The value is copied because setenv may invalidate the pointer getenv returned. After this,
    // `before` only tells whether the variable was set at all.
    const std::string saved_dir = before ? before : "";
    setenv("NQ_ASSET_DIR", folder.path().c_str(), 1);
    test::MenuWorld w;
    // Capture has to begin before start(), or a line logged while the scene starts would be
    // missed.
    w.engine().log().start_capture();
    w.start();
    // Restored before the checks, so a failure cannot leave later tests with this folder. A
    // variable that was not set is removed, as an empty value is not the same as none.
    if (before)
        setenv("NQ_ASSET_DIR", saved_dir.c_str(), 1);
    else
        unsetenv("NQ_ASSET_DIR");
    const auto& lines = w.engine().log().captured();
    const std::string expected = (folder / "planes.json").generic_string() +
        ": planes[0].livery.trim: expected [red, green, blue], each from 0 to 1, found [1,1]; using the built-in "
        "planes";
    // The whole line must match and appear exactly once, so a second report of the same fault
    // fails as well.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(w.hangar().Planes.size(), builtin_planes().size());
    EXPECT_EQ(w.hangar().plane_price[1], builtin_planes()[1].price);
}

}  // namespace
}  // namespace nq
