#pragma once
// The hangar's planes as the designer tunes them in assets/planes.json: name, price, model and
// colours, in browsing order (index 0 is the free first plane). A missing or malformed file
// gives one log line naming the file and the field, and the built-in list.
#include <glm/vec4.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nq {

enum class PlaneModel { trainer, sport, biplane, seaplane, twin, bizjet, regional, airliner, cargo, jumbo };

struct PlaneInfo {
    std::string name;
    int price = 0;   // coins, 0 or more
    PlaneModel model = PlaneModel::trainer;
    glm::vec4 body{1.0f};
    glm::vec4 trim{1.0f};
};

inline constexpr std::size_t max_planes = 10;   // the hangar has ten ownership keys

// The list the game ships with; the file normally says the same.
std::vector<PlaneInfo> builtin_planes();

// Parses the file's text. On a fault returns nullopt and sets `error` to "<field>: <what is wrong>",
// e.g. "planes[3].price: must be a whole number of coins, 0 or more".
std::optional<std::vector<PlaneInfo>> parse_planes(std::string_view json_text, std::string& error);

// Reads and parses `file`; on any fault logs "<file>: <field>: <what>; using the built-in planes"
// and returns builtin_planes().
std::vector<PlaneInfo> load_planes(const std::filesystem::path& file, const std::function<void(const std::string&)>& log);

// Where the game's data files are: $NQ_ASSET_DIR when set, else ./assets when it exists, else
// the assets folder of the source tree the game was built from.
std::filesystem::path asset_file(std::string_view name);

}  // namespace nq
