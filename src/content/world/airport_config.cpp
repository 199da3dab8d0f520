/*
 * Builds the airport's layout from a JSON file laid over built-in values. Loading reads the text
 * and parsing starts from the defaults, overwrites the fields the file gives, then checks the
 * result as a whole. A field error from any of these steps is rethrown with the file's name, and
 * loading answers that, or an unreadable file, with the built-in airport and a message. Positions
 * are in metres on the ground plane, so the y of a vec2 holds z, and boxes are (min x, min z, max
 * x, max z).
 */
#include "content/world/airport_config.h"

#include "content/data_file.h"
#include "content/data_folder.h"

#include <cmath>
#include <optional>
#include <sstream>

namespace nq {

namespace {

using data::Field;

// A stream drops trailing zeros, so 100.0 reads "100" in a message, where std::to_string would
// give "100.000000".
std::string number_text(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The field is named by its path in the file, such as "runway.length", so whoever edits the file
// can find it. As this never returns, the checks below can be plain ifs, and the first broken rule
// is the one reported.
[[noreturn]] void fail(const std::string& field, const std::string& problem) { throw data::FieldError(field, problem); }

// One section of the file ("runway", "hills[2]"): every field may be left out and keeps its
// default; a name the section does not know is refused.
class Section {
public:
    // A section missing from the file is held as nullopt: there are no names to check, and the
    // readers below then change nothing.
    Section(std::optional<Field> f, std::initializer_list<std::string_view> keys) : f_(std::move(f)) {
        if (f_) f_->only(keys);
    }

    // `out` must hold its default before the call, since it is written only when the key is
    // present.
    void number(std::string_view key, float& out, double min, double max) const {
        if (const auto v = get(key)) out = v->number(min, max);
    }
    void integer(std::string_view key, int& out, int min, int max) const {
        if (const auto v = get(key)) out = v->integer(min, max);
    }
    void seed(std::string_view key, std::uint32_t& out) const {
        // The limit is the largest 32-bit int, 2147483647: seeds are read as int, and with no
        // negatives let in the cast keeps the value.
        if (const auto v = get(key)) out = static_cast<std::uint32_t>(v->integer(0, 0x7fffffff));
    }
    void vec2(std::string_view key, glm::vec2& out, double min, double max) const {
        if (const auto v = get(key)) out = v->vec2(min, max);
    }

private:
    std::optional<Field> get(std::string_view key) const { return f_ ? f_->find(key) : std::nullopt; }

    std::optional<Field> f_;
};

// The comparisons are strict, so boxes that only share an edge do not overlap: one ending at x =
// 10 and one starting there pass.
bool overlaps(glm::vec4 a, glm::vec4 b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

// A hill's or the range's footprint as a box (min x, min z, max x, max z).
glm::vec4 footprint(glm::vec2 centre, float radius) {
    // The square around the circle, so a hill near a corner of the airport can be refused though
    // its round base stays clear.
    return {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
}

// The rules of a layout that the types and ranges alone do not catch.
void check_layout(const AirportConfig& c) {
    // Compares the taxiway's near edge with the strip's edge. With a runway 60 m wide and a
    // taxiway 20 m wide, an offset below 30 + 10 + runway_strip_side is refused.
    if (c.taxiway_offset - c.taxiway_width * 0.5f < c.runway_width * 0.5f + runway_strip_side)
        fail("taxiway.offset",
             "the taxiway must lie outside the runway strip: more than " +
                 number_text(c.runway_width * 0.5f + runway_strip_side + c.taxiway_width * 0.5f) +
                 " m from the runway's centre line");
    // The margin is 100 m: a runway of 1200 m allows an apron of up to 1100 m.
    if (c.apron_length > c.runway_length - 100.0f)
        fail("apron.length", "the apron must be shorter than the runway's taxiway");
    if (static_cast<float>(c.parking_count) * c.bay_spacing > c.apron_length)
        fail("apron.parking_count", "the parking bays do not fit along the apron (count x bay_spacing > length)");
    // The ranges for the door, up to 116 wide and 39 high, only suit the largest hangar of 120 by
    // 40. A hangar 30 m wide takes a door of at most 26 m.
    if (c.hangar_door.x > c.hangar_size.x - 4.0f)
        fail("hangar.door_width", "the door must be narrower than the hangar");
    if (c.hangar_door.y > c.hangar_height - 1.0f) fail("hangar.door_height", "the door must be lower than the hangar");
    const float apron_west = c.apron_west();
    // The apron's depth runs along x. On one 200 m deep, a hangar 60 m wide may stand at most 100
    // - 30 = 70 m from the middle, to either side.
    if (std::abs(c.hangar_x - (apron_west + c.apron_depth * 0.5f)) + c.hangar_size.x * 0.5f > c.apron_depth * 0.5f)
        fail("hangar.x", "the hangar must open onto the apron: its width must lie within the apron's");
    // Tighter than the rule above on the east side only: in the same example the hangar's centre
    // may be at most 200 - 28 - 30 = 142 m from the apron's west edge, which is 42 m past the
    // middle.
    if (c.hangar_x + c.hangar_size.x * 0.5f > apron_west + c.apron_depth - 28.0f)
        fail("hangar.x", "the hangar must leave the apron's north-east corner to the fire station (28 m)");
    // The terminal may reach up to 60 m past either end of the apron. With an apron of 600 m and a
    // terminal of 200 m, z may be from -260 to 260.
    if (std::abs(c.terminal_z) + c.terminal_size.x * 0.5f > c.apron_length * 0.5f + 60.0f)
        fail("terminal.z", "the terminal must stand along the apron");
    const glm::vec4 area = c.airport_area();
    for (std::size_t i = 0; i < c.hills.size(); ++i)
        if (overlaps(footprint(c.hills[i].position, c.hills[i].radius), area))
            fail("hills[" + std::to_string(i) + "]",
                 "the hill overlaps the airport (its runway strip, taxiways or aprons)");
    const glm::vec2 a = c.mountains_from, b = c.mountains_to;
    // Taking min and max lets the two ends come in either order. A slanting range is judged by the
    // whole box around it, so it may be refused though the ridge itself passes clear.
    const glm::vec4 range{std::min(a.x, b.x) - c.mountains_width * 0.5f, std::min(a.y, b.y) - c.mountains_width * 0.5f,
                          std::max(a.x, b.x) + c.mountains_width * 0.5f, std::max(a.y, b.y) + c.mountains_width * 0.5f};
    if (overlaps(range, area))
        fail("mountains", "the mountain range overlaps the airport (its runway strip, taxiways or aprons)");
    // The airport must stand well inside the coast.
    for (glm::vec2 p :
         {glm::vec2(area.x, area.y), glm::vec2(area.x, area.w), glm::vec2(area.z, area.y), glm::vec2(area.z, area.w)}) {
        // Scales the island's ellipse to a circle of radius 1, in which every corner must lie
        // within 0.8. With half sizes of 1000, a corner 600 and 500 m from the centre gives 0.36 +
        // 0.25 = 0.61, under the limit of 0.64; 600 and 600 gives 0.72 and fails.
        const glm::vec2 d = (p - c.island_centre) / c.island_half_size;
        if (d.x * d.x + d.y * d.y > 0.8f * 0.8f) fail("island.half_size", "the island is too small for the airport");
    }
}

}  // namespace

glm::vec4 AirportConfig::runway_strip() const {
    // The strip is centred on z = 0 and runs along z; only its x can be moved.
    const float half_w = runway_width * 0.5f + runway_strip_side, half_l = runway_length * 0.5f + runway_strip_end;
    return {runway_x - half_w, -half_l, runway_x + half_w, half_l};
}

glm::vec4 AirportConfig::airport_area() const {
    const glm::vec4 strip = runway_strip();
    // The east side reaches past the apron by the terminal's depth and 90 m more. The z extent is
    // the strip's own, which relies on the apron being kept shorter than the runway.
    const float east = apron_west() + apron_depth + terminal_size.z + 90.0f;
    return {strip.x, strip.y, std::max(strip.z, east), strip.w};
}

AirportConfig default_airport_config() {
    AirportConfig c;
    // The other values are AirportConfig's own defaults. Nothing here runs check_layout: changed
    // numbers are first tested when a file is parsed, and the fallback in load_airport_config
    // returns them unchecked.
    c.hills = {
        {{-800.0f, 800.0f}, 260.0f, 85.0f}, {{-850.0f, -450.0f}, 220.0f, 60.0f}, {{-550.0f, -1250.0f}, 240.0f, 70.0f},
        {{450.0f, 1450.0f}, 260.0f, 90.0f}, {{500.0f, -1500.0f}, 230.0f, 65.0f}, {{-450.0f, 1450.0f}, 170.0f, 55.0f},
        {{620.0f, 600.0f}, 180.0f, 45.0f},  {{-1050.0f, 250.0f}, 170.0f, 40.0f},
    };
    return c;
}

AirportConfig parse_airport_config(const std::string& json_text, const std::string& file_name) {
    try {
        const data::json doc = data::parse(json_text);
        const Field root = data::root(doc);
        root.only({"island", "runway", "taxiway", "apron", "terminal", "control_tower", "hangar", "cargo", "trees",
                   "hills", "mountains"});
        AirportConfig c = default_airport_config();

        const Section island(root.find("island"), {"centre", "half_size", "sea_level", "seed"});
        island.vec2("centre", c.island_centre, -5000.0, 5000.0);
        island.vec2("half_size", c.island_half_size, 800.0, 6000.0);
        island.number("sea_level", c.sea_level, -20.0, -0.5);
        island.seed("seed", c.terrain_seed);

        const Section runway(root.find("runway"), {"x", "length", "width"});
        runway.number("x", c.runway_x, -3000.0, 3000.0);
        runway.number("length", c.runway_length, 1200.0, 4000.0);
        runway.number("width", c.runway_width, 20.0, 100.0);

        const Section taxiway(root.find("taxiway"), {"offset", "width"});
        taxiway.number("offset", c.taxiway_offset, 50.0, 600.0);
        taxiway.number("width", c.taxiway_width, 10.0, 60.0);

        const Section apron(root.find("apron"), {"depth", "length", "parking_count", "bay_spacing"});
        apron.number("depth", c.apron_depth, 80.0, 600.0);
        apron.number("length", c.apron_length, 200.0, 3900.0);
        apron.integer("parking_count", c.parking_count, 1, 20);
        apron.number("bay_spacing", c.bay_spacing, 30.0, 100.0);

        const Section terminal(root.find("terminal"), {"z", "length", "height", "depth"});
        terminal.number("z", c.terminal_z, -2000.0, 2000.0);
        // The terminal's x is its length, which lies along the world's z axis; its z is the depth,
        // along the world's x. Swapping them would upset the layout checks.
        terminal.number("length", c.terminal_size.x, 40.0, 400.0);
        terminal.number("height", c.terminal_size.y, 6.0, 40.0);
        terminal.number("depth", c.terminal_size.z, 15.0, 80.0);

        const Section tower(root.find("control_tower"), {"z", "height"});
        tower.number("z", c.tower_z, -2000.0, 2000.0);
        tower.number("height", c.tower_height, 20.0, 80.0);

        const Section hangar(root.find("hangar"), {"x", "width", "depth", "height", "door_width", "door_height"});
        hangar.number("x", c.hangar_x, -3000.0, 3000.0);
        hangar.number("width", c.hangar_size.x, 30.0, 120.0);
        hangar.number("depth", c.hangar_size.y, 25.0, 100.0);
        hangar.number("height", c.hangar_height, 8.0, 40.0);
        hangar.number("door_width", c.hangar_door.x, 20.0, 116.0);
        hangar.number("door_height", c.hangar_door.y, 6.0, 39.0);

        const Section cargo(root.find("cargo"), {"x"});
        cargo.number("x", c.cargo_x, -3000.0, 3000.0);

        const Section trees(root.find("trees"), {"count", "seed"});
        trees.integer("count", c.tree_count, 0, 3000);
        trees.seed("seed", c.tree_seed);

        if (const auto hills = root.find("hills")) {
            // A list in the file replaces all the built-in hills and is not added to them; leaving
            // the key out keeps them.
            c.hills.clear();
            const std::size_t n = hills->list("hills");
            for (std::size_t i = 0; i < n; ++i) {
                const Field h = (*hills)[i];
                // The position is the one field a hill has to give; radius and height fall back to
                // HillConfig's defaults.
                h.need("position");
                const Section hill_fields(h, {"position", "radius", "height"});
                HillConfig hill;
                hill_fields.vec2("position", hill.position, -6000.0, 6000.0);
                hill_fields.number("radius", hill.radius, 30.0, 800.0);
                hill_fields.number("height", hill.height, 5.0, 400.0);
                c.hills.push_back(hill);
            }
        }

        const Section mountains(root.find("mountains"), {"from", "to", "width", "height"});
        mountains.vec2("from", c.mountains_from, -6000.0, 6000.0);
        mountains.vec2("to", c.mountains_to, -6000.0, 6000.0);
        mountains.number("width", c.mountains_width, 100.0, 3000.0);
        mountains.number("height", c.mountains_height, 20.0, 1200.0);

        // Has to wait until every section is read, since the rules compare sections with each
        // other. A file giving only a shorter runway can thus be refused over the apron length it
        // left at the default.
        check_layout(c);
        return c;
    } catch (const data::FieldError& e) {
        throw AirportConfigError(file_name + ": " + e.what());
    }
}

AirportConfig load_airport_config(const std::filesystem::path& file, std::string* error) {
    std::string problem;
    if (const std::optional<std::string> text = data::read_file(file)) {
        try {
            // On success this returns before `error` is touched, so a caller that reuses the
            // string must clear it first.
            return parse_airport_config(*text, file.string());
        } catch (const AirportConfigError& e) {
            problem = std::string(e.what()) + "; using the built-in airport";
        }
    } else {
        problem = file.string() + ": cannot be read; using the built-in airport";
    }
    // `error` may be null when the caller does not want the reason.
    if (error) *error = problem;
    return default_airport_config();
}

std::filesystem::path airport_config_path() { return data_file("world/airport.json"); }

}  // namespace nq
