#include "content/gameplay/level_data.h"

#include <nlohmann/json.hpp>

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

namespace nq {

namespace {

using json = nlohmann::json;

// A short quote of a value for a complaint. Lists and objects are written out only when they are
// small and flat: writing out a deeply nested one would recurse as deep as the file nests.
std::string describe(const json& j) {
    if (j.is_array() || j.is_object()) {
        bool flat = j.size() <= 8;
        for (const auto& child : j)
            flat = flat && !child.is_structured();
        if (!flat)
            return j.is_array() ? "a list of " + std::to_string(j.size()) + " entries"
                                : "an object of " + std::to_string(j.size()) + " fields";
    }
    std::string s = j.dump();
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Reads one file's fields; every check that fails adds its line and answers false.
class FileReader {
public:
    FileReader(const std::string& file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}

    bool fail(const std::string& field, const std::string& what) {
        errors_.push_back(file_ + ": " + field + ": " + what);
        return false;
    }

    bool number(const json& j, const std::string& field, float& out, float lo, float hi) {
        if (!j.is_number()) return fail(field, "expected a number, found " + describe(j));
        const double v = j.get<double>();
        if (!std::isfinite(v) || v < lo || v > hi) {
            std::ostringstream range;
            range << "must lie between " << lo << " and " << hi << ", found " << describe(j);
            return fail(field, range.str());
        }
        out = static_cast<float>(v);
        return true;
    }

    bool integer(const json& j, const std::string& field, int& out, int lo, int hi) {
        if (!j.is_number_integer() || j.get<long long>() < lo || j.get<long long>() > hi)
            return fail(field, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                                   ", found " + describe(j));
        out = j.get<int>();
        return true;
    }

    // A text the game shows: printable characters only (the goal types one a step), 1 to `max` of them.
    bool text(const json& j, const std::string& field, std::string& out, std::size_t max) {
        if (!j.is_string()) return fail(field, "expected a text, found " + describe(j));
        const std::string& t = j.get_ref<const std::string&>();
        if (t.empty() || t.size() > max)
            return fail(field, "expected 1 to " + std::to_string(max) + " characters, found " + std::to_string(t.size()));
        for (char c : t)
            if (c < ' ' || c > '~') return fail(field, "only printable ASCII characters can be shown, found " + describe(j));
        out = t;
        return true;
    }

    bool boolean(const json& j, const std::string& field, bool& out) {
        if (!j.is_boolean()) return fail(field, "expected true or false, found " + describe(j));
        out = j.get<bool>();
        return true;
    }

    bool vec3(const json& j, const std::string& field, glm::vec3& out, glm::vec3 lo, glm::vec3 hi) {
        if (!j.is_array() || j.size() != 3) return fail(field, "expected [x, y, z], found " + describe(j));
        const char* axes[] = {"[0]", "[1]", "[2]"};
        for (int i = 0; i < 3; ++i)
            if (!number(j[static_cast<std::size_t>(i)], field + axes[i], out[i], lo[i], hi[i])) return false;
        return true;
    }

    // Only these keys, and the required ones present.
    bool keys(const json& j, const std::string& field, std::initializer_list<std::string_view> allowed,
              std::initializer_list<std::string_view> required) {
        if (!j.is_object()) return fail(field, "expected an object, found " + describe(j));
        for (const auto& [key, value] : j.items())
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                return fail(field + "." + key, "unknown field");
        for (std::string_view key : required)
            if (!j.contains(key)) return fail(field + "." + std::string(key), "missing");
        return true;
    }

    bool pose(const json& j, const std::string& field, LevelPose& out) {
        if (!keys(j, field, {"position", "heading"}, {"position", "heading"})) return false;
        return vec3(j["position"], field + ".position", out.position, {-world_reach, -50.0f, -world_reach},
                    {world_reach, max_checkpoint_height, world_reach}) &&
               number(j["heading"], field + ".heading", out.heading, -360.0f, 360.0f);
    }

    // `from`: where the player comes from, for a ring that gives no heading of its own.
    bool checkpoint(const json& j, const std::string& field, bool want_ring, glm::vec3 from, CheckpointSpec& out) {
        if (!keys(j, field, {"position", "heading", "radius", "size"}, {"position"})) return false;
        if (!vec3(j["position"], field + ".position", out.position, {-world_reach, -50.0f, -world_reach},
                  {world_reach, max_checkpoint_height, world_reach}))
            return false;
        if (want_ring) {
            if (j.contains("size")) return fail(field + ".size", "a ring has a radius, not a size");
            if (!j.contains("radius")) return fail(field + ".radius", "missing");
            if (!number(j["radius"], field + ".radius", out.radius, min_ring_radius, max_ring_radius)) return false;
        } else {
            if (j.contains("radius")) return fail(field + ".radius", "a pad has a size, not a radius");
            if (!j.contains("size")) return fail(field + ".size", "missing");
            if (!vec3(j["size"], field + ".size", out.size, glm::vec3(min_pad_size), glm::vec3(max_pad_size)))
                return false;
        }
        if (j.contains("heading")) return number(j["heading"], field + ".heading", out.heading, -360.0f, 360.0f);
        const glm::vec3 d = out.position - from;
        out.heading = want_ring && (d.x != 0.0f || d.z != 0.0f) ? glm::degrees(std::atan2(d.x, d.z)) : 0.0f;
        return true;
    }

    template <std::size_t N>
    bool pose_list(const json& j, const std::string& field, std::array<LevelPose, N>& out) {
        if (!j.is_array() || j.size() != N)
            return fail(field, "expected a list of " + std::to_string(N) + " start poses, found " + describe(j));
        std::array<LevelPose, N> read{};
        for (std::size_t i = 0; i < N; ++i)
            if (!pose(j[i], field + "[" + std::to_string(i) + "]", read[i])) return false;
        out = read;
        return true;
    }

private:
    const std::string& file_;
    std::vector<std::string>& errors_;
};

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

// What a level asks of its entry, by mode and kind.
struct LevelRules {
    bool rings = false;           // rings to fly through, else pads to drive onto
    int count = 1;                // checkpoints wanted
    bool exact = false;           // exactly `count`, else `count` or more
    bool start = false;           // a start pose of its own (mode 2)
    bool vehicle = false;         // the robot, tanker or pickup pose
    int slots = 0;                // the start slots it chooses from (flight or ground), 0: none
};

LevelRules rules_of(int mode, LevelKind kind) {
    LevelRules r;
    if (mode == 2) {
        r.rings = true;
        r.start = true;
        return r;
    }
    r.rings = starts_in_flight(kind);
    if (kind == LevelKind::WalkAndCutScene) {
        r.count = 2;   // the robot's checkpoint at the plane, then the taxi goal
        r.exact = true;
    }
    r.vehicle = has_vehicle_pose(kind);
    r.slots = starts_in_flight(kind) ? flight_start_slots : starts_on_ground(kind) ? ground_start_slots : 0;
    return r;
}

std::string kind_list() {
    std::string list;
    for (const auto& [name, kind] : kind_names) list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

bool read_kind(FileReader& in, const json& j, const std::string& field, LevelKind& out) {
    if (j.is_string())
        for (const auto& [name, kind] : kind_names)
            if (j.get_ref<const std::string&>() == name) {
                out = kind;
                return true;
            }
    return in.fail(field, "expected one of " + kind_list() + ", found " + describe(j));
}

bool read_level(FileReader& in, const json& j, const std::string& field, int mode, const LevelLayouts& layouts,
                LevelSpec& out) {
    if (!j.is_object()) return in.fail(field, "expected an object, found " + describe(j));
    LevelSpec spec;
    LevelRow& row = spec.row;
    if (mode == 1) {
        if (!j.contains("kind")) return in.fail(field + ".kind", "missing");
        if (!read_kind(in, j["kind"], field + ".kind", row.kind)) return false;
    }
    const LevelRules rules = rules_of(mode, row.kind);
    std::vector<std::string_view> allowed{"level", "score", "goal", "checkpoints"};
    if (mode == 1) allowed.insert(allowed.end(), {"kind", "altitude_bar"});
    if (rules.start) allowed.push_back("start");
    if (rules.vehicle) allowed.push_back("vehicle");
    if (rules.slots > 0) allowed.push_back("start_slot");
    for (const auto& [key, value] : j.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            return in.fail(field + "." + key, key == "start" || key == "vehicle" ? "this level does not take a " + key + " pose"
                                              : key == "start_slot" ? "this level starts no plane of its own"
                                                                    : "unknown field");

    for (const char* key : {"score", "goal", "checkpoints"})
        if (!j.contains(key)) return in.fail(field + "." + key, "missing");
    if (!in.integer(j["score"], field + ".score", row.score, 0, max_level_score)) return false;
    if (!in.text(j["goal"], field + ".goal", row.goal, max_goal_length)) return false;
    if (j.contains("altitude_bar") && !in.boolean(j["altitude_bar"], field + ".altitude_bar", row.altitude_bar))
        return false;
    if (rules.slots > 0) {
        if (!j.contains("start_slot")) return in.fail(field + ".start_slot", "missing");
        if (!in.integer(j["start_slot"], field + ".start_slot", row.start_slot, 0, rules.slots - 1)) return false;
    }
    if (rules.start) {
        if (!j.contains("start")) return in.fail(field + ".start", "missing");
        LevelPose p;
        if (!in.pose(j["start"], field + ".start", p)) return false;
        spec.start = p;
    }
    if (rules.vehicle) {
        if (!j.contains("vehicle")) return in.fail(field + ".vehicle", "missing");
        LevelPose p;
        if (!in.pose(j["vehicle"], field + ".vehicle", p)) return false;
        spec.vehicle = p;
    }
    const json& list = j["checkpoints"];
    const std::string what = rules.rings ? "rings" : "pads";
    if (!list.is_array()) return in.fail(field + ".checkpoints", "expected a list of " + what);
    const auto n = static_cast<int>(list.size());
    if (rules.exact ? n != rules.count : n < rules.count)
        return in.fail(field + ".checkpoints", "the level needs " + std::string(rules.exact ? "" : "at least ") +
                                                   std::to_string(rules.count) + " " + what + ", found " +
                                                   std::to_string(n));
    glm::vec3 from = spec.start ? spec.start->position : glm::vec3(0.0f);
    if (rules.rings && mode == 1) from = layouts.flight_starts[static_cast<std::size_t>(row.start_slot)].position;
    for (int i = 0; i < n; ++i) {
        CheckpointSpec c;
        if (!in.checkpoint(list[static_cast<std::size_t>(i)], field + ".checkpoints[" + std::to_string(i) + "]",
                           rules.rings, from, c))
            return false;
        from = c.position;
        spec.checkpoints.push_back(c);
    }
    if (mode == 2 || counts_checkpoints(row.kind)) row.checkpoints = n;
    out = std::move(spec);
    return true;
}

// Mode 1 must hold the kinds the scene builds scenery for: one level of each kind played once, and
// at least one landing and one parking level (the landing and parking scenes stand at the first).
bool kinds_complete(FileReader& in, const std::array<LevelSpec, saved::levels_per_mode>& levels) {
    bool ok = true;
    for (const auto& [name, kind] : kind_names) {
        if (kind == LevelKind::Flight) continue;
        const auto n = std::count_if(levels.begin(), levels.end(), [k = kind](const LevelSpec& l) { return l.row.kind == k; });
        if (n == 0) ok = in.fail("levels", "no " + std::string(name) + " level; the built-in levels are played");
        if (n > 1 && played_once(kind))
            ok = in.fail("levels", std::to_string(n) + " " + std::string(name) +
                                       " levels, but the airport has its scenery once; the built-in levels are played");
    }
    return ok;
}

int mode_of(const std::string& file) {
    const std::string name = std::filesystem::path(file).filename().string();
    if (name == mode1_file_name) return 1;
    if (name == mode2_file_name) return 2;
    return 0;
}

// "line L, column C" of a byte offset into the text.
std::string where(std::string_view text, std::size_t byte) {
    byte = std::min(byte, text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(byte), '\n');
    const std::size_t line_start = text.rfind('\n', byte == 0 ? 0 : byte - 1);
    const std::size_t column = line_start == std::string_view::npos ? byte : byte - line_start - 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(std::max<std::size_t>(column, 1));
}

}  // namespace

const LevelSpec& LevelLayouts::level(int mode, int level) const {
    const auto i = static_cast<std::size_t>(std::clamp(level, 1, saved::levels_per_mode) - 1);
    return mode == 2 ? mode2[i] : mode1[i];
}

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

std::string_view kind_name(LevelKind kind) {
    for (const auto& [name, k] : kind_names)
        if (k == kind) return name;
    return {};
}

std::filesystem::path level_folder() { return std::filesystem::path(NQ_SOURCE_DIR) / "assets" / "levels"; }

void read_level_file(std::string_view text, const std::string& file, LevelLayouts& into,
                     std::vector<std::string>& errors) {
    FileReader in(file, errors);
    const int mode = mode_of(file);
    if (mode == 0) {
        in.fail("(file name)", "not " + std::string(mode1_file_name) + " or " + std::string(mode2_file_name));
        return;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        in.fail("(whole file)", "not valid JSON at " + where(text, e.byte) + "; the built-in levels are played");
        return;
    } catch (const json::exception& e) {
        // e.g. a number too large for any type ("1e400")
        in.fail("(whole file)", std::string("not readable JSON (") + e.what() + "); the built-in levels are played");
        return;
    }
    if (!doc.is_object()) {
        in.fail("(whole file)", "expected an object, found " + describe(doc));
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        const bool known = key == "levels" || (mode == 1 && (key == "flight_starts" || key == "ground_starts"));
        if (!known) in.fail(key, "unknown field");
    }
    if (mode == 1) {
        if (!doc.contains("flight_starts"))
            in.fail("flight_starts", "missing");
        else
            in.pose_list(doc["flight_starts"], "flight_starts", into.flight_starts);
        if (!doc.contains("ground_starts"))
            in.fail("ground_starts", "missing");
        else
            in.pose_list(doc["ground_starts"], "ground_starts", into.ground_starts);
    }
    if (!doc.contains("levels")) {
        in.fail("levels", "missing");
        return;
    }
    const json& levels = doc["levels"];
    if (!levels.is_array()) {
        in.fail("levels", "expected a list of levels, found " + describe(levels));
        return;
    }
    auto& target = mode == 1 ? into.mode1 : into.mode2;
    auto read = target;   // kept only when the kinds it ends with make a whole mode
    std::set<int> seen;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string field = "levels[" + std::to_string(i) + "]";
        const json& entry = levels[i];
        if (!entry.is_object() || !entry.contains("level")) {
            in.fail(field + ".level", "missing");
            continue;
        }
        const json& number = entry["level"];
        if (!number.is_number_integer() || number.get<long long>() < 1 ||
            number.get<long long>() > saved::levels_per_mode) {
            in.fail(field + ".level", "expected a level number from 1 to " + std::to_string(saved::levels_per_mode) +
                                          ", found " + describe(number));
            continue;
        }
        const int level = number.get<int>();
        if (!seen.insert(level).second) {
            in.fail(field + ".level", "level " + std::to_string(level) + " is given twice; the first one is played");
            continue;
        }
        read_level(in, entry, field, mode, into, read[static_cast<std::size_t>(level - 1)]);
    }
    for (int level = 1; level <= saved::levels_per_mode; ++level)
        if (!seen.count(level)) in.fail("levels", "level " + std::to_string(level) + " is missing");
    if (mode == 2 || kinds_complete(in, read)) target = std::move(read);
}

const LevelLayouts& builtin_level_layouts() {
    static const LevelLayouts layouts = [] {
        LevelLayouts l;
        std::vector<std::string> errors;
        for (std::string_view name : {mode1_file_name, mode2_file_name})
            read_level_file(builtin_level_file(name), std::string(name), l, errors);
        return l;
    }();
    return layouts;
}

LevelLayouts load_level_layouts(const std::filesystem::path& folder, std::vector<std::string>& errors) {
    LevelLayouts layouts = builtin_level_layouts();
    for (std::string_view name : {mode1_file_name, mode2_file_name}) {
        const std::filesystem::path file = folder / name;
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            errors.push_back(file.string() + ": (whole file): cannot be read; the built-in levels are played");
            continue;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        read_level_file(text, file.string(), layouts, errors);
    }
    return layouts;
}

}  // namespace nq
