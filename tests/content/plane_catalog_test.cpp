// The hangar's plane list in assets/planes.json: the shipped file, malformed files naming the
// field at fault, and the scene falling back to the built-in list.
#include "content/menu/plane_catalog.h"

#include "menu/menu_world.h"
#include "platform/store/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace nq {
namespace {

// Reads the file from the source tree through NQ_SOURCE_DIR, so the result depends neither on the
// working folder nor on NQ_ASSET_DIR, which a test below changes. The iterator pair copies every
// byte, spaces and line ends included; a file that cannot be opened gives an empty string.
std::string shipped_text() {
    std::ifstream in(std::filesystem::path(NQ_SOURCE_DIR) / "assets" / "planes.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PlaneCatalog, ShippedFileMatchesTheBuiltInListAndPricesRise) {
    std::string error;
    const auto planes = parse_planes(shipped_text(), error);
    ASSERT_TRUE(planes.has_value()) << error;
    const auto builtin = builtin_planes();
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(planes->size(), builtin.size());
    ASSERT_EQ(planes->size(), max_planes);
    for (std::size_t i = 0; i < planes->size(); ++i) {
        EXPECT_EQ((*planes)[i].name, builtin[i].name);
        EXPECT_EQ((*planes)[i].price, builtin[i].price);
        EXPECT_EQ((*planes)[i].model, builtin[i].model);
        EXPECT_EQ((*planes)[i].body, builtin[i].body);
        EXPECT_EQ((*planes)[i].trim, builtin[i].trim);
        // The first plane has nothing before it, and i - 1 would wrap round on an unsigned 0.
        // Equal prices fail as well, since the rise must be strict.
        if (i > 0) {
            EXPECT_GT((*planes)[i].price, (*planes)[i - 1].price) << (*planes)[i].name;
        }
    }
    // A price of 0 makes the first plane free; with the strict rise above, every later plane then
    // costs something.
    EXPECT_EQ(planes->front().price, 0);
    // Levels pay 200 to 1500: the second plane is in reach after about three levels.
    EXPECT_LE((*planes)[1].price, 3 * 200 + 100);
}

// One malformed text and the beginning of the message it must produce. Only the beginning is
// compared, so a case may stop at the field's path, as in "planes[1].price:", and leave the
// wording after it free.
struct BadFile {
    const char* text;
    const char* error_starts;
};

class PlaneCatalogFaults : public ::testing::TestWithParam<BadFile> {};

TEST_P(PlaneCatalogFaults, ErrorNamesTheFieldAtFault) {
    std::string error;
    EXPECT_FALSE(parse_planes(GetParam().text, error).has_value());
    // Searching backwards from position 0 can match only at the very start, so the result is 0
    // when the message begins with the expected text and npos otherwise.
    EXPECT_EQ(error.rfind(GetParam().error_starts, 0), 0u) << error;
}

// The # operator turns the argument into text that joins the literals around it: PLANE(-5) holds
// "price": -5. A quoted argument keeps its quotes, so PLANE("\"cheap\"") puts a JSON string where
// a number belongs.
#define PLANE(price) "{\"name\": \"A\", \"price\": " #price ", \"model\": \"sport\", \"body\": [1, 1, 1], \"trim\": [0, 0, 0]}"
// Plane and array positions in the paths count from 0, so prices 0, 600, -5 put the fault at
// planes[2]. Where a record lacks several fields, the case also fixes which is reported first:
// {"price": 0} has no model either, yet the name is named. The eleven-plane case uses rising
// prices from 0, leaving the count as its only fault.
INSTANTIATE_TEST_SUITE_P(
    Malformed, PlaneCatalogFaults,
    ::testing::Values(BadFile{"{\"planes\": [", "(file): is not valid JSON"}, BadFile{"[]", "(file): must be an object"},
                      BadFile{"{}", "planes: missing"}, BadFile{"{\"planes\": []}", "planes: must list 1 to 10"},
                      BadFile{"{\"planes\": [" PLANE(0) "," PLANE(600) "," PLANE(-5) "]}", "planes[2].price:"},
                      BadFile{"{\"planes\": [" PLANE(0) "," PLANE(12.5) "]}", "planes[1].price:"},
                      BadFile{"{\"planes\": [" PLANE(0) "," PLANE("\"cheap\"") "]}", "planes[1].price:"},
                      BadFile{"{\"planes\": [" PLANE(0) "," PLANE(99999999999) "]}", "planes[1].price:"},
                      BadFile{"{\"planes\": [" PLANE(100) "]}", "planes[0].price: must be 0"},
                      BadFile{"{\"planes\": [{\"price\": 0}]}", "planes[0].name:"},
                      BadFile{"{\"planes\": [{\"name\": \"A\", \"price\": 0, \"model\": \"rocket\"}]}", "planes[0].model:"},
                      BadFile{"{\"planes\": [{\"name\": \"A\", \"price\": 0, \"model\": \"sport\", \"body\": [1, 2, 1]}]}",
                              "planes[0].body[1]:"},
                      BadFile{"{\"planes\": [{\"name\": \"A\", \"price\": 0, \"model\": \"sport\", \"body\": [1, 1, 1]}]}",
                              "planes[0].trim:"},
                      BadFile{"{\"planes\": [" PLANE(0) "," PLANE(1) "," PLANE(2) "," PLANE(3) "," PLANE(4) "," PLANE(5)
                              "," PLANE(6) "," PLANE(7) "," PLANE(8) "," PLANE(9) "," PLANE(10) "]}",
                              "planes: must list 1 to 10"}));
#undef PLANE

TEST(PlaneCatalog, MissingFileLogsOneLineAndGivesTheBuiltInList) {
    std::vector<std::string> lines;
    const auto planes = load_planes("no-such-folder/planes.json", [&](const std::string& l) { lines.push_back(l); });
    // Stops here if nothing was logged, because the next check reads lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no-such-folder/planes.json: cannot be read; using the built-in planes"), std::string::npos);
    EXPECT_EQ(planes.size(), builtin_planes().size());
}

TEST(PlaneCatalog, MenuSceneWithAMalformedFileSaysSoAndUsesTheBuiltInPlanes) {
    test::TempFolder folder;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the scene looks for it. The fault is a trim of two numbers where three are
    // needed.
    std::ofstream(folder / "planes.json") << "{\"planes\": [{\"name\": \"Cheap\", \"price\": 0, \"model\": \"sport\", "
                                             "\"body\": [1, 1, 1], \"trim\": [1, 1]}]}";
    const char* before = std::getenv("NQ_ASSET_DIR");
    // Copies the value now, because the pointer from getenv may no longer be valid after setenv.
    // From here on `before` serves only to tell whether the variable was set at all.
    const std::string saved_dir = before ? before : "";
    setenv("NQ_ASSET_DIR", folder.path().c_str(), 1);
    test::MenuWorld w;
    // Capturing has to begin before start(), or the line logged while the scene loads would be
    // missed.
    w.engine().log().start_capture();
    w.start();
    // The environment belongs to the whole process, so the old state is put back for later tests.
    // An unset variable is unset again, not left as an empty string.
    if (before) setenv("NQ_ASSET_DIR", saved_dir.c_str(), 1);
    else unsetenv("NQ_ASSET_DIR");
    const auto& lines = w.engine().log().captured();
    const std::string expected = (folder / "planes.json").generic_string() +
                                 ": planes[0].trim: must be three numbers from 0 to 1; using the built-in planes";
    // Whole lines are compared and counted, so a message logged twice fails just as a missing one
    // does.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(w.hangar().Planes.size(), builtin_planes().size());
    // The malformed file lists a single plane, so a price at index 1 can only come from the
    // built-in list.
    EXPECT_EQ(w.hangar().plane_price[1], builtin_planes()[1].price);
}

}  // namespace
}  // namespace nq
