#pragma once
// The planes of the game, one record each, as the designer tunes them in assets/planes.json: the
// name and price the hangar shows, the airframe and livery the model is built from, and the flight
// figures it flies by. The list is in hangar order (index 0 is the free first plane); its index is
// the plane index every per-plane list of the game uses. A missing or malformed file gives one log
// line naming the file and the field, and the built-in copy of the shipped file.
#include "platform/vehicles/flight_model.h"

#include <glm/vec4.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nq {

// The shapes a plane can be built as.
enum class Airframe {
    trainer,   // low-wing two-seater, one propeller
    sport,     // air racer, bubble canopy far back, one propeller
    biplane,   // two wings on struts, one propeller
    seaplane,  // high wing on struts, floats for wheels, one propeller
    twin,      // light transport, a propeller on each wing
    bizjet,    // business jet, T-tail, two jets at the tail
    regional,  // high-wing airliner, T-tail, a turboprop on each wing
    airliner,  // low swept wing, two jets under it
    cargo,     // high wing, T-tail, four jets, a rear door
    jumbo,     // upper deck, low swept wing, four jets
};

struct Livery {
    glm::vec4 body{1.0f};  // the main colour
    glm::vec4 trim{1.0f};  // stripes, tail, tips
};

// How fast the plane turns, in degrees of heading a second, in a level turn at its cruise speed
// (three quarters of its top speed) at 30°, 45° and 60° of bank. Stated for the player comparing
// planes; the flight model's own figures give them, and a test holds the two together.
struct TurnRates {
    float bank_30 = 0.0f;
    float bank_45 = 0.0f;
    float bank_60 = 0.0f;
};

struct PlaneRecord {
    std::string name;
    int price = 0;  // coins, 0 or more
    Airframe airframe = Airframe::trainer;
    Livery livery;
    FlightFigures flight;
    TurnRates turn;  // all 0 when the record states none
};

using PlaneList = std::vector<PlaneRecord>;

// The most planes a list may hold: one ownership key each is stored, as many as the built-in list has.
std::size_t max_planes();

// Parses the file's text. On a fault returns nullopt and sets `error` to "<field>: <what is wrong>",
// e.g. "planes[3].flight.stall_speed: must lie between 5 and 100, found 2".
std::optional<PlaneList> parse_planes(std::string_view json_text, std::string& error);

// The shipped file as built into the game (made by scripts/embed-planes).
std::string_view builtin_planes_file();
// The planes of that copy. The game cannot do without them: a copy that does not parse stops the
// program with the reason (parse_builtin_planes).
const PlaneList& builtin_planes();
PlaneList parse_builtin_planes(std::string_view json_text);

// Reads and parses `file`; on any fault logs "<file>: <field>: <what>; using the built-in planes"
// and returns builtin_planes().
PlaneList load_planes(const std::filesystem::path& file, const std::function<void(const std::string&)>& log);

// A data file of the game, found as data_folder() says.
std::filesystem::path asset_file(std::string_view name);

// The planes of assets/planes.json, a fault logged as one line through `log`.
PlaneList shipped_planes(const std::function<void(const std::string&)>& log);

// Record `index` of the list, the last one past its end and the first below 0: a plane to show
// where a level wants one of a certain kind.
const PlaneRecord& plane_at(const PlaneList& planes, int index);

}  // namespace nq
