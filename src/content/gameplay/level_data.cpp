/*
 * Reads the level files of both modes from JSON, checks them field by field and keeps built-in
 * data wherever an entry is faulty. builtin_level_layouts reads the game's own copies into empty
 * layouts once, and load_level_layouts copies the result and reads a folder's files over it. Both
 * go through read_level_file, which takes the start poses first, then each level through
 * read_level, then judges the set as a whole. Field readers throw FieldError, and read_level_file
 * turns each one into a line in the caller's error list.
 */
#include "content/gameplay/level_data.h"

#include "content/data_file.h"
#include "content/data_folder.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <utility>

namespace nq {

namespace {

using data::Field;
using data::FieldError;

// Opposite corners of the box that positions of start poses, vehicles and checkpoints must lie in;
// heights may go down to 50 below zero.
const glm::vec3 lowest_point{-world_reach, -50.0f, -world_reach};
const glm::vec3 highest_point{world_reach, max_checkpoint_height, world_reach};

LevelPose pose(const Field& f) {
    f.only({"position", "heading"});
    // Braced initialisers are evaluated from left to right, so a bad position is reported before a
    // bad heading.
    return {f.need("position").vec3(lowest_point, highest_point), f.need("heading").number(-360.0, 360.0)};
}

// `from`: where the player comes from, for a ring that gives no heading of its own.
CheckpointSpec checkpoint(const Field& f, bool want_ring, glm::vec3 from) {
    // Both radius and size pass here whichever is wanted, so that the wrong one gets its own
    // message below instead of a general one.
    f.only({"position", "heading", "radius", "size"});
    CheckpointSpec out;
    out.position = f.need("position").vec3(lowest_point, highest_point);
    if (want_ring) {
        if (f.has("size")) f.need("size").fail("a ring has a radius, not a size");
        out.radius = f.need("radius").number(min_ring_radius, max_ring_radius);
    } else {
        if (f.has("radius")) f.need("radius").fail("a pad has a size, not a radius");
        out.size = f.need("size").vec3(glm::vec3(min_pad_size), glm::vec3(max_pad_size));
    }
    if (const auto heading = f.find("heading")) {
        out.heading = heading->number(-360.0, 360.0);
        return out;
    }
    const glm::vec3 d = out.position - from;
    // Heading 0 looks along +z and 90 along +x: coming from the origin, a ring at x 100, z 100
    // gets 45. Height plays no part. Pads, and rings straight above or below the last point, get
    // 0.
    out.heading = want_ring && (d.x != 0.0f || d.z != 0.0f) ? glm::degrees(std::atan2(d.x, d.z)) : 0.0f;
    return out;
}

template <std::size_t N>
std::array<LevelPose, N> pose_list(const Field& f) {
    if (!f.value().is_array() || f.value().size() != N)
        f.fail("expected a list of " + std::to_string(N) + " start poses, found " + data::describe(f.value()));
    // Filled in full before it is returned, so a fault in any one pose throws before the caller's
    // array is assigned and the old poses stay together.
    std::array<LevelPose, N> read{};
    for (std::size_t i = 0; i < N; ++i) read[i] = pose(f[i]);
    return read;
}

// A text the game shows: printable characters only (the goal types one a step), 1 to `max` of them.
std::string shown_text(const Field& f, std::size_t max) {
    std::string t = f.text();
    if (t.empty() || t.size() > max)
        f.fail("expected 1 to " + std::to_string(max) + " characters, found " + std::to_string(t.size()));
    // Bytes above 127 are refused whether char is signed or not: as negative values they fall
    // below the space, as positive ones above the tilde.
    for (char c : t)
        if (c < ' ' || c > '~')
            f.fail("only printable ASCII characters can be shown, found " + data::describe(f.value()));
    return t;
}

// Used both to read a level's kind and, in missing_kinds, as the list of kinds to look for, so a
// new kind needs its entry here. The array size is written out and must grow with it; too large a
// size would leave entries with empty names.
constexpr std::array<std::pair<std::string_view, LevelKind>, 7> kind_names{{
    {"walk_and_cut_scene", LevelKind::WalkAndCutScene},
    {"flight", LevelKind::Flight},
    {"landing", LevelKind::Landing},
    {"parking", LevelKind::Parking},
    {"hangar_parking", LevelKind::HangarParking},
    {"refuelling", LevelKind::Refuelling},
    {"cargo", LevelKind::Cargo},
}};

constexpr int max_level_score = 100000;      // coins
constexpr std::size_t max_goal_length = 80;  // characters; the goal types at ten a second
constexpr std::size_t max_hint_length = 60;  // characters; one line under the goal

// What a level asks of its entry, by mode and kind.
struct LevelRules {
    bool rings = false;    // rings to fly through, else pads to drive onto
    int count = 1;         // checkpoints wanted
    bool exact = false;    // exactly `count`, else `count` or more
    bool start = false;    // a start pose of its own (mode 2)
    bool vehicle = false;  // the robot, tanker or pickup pose
    int slots = 0;         // the start slots it chooses from (flight or ground), 0: none
};

// Mode 2 ignores the kind: such a level takes one or more rings and a start pose, and neither a
// vehicle nor a slot. In mode 1 the kind decides everything, and a slot count of 0 means that
// start_slot is refused as a field.
LevelRules rules_of(int mode, LevelKind kind) {
    LevelRules r;
    if (mode == 2) {
        r.rings = true;
        r.start = true;
        return r;
    }
    r.rings = starts_in_flight(kind);
    if (kind == LevelKind::WalkAndCutScene) {
        r.count = 2;  // the robot's checkpoint at the plane, then the taxi goal
        r.exact = true;
    }
    r.vehicle = has_vehicle_pose(kind);
    r.slots = starts_in_flight(kind) ? flight_start_slots : starts_on_ground(kind) ? ground_start_slots : 0;
    return r;
}

LevelSpec read_level(const Field& f, int mode, const LevelLayouts& layouts) {
    LevelSpec spec;
    LevelRow& row = spec.row;
    // The kind has to be read before anything else, because the rules drawn from it decide which
    // fields are allowed. In mode 2 the row keeps its default kind.
    if (mode == 1) row.kind = f.need("kind").choice(kind_names);
    const LevelRules rules = rules_of(mode, row.kind);
    // The first field that does not belong ends the reading of this level, since fail throws. A
    // pose or slot that other levels may take gets a message saying why it is wrong here.
    for (const auto& [key, value] : f.value().items()) {
        const bool pose_key = key == "start" || key == "vehicle";
        const bool known = key == "level" || key == "score" || key == "goal" || key == "hint" || key == "checkpoints" ||
            (mode == 1 && (key == "kind" || key == "altitude_bar")) || (key == "start" && rules.start) ||
            (key == "vehicle" && rules.vehicle) || (key == "start_slot" && rules.slots > 0);
        if (known) continue;
        const Field bad = f.need(key);
        if (pose_key) bad.fail("this level does not take a " + key + " pose");
        if (key == "start_slot") bad.fail("this level starts no plane of its own");
        bad.fail("unknown field");
    }
    row.score = f.need("score").integer(0, max_level_score);
    row.goal = shown_text(f.need("goal"), max_goal_length);
    if (const auto hint = f.find("hint")) row.hint = shown_text(*hint, max_hint_length);
    // Optional, and found in mode 1 only: in mode 2 the loop above has already refused it.
    if (const auto bar = f.find("altitude_bar")) row.altitude_bar = bar->boolean();
    // Counted from 0, so three slots allow 0 to 2. The range check matters beyond the message, as
    // the value indexes the flight starts below.
    if (rules.slots > 0) row.start_slot = f.need("start_slot").integer(0, rules.slots - 1);
    if (rules.start) spec.start = pose(f.need("start"));
    if (rules.vehicle) spec.vehicle = pose(f.need("vehicle"));

    const Field list = f.need("checkpoints");
    const std::string what = rules.rings ? "rings" : "pads";
    // Cut to one above the limit before narrowing to int, so a list of any length still fits and
    // still reads as too many. With a limit of 10, a list of 5000 would become 11.
    const auto n = static_cast<int>(std::min<std::size_t>(list.list(what), max_checkpoints + 1));
    if (n > max_checkpoints)
        list.fail("the level has more than the " + std::to_string(max_checkpoints) + " " + what + " a level may have");
    if (rules.exact ? n != rules.count : n < rules.count)
        list.fail("the level needs " + std::string(rules.exact ? "" : "at least ") + std::to_string(rules.count) + " " +
                  what + ", found " + std::to_string(n));
    // The point that the first ring's heading is worked out from: the level's own start in mode 2,
    // the chosen flight start in mode 1. For pads it stays at the origin and has no effect.
    glm::vec3 from = spec.start ? spec.start->position : glm::vec3(0.0f);
    if (rules.rings && mode == 1) from = layouts.flight_starts[static_cast<std::size_t>(row.start_slot)].position;
    for (int i = 0; i < n; ++i) {
        spec.checkpoints.push_back(checkpoint(list[static_cast<std::size_t>(i)], rules.rings, from));
        // Each ring looks from the one before it. From a start at the origin, a ring at z 500 gets
        // heading 0, and the next at x 500, z 500 gets 90.
        from = spec.checkpoints.back().position;
    }
    // Other kinds keep the row's default count, though their checkpoints are stored in the spec
    // all the same.
    if (mode == 2 || counts_checkpoints(row.kind)) row.checkpoints = n;
    return spec;
}

// Mode 1 must hold the kinds the scene builds scenery for: one level of each kind played once, and
// at least one landing and one parking level (the landing and parking scenes stand at the first).
std::vector<std::string> missing_kinds(const std::vector<LevelSpec>& levels) {
    // Problems are gathered as texts instead of thrown, so one pass names every kind that is
    // absent or repeated.
    std::vector<std::string> problems;
    for (const auto& [name, kind] : kind_names) {
        // Plain flight levels may appear any number of times, or not at all.
        if (kind == LevelKind::Flight) continue;
        const auto n =
            std::count_if(levels.begin(), levels.end(), [k = kind](const LevelSpec& l) { return l.row.kind == k; });
        if (n == 0) problems.push_back("no " + std::string(name) + " level; the built-in levels are played");
        if (n > 1 && played_once(kind))
            problems.push_back(std::to_string(n) + " " + std::string(name) +
                               " levels, but the airport has its scenery once; the built-in levels are played");
    }
    return problems;
}

// Looks at the last part of the path only, because the built-in files come by bare name and a
// folder's files by full path. The match is exact, and 0 means neither mode.
int mode_of(const std::string& file) {
    const std::string name = std::filesystem::path(file).filename().string();
    if (name == mode1_file_name) return 1;
    if (name == mode2_file_name) return 2;
    return 0;
}

}  // namespace

// Levels count from 1 and are clamped: 0 gives the first, 99 in a list of ten gives the tenth. The
// list must not be empty. The reference points into these layouts and lasts only as long as they
// do.
const LevelSpec& LevelLayouts::level(int mode, int level) const {
    const auto& levels = mode == 2 ? mode2 : mode1;
    const auto i = static_cast<std::size_t>(std::clamp(level, 1, static_cast<int>(levels.size())) - 1);
    return levels[i];
}

// Searches mode 1 only and gives a number from 1, or 0 if there is no such level. Callers must
// test for 0, because level() would clamp it to the first level.
int LevelLayouts::first_of(LevelKind kind) const {
    for (std::size_t i = 0; i < mode1.size(); ++i)
        if (mode1[i].row.kind == kind) return static_cast<int>(i) + 1;
    return 0;
}

LevelTable level_table(const LevelLayouts& layouts) {
    LevelTable table;
    for (const LevelSpec& l : layouts.mode1) table.mode1.push_back(l.row);
    for (const LevelSpec& l : layouts.mode2) table.mode2.push_back(l.row);
    return table;
}

std::filesystem::path level_folder() { return data_file("levels"); }

void read_level_file(std::string_view text, const std::string& file, LevelLayouts& into,
                     std::vector<std::string>& errors) {
    // Each fault spoils what it is in, which keeps the built-in data; the rest of the file is read.
    auto report = [&](const FieldError& e) { errors.push_back(file + ": " + e.what()); };
    // Runs one reading step and tells whether it went through. Only FieldError is caught and
    // reported; any other exception leaves the function.
    auto attempt = [&](auto&& read) {
        try {
            read();
            return true;
        } catch (const FieldError& e) {
            report(e);
            return false;
        }
    };
    const int mode = mode_of(file);
    if (mode == 0) {
        report(
            FieldError("(file name)", "not " + std::string(mode1_file_name) + " or " + std::string(mode2_file_name)));
        return;
    }
    data::json doc;
    if (!attempt([&] { doc = data::parse(text); })) {
        // Adds to the line that attempt has just pushed, so nothing may be reported between the
        // two.
        errors.back() += "; the built-in levels are played";
        return;
    }
    const Field root = data::root(doc);
    if (!attempt([&] { root.object(); })) return;
    for (const auto& [key, value] : doc.items()) {
        const bool known = key == "levels" || (mode == 1 && (key == "flight_starts" || key == "ground_starts"));
        if (!known) report(FieldError(key, "unknown field"));
    }
    // Must come before the levels, whose first ring takes its heading from the flight starts. Each
    // list has its own attempt, so a fault in one does not keep the other from being read.
    if (mode == 1) {
        attempt([&] { into.flight_starts = pose_list<flight_start_slots>(root.need("flight_starts")); });
        attempt([&] { into.ground_starts = pose_list<ground_start_slots>(root.need("ground_starts")); });
    }
    std::optional<Field> levels;
    if (!attempt([&] {
            levels = root.need("levels");
            levels->list("levels");
        }))
        return;
    auto& target = mode == 1 ? into.mode1 : into.mode2;
    // The built-in copy, read first, sets how many levels the mode has: as many as it lists.
    const bool counting = target.empty();
    if (counting && levels->value().empty()) {
        report(FieldError("levels", "lists no level"));
        return;
    }
    const int count = counting ? static_cast<int>(levels->value().size()) : static_cast<int>(target.size());
    auto read = target;  // kept only when the kinds it ends with make a whole mode
    // Changes the size only on the first read, where it makes blank levels to fill; later the
    // count equals the size already there.
    read.resize(static_cast<std::size_t>(count));
    std::set<int> seen;
    for (std::size_t i = 0; i < levels->value().size(); ++i) {
        const Field entry = (*levels)[i];
        int level = 0;
        // The number is read on its own first, because it says which place the entry fills. It
        // enters the set even if the rest of the entry then fails, so a faulty level is not
        // reported as missing too.
        if (!attempt([&] {
                if (!entry.value().is_object()) throw FieldError(entry.path() + ".level", "missing");
                const Field number = entry.need("level");
                level = number.integer(1, count);
                if (!seen.insert(level).second)
                    number.fail("level " + std::to_string(level) + " is given twice; the first one is played");
            }))
            continue;
        // read_level throws before the assignment takes place, so a faulty level leaves its place
        // as it was, which is the built-in level when one was there.
        attempt([&] { read[static_cast<std::size_t>(level - 1)] = read_level(entry, mode, into); });
    }
    for (int level = 1; level <= count; ++level)
        if (!seen.count(level)) report(FieldError("levels", "level " + std::to_string(level) + " is missing"));
    // Judged on the merged list, since entries that are each correct can still break the set:
    // turning the only parking level into a flight level leaves none. The levels read are then
    // dropped together.
    const std::vector<std::string> problems = mode == 1 ? missing_kinds(read) : std::vector<std::string>{};
    for (const std::string& problem : problems) report(FieldError("levels", problem));
    // On the first read a gap would leave a blank level, so the target stays empty instead and
    // builtin_level_layouts stops on it.
    if (problems.empty() && !(counting && seen.size() != read.size())) target = std::move(read);
}

// Built on the first call and kept for the rest of the run, so the reference stays valid.
const LevelLayouts& builtin_level_layouts() {
    static const LevelLayouts layouts = [] {
        LevelLayouts l;
        std::vector<std::string> errors;
        for (std::string_view name : {mode1_file_name, mode2_file_name})
            read_level_file(builtin_level_file(name), std::string(name), l, errors);
        // The game's own copy is its last word on the levels: without it there is nothing to play.
        if (!errors.empty() || l.mode1.empty() || l.mode2.empty()) {
            // All errors go into one message, so a single run shows everything wrong with the
            // built-in files.
            std::string all;
            for (const std::string& e : errors) all += "\n  " + e;
            data::stop("the built-in level files cannot be read:" + all);
        }
        return l;
    }();
    return layouts;
}

// Works on a copy, so the shared built-in layouts stay unchanged for later calls. Faults end up in
// `errors` and do not stop the load.
LevelLayouts load_level_layouts(const std::filesystem::path& folder, std::vector<std::string>& errors) {
    LevelLayouts layouts = builtin_level_layouts();
    for (std::string_view name : {mode1_file_name, mode2_file_name}) {
        const std::filesystem::path file = folder / name;
        std::string why;
        const std::optional<std::string> text = data::read_file(file, &why);
        if (!text) {
            errors.push_back(file.string() + ": (whole file): cannot be read (" + why +
                             "); the built-in levels are played");
            // A file that cannot be read leaves its mode wholly built in, and the other mode's
            // file is still tried.
            continue;
        }
        read_level_file(*text, file.string(), layouts, errors);
    }
    return layouts;
}

}  // namespace nq
