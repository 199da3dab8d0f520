#pragma once
// What a designer tunes about the airport island, read from assets/world/airport.json when the
// world is built. Every field is optional (a missing one keeps its default); a wrong one (a type,
// a range, an unknown name, a layout that puts something on the runway) is an error that names the
// file and the field, and the built-in layout is used instead so the game still starts.
//
// Frame: metres, y up, the runway along z (heading 0, taking off toward +z) at x = runway.x.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace nq {

struct HillConfig {
    glm::vec2 position{0.0f};  // x, z of the top
    float radius = 200.0f;     // of the foot
    float height = 60.0f;

    bool operator==(const HillConfig&) const = default;
};

struct AirportConfig {
    glm::vec2 island_centre{150.0f, 0.0f};
    glm::vec2 island_half_size{1500.0f, 2050.0f};  // x, z of the coast's ellipse
    float sea_level = -3.0f;
    std::uint32_t terrain_seed = 7;

    float runway_x = -200.0f;
    float runway_length = 1500.0f;
    float runway_width = 45.0f;
    float taxiway_offset = 120.0f;  // from the runway's centre line to the parallel taxiway's
    float taxiway_width = 23.0f;

    float apron_depth = 170.0f;   // east of the taxiway
    float apron_length = 420.0f;  // along z, centred on the runway's middle
    int parking_count = 10;
    float bay_spacing = 36.0f;

    float terminal_z = 0.0f;                        // the terminal stands on the apron's east side
    glm::vec3 terminal_size{150.0f, 14.0f, 40.0f};  // length (along z), height, depth
    float tower_z = -110.0f;
    float tower_height = 42.0f;
    float hangar_x = 40.0f;  // the hangar opens onto the apron's north side
    glm::vec2 hangar_size{64.0f, 50.0f};
    float hangar_height = 16.0f;
    glm::vec2 hangar_door{46.0f, 13.0f};  // width, height
    float cargo_x = 20.0f;                // the cargo area lies along the apron's south side

    int tree_count = 1100;
    std::uint32_t tree_seed = 1234;

    std::vector<HillConfig> hills;
    glm::vec2 mountains_from{950.0f, -1250.0f};  // the range's ridge line, x and z
    glm::vec2 mountains_to{1100.0f, 1150.0f};
    float mountains_width = 650.0f;
    float mountains_height = 300.0f;

    // The area that must stay clear of every hurdle: the runway and its strip beyond the ends and
    // sides (min x, min z, max x, max z).
    glm::vec4 runway_strip() const;
    // Everything the airport covers, kept flat and clear of hills: the strip, the taxiways, the
    // aprons and the buildings east of them (min x, min z, max x, max z).
    glm::vec4 airport_area() const;
    float apron_west() const { return runway_x + taxiway_offset + taxiway_width * 0.5f; }

    bool operator==(const AirportConfig&) const = default;  // the same layout builds the same island
};

inline constexpr float runway_strip_side = 75.0f;  // m either side of the runway's edges
inline constexpr float runway_strip_end = 150.0f;  // m beyond each end

class AirportConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

AirportConfig default_airport_config();

// Reads the JSON text; throws AirportConfigError "<file_name>: <field>: <what is wrong>".
AirportConfig parse_airport_config(const std::string& json_text, const std::string& file_name);

// Reads the file. On any error returns the built-in layout and sets *error to the message.
AirportConfig load_airport_config(const std::filesystem::path& file, std::string* error = nullptr);

// assets/world/airport.json of this build.
std::filesystem::path airport_config_path();

}  // namespace nq
