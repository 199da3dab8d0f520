/*
 * Turns the JSON text of the plane list into checked records, and falls back to a built-in copy
 * when the file can't be used. Each value is read through a Field that carries its place in the
 * document, so a failed check throws a FieldError naming that place. parse_planes catches it and
 * turns it into an error text, which load_planes logs and parse_builtin_planes treats as fatal.
 * The upper limit on the list's length comes from the saved state's plane count, and no limit
 * applies while that is still 0.
 */
#include "content/planes/plane_record.h"

#include "content/data_file.h"
#include "content/data_folder.h"
#include "session/saved_state.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <utility>

namespace nq {

namespace {

using data::Field;

// The texts an "airframe" field may hold. The array's size is written out, so an added airframe
// needs a larger number here as well as its own row.
constexpr std::array<std::pair<std::string_view, Airframe>, 10> airframe_names{{
    {"trainer", Airframe::trainer},
    {"sport", Airframe::sport},
    {"biplane", Airframe::biplane},
    {"seaplane", Airframe::seaplane},
    {"twin", Airframe::twin},
    {"bizjet", Airframe::bizjet},
    {"regional", Airframe::regional},
    {"airliner", Airframe::airliner},
    {"cargo", Airframe::cargo},
    {"jumbo", Airframe::jumbo},
}};

glm::vec4 colour(const Field& f) {
    // The size is checked before indexing, so a fourth value such as an alpha is refused; alpha is
    // fixed at 1.
    if (!f.value().is_array() || f.value().size() != 3)
        f.fail("expected [red, green, blue], each from 0 to 1, found " + data::describe(f.value()));
    return {f[0].number(0, 1), f[1].number(0, 1), f[2].number(0, 1), 1.0f};
}

FlightFigures figures_of(const Field& f) {
    FlightFigures g;
    g.mass = f.need("mass").number(50, 500000);
    g.thrust_to_weight = f.need("thrust_to_weight").number(0.05, 2);
    g.stall_speed = f.need("stall_speed").number(5, 100);
    g.max_speed = f.need("max_speed").number(10, 400);
    // The separate ranges would allow a top speed below the stall speed. The trainer stalls at 20,
    // so it needs at least 40 and passes with 55.
    if (g.max_speed < 2.0f * g.stall_speed) f.need("max_speed").fail("must be at least twice the stall_speed");
    g.lift_slope = f.need("lift_slope").number(1, 10);
    g.lift_at_zero = f.need("lift_at_zero").number(0, 1);
    g.lift_max = f.need("lift_max").number(0.3, 3);
    // The flight model's stall angle (lift_max - lift_at_zero) / lift_slope: 3 to 34 degrees.
    const float stall_angle = (g.lift_max - g.lift_at_zero) / g.lift_slope;
    // The trainer gives (1.5 - 0.3) / 5.0 = 0.24 rad. The lower bound also refuses a lift_max
    // below lift_at_zero, which the single ranges permit and which makes the angle negative.
    if (stall_angle < 0.05f || stall_angle > 0.6f)
        f.need("lift_max")
            .fail("must give a stall angle ((lift_max - lift_at_zero) / lift_slope) from 0.05 to 0.6 rad");
    g.roll_rate = f.need("roll_rate").number(5, 360);
    g.pitch_rate = f.need("pitch_rate").number(2, 90);
    g.yaw_rate = f.need("yaw_rate").number(2, 90);
    g.max_bank = f.need("max_bank").number(10, 85);
    g.max_load = f.need("max_load").number(1.2, 10);
    g.gear_height = f.need("gear_height").number(0.3, 5);
    g.steer_rate = f.need("steer_rate").number(0.05, 3);
    g.brake_decel = f.need("brake_decel").number(0.5, 15);
    return g;
}

PlaneRecord plane_of(const Field& f, std::size_t index) {
    PlaneRecord r;
    r.name = f.need("name").text();
    if (r.name.empty()) f.need("name").fail("expected a text that is not empty");
    const Field price = f.need("price");
    r.price = price.integer(0, std::numeric_limits<int>::max());
    if (index == 0 && r.price != 0) price.fail("must be 0: the first plane is free");
    r.airframe = f.need("airframe").choice(airframe_names);
    const Field livery = f.need("livery");
    r.livery.body = colour(livery.need("body"));
    r.livery.trim = colour(livery.need("trim"));
    r.flight = figures_of(f.need("flight"));
    // The whole block may be absent, but once present it must give all three rates.
    if (const std::optional<Field> turn = f.find("turn_rates")) {
        r.turn.bank_30 = turn->need("bank_30").number(0, 180);
        r.turn.bank_45 = turn->need("bank_45").number(0, 180);
        r.turn.bank_60 = turn->need("bank_60").number(0, 180);
    }
    return r;
}

}  // namespace

// Gives 0 while the plane count is unset, so parse_planes tests the count before using this as a
// limit.
std::size_t max_planes() { return static_cast<std::size_t>(saved::plane_count()); }

std::optional<PlaneList> parse_planes(std::string_view json_text, std::string& error) {
    try {
        const data::json doc = data::parse(json_text);
        const Field planes = data::root(doc).need("planes");
        const std::size_t n = planes.list("planes");
        // The built-in copy, parsed before the count is known, sets it; a file read later may hold
        // no more planes than there are ownership keys for.
        const std::size_t most = saved::plane_count() > 0 ? max_planes() : n;
        // With an empty list and no count yet, most is 0; the max makes the message read "1 to 1"
        // instead of "1 to 0".
        if (n == 0 || n > most)
            planes.fail("must list 1 to " + std::to_string(std::max<std::size_t>(most, 1)) + " planes");
        PlaneList out;
        // List order is kept, and the index lets plane_of hold the first plane to a price of 0.
        // The first fault abandons the whole list.
        for (std::size_t i = 0; i < n; ++i) out.push_back(plane_of(planes[i], i));
        return out;
    } catch (const data::FieldError& e) {
        error = e.what();
        return std::nullopt;
    }
}

PlaneList parse_builtin_planes(std::string_view json_text) {
    std::string error;
    std::optional<PlaneList> planes = parse_planes(json_text, error);
    // The dereference below relies on stop not returning.
    if (!planes) data::stop("the built-in planes cannot be read: " + error);
    return std::move(*planes);
}

const PlaneList& builtin_planes() {
    // Parsed on the first call only; later calls share the same list.
    static const PlaneList planes = parse_builtin_planes(builtin_planes_file());
    return planes;
}

PlaneList load_planes(const std::filesystem::path& file, const std::function<void(const std::string&)>& log) {
    // This text stands when the file gives no text; parse_planes overwrites it with the field's
    // fault.
    std::string error = "cannot be read";
    if (const std::optional<std::string> text = data::read_file(file))
        if (auto planes = parse_planes(*text, error)) return *planes;
    if (log) log(file.generic_string() + ": " + error + "; using the built-in planes");
    return builtin_planes();
}

std::filesystem::path asset_file(std::string_view name) { return data_file(name); }

PlaneList shipped_planes(const std::function<void(const std::string&)>& log) {
    return load_planes(asset_file("planes.json"), log);
}

const PlaneRecord& plane_at(const PlaneList& planes, int index) {
    // The list must not be empty, since clamp needs an upper bound of at least 0. With ten planes,
    // 12 becomes 9 and -1 becomes 0.
    return planes[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(planes.size()) - 1))];
}

}  // namespace nq
