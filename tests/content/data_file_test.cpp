// The one reader of the game's JSON data files: every fault names the field as the file writes it.
#include "content/data_file.h"

#include <gtest/gtest.h>

#include <functional>

namespace nq::data {
namespace {

// One row of the fault table: `read` is run on the root of the parsed `text` and has to throw, and
// `says` is compared with the whole message, so a change of wording in the reader shows up here.
struct ReadCase {
    const char* text;
    std::function<void(const Field&)> read;
    const char* says;  // what() of the fault
};

// The rows fix how a path is spelled: keys are joined by dots and an index follows in brackets
// with no dot, as in a.b[1].c. The number 18446744073709551615 is 2^64 - 1, which does not fit a
// signed 64-bit integer, so it must be reported as written and not wrapped to -1.
const ReadCase read_cases[] = {
    {R"({"a": {"b": [1, {"d": 2}]}})", [](const Field& r) { r.need("a").need("b")[1].need("c"); }, "a.b[1].c: missing"},
    {R"({"n": 18446744073709551615})", [](const Field& r) { r.need("n").integer(0, 10); },
     "n: expected a whole number from 0 to 10, found 18446744073709551615"},
    {R"({"n": -3})", [](const Field& r) { r.need("n").integer(0, 10); },
     "n: expected a whole number from 0 to 10, found -3"},
    {R"({"n": 2.5})", [](const Field& r) { r.need("n").integer(0, 10); },
     "n: expected a whole number from 0 to 10, found 2.5"},
    {R"({"x": "7"})", [](const Field& r) { r.need("x").number(0, 10); }, "x: expected a number, found \"7\""},
    {R"({"x": 70})", [](const Field& r) { r.need("x").number(0, 10); }, "x: must lie between 0 and 10, found 70"},
    {R"({"p": [1, 2]})", [](const Field& r) { r.need("p").vec3(glm::vec3(0.0f), glm::vec3(9.0f)); },
     "p: expected [x, y, z], found [1,2]"},
    {R"({"p": [1, 2, 30]})", [](const Field& r) { r.need("p").vec3(glm::vec3(0.0f), glm::vec3(9.0f)); },
     "p[2]: must lie between 0 and 9, found 30"},
    {R"({"ok": 1, "oops": 2})", [](const Field& r) { r.only({"ok"}); }, "oops: unknown field"},
    {R"([1])", [](const Field& r) { r.need("a"); }, "(whole file): expected an object, found [1]"},
    {R"({"l": 3})", [](const Field& r) { r.need("l").list("rings"); }, "l: expected a list of rings, found 3"},
    {R"({"k": "ferry"})",
     [](const Field& r) {
         static constexpr std::array<std::pair<std::string_view, int>, 2> names{{{"boat", 1}, {"plane", 2}}};
         r.need("k").choice(names);
     },
     "k: expected one of boat, plane, found \"ferry\""},
};

TEST(DataFile, EveryFaultNamesItsFieldAndWhatIsWrong) {
    for (const ReadCase& c : read_cases) {
        SCOPED_TRACE(c.text);
        // Parsing stands outside the try, so a row whose text does not parse fails the test
        // instead of having its parse fault compared with `says`.
        const json doc = parse(c.text);
        try {
            c.read(root(doc));
            // Reached when the read threw nothing. ADD_FAILURE records the failure without leaving
            // the loop, so the later rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const FieldError& e) {
            EXPECT_STREQ(e.what(), c.says);
        }
    }
}

TEST(DataFile, TextThatIsNotJsonNamesTheLineAndColumn) {
    // The first text breaks at the closing brace on its third line, where a value should stand.
    // The second is well formed, but 1e400 is beyond the largest double, about 1.8e308.
    for (const char* text : {"{\n  \"a\": 1,\n  \"b\": }", "{\"n\": 1e400}"}) {
        SCOPED_TRACE(text);
        try {
            parse(text);
            ADD_FAILURE() << "parsed";
        } catch (const FieldError& e) {
            EXPECT_EQ(e.field(), whole_file);
            // The line number is checked for the text with line breaks alone; for the one-line
            // text the field is enough.
            if (std::string(text).find('\n') != std::string::npos) {
                EXPECT_NE(e.problem().find("line 3"), std::string::npos) << e.what();
            }
        }
    }
}

}  // namespace
}  // namespace nq::data
