#pragma once
// What each fuzz target promises of arbitrary input, shared by the libFuzzer targets (which abort
// on a broken promise) and the test that replays the seed corpus. Each check returns an empty
// string when the promise holds, else what broke.
#include "ads/time_management.h"
#include "content/game_data.h"
#include "content/gameplay/level_data.h"
#include "content/mission_objects.h"
#include "content/planes/plane_record.h"
#include "platform/store/pref_store.h"
#include "platform/store/prefs_cli.h"
#include "session/saved_state.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace nq::fuzz {

inline std::string as_text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The stored daily-bonus moment: a date unpacks to exactly the number its text spells, inside the
// years 1 to 9999, and its own decimal text unpacks to it again.
inline std::string check_unpack_time(std::string_view text) {
    const auto v = unpack_time(text);
    if (!v) return {};
    if (*v < packed_time_min || *v > packed_time_max) return "unpacked outside the years 1 to 9999";
    if (unpack_time(std::to_string(*v)) != v) return "its own text does not unpack to it";
    // Only an optional '-', digits and nothing else: a lone leading '+' or space is refused.
    const std::size_t digits_from = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digits_from) return "an empty number unpacked";
    for (std::size_t i = digits_from; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return "a text that is not a decimal number unpacked";
    return {};
}

// `quendral prefs ...` over any words (split at newlines): status 0, 1 or 2, never a crash, and a
// value that `set` accepted reads back as what was given, with the known key's own type.
inline std::string check_prefs_cli(std::string_view input) {
    std::vector<std::string> args;
    std::string word;
    for (char c : input) {
        if (c == '\n') {
            args.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    args.push_back(word);
    auto store = PrefStore::in_memory();
    std::ostringstream out, err;
    count_game_data();
    const int status = run_prefs_cli(args, *store, saved::all_keys(), out, err);
    if (status < 0 || status > 2) return "status " + std::to_string(status);
    if (status == 2 && err.str().empty()) return "refused without a message";
    if (status == 0 && args.size() == 4 && args[0] == "set") {
        const std::string& key = args[1];
        if (!store->has_key(key)) return "set landed nothing";
        if (args[2] == "string" && store->get_string(key) != args[3]) return "a string did not read back";
        if (args[2] == "float" && !std::isfinite(store->get_float(key))) return "a float set to a non-finite value";
        if (const auto type = saved::key_type(key); type && pref_type_name(*type) != args[2])
            return "a known key set with another type";
    }
    return {};
}

// A level file: any text gives layouts that keep every rule a level file must keep (what a bad
// entry spoils stays built-in), and every complaint names the file and the field.
inline std::string check_level_file(std::string_view text, bool mode2) {
    const std::string file = std::string(mode2 ? mode2_file_name : mode1_file_name);
    LevelLayouts layouts = builtin_level_layouts();
    std::vector<std::string> errors;
    read_level_file(text, file, layouts, errors);
    for (const auto& e : errors) {
        if (e.rfind(file + ": ", 0) != 0) return "a complaint that does not name the file: " + e;
        if (e.find(": ", file.size() + 2) == std::string::npos) return "a complaint that names no field: " + e;
    }
    auto within = [](float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; };
    auto place_ok = [&](glm::vec3 p) {
        return within(p.x, -world_reach, world_reach) && within(p.z, -world_reach, world_reach) &&
            within(p.y, -50.0f, max_checkpoint_height);
    };
    for (const auto* list : {&layouts.mode1, &layouts.mode2}) {
        for (const LevelSpec& level : *list) {
            if (level.checkpoints.empty()) return "a level without checkpoints";
            for (const CheckpointSpec& c : level.checkpoints) {
                if (!place_ok(c.position)) return "a checkpoint off the island";
                if (!within(c.heading, -360.0f, 360.0f)) return "a checkpoint heading out of range";
                const bool ring_ok = c.ring() && within(c.radius, min_ring_radius, max_ring_radius);
                const bool pad_ok = !c.ring() && within(c.size.x, min_pad_size, max_pad_size) &&
                    within(c.size.y, min_pad_size, max_pad_size) && within(c.size.z, min_pad_size, max_pad_size);
                if (!ring_ok && !pad_ok) return "a checkpoint of an unplayable size";
            }
            for (const auto& pose : {level.start, level.vehicle})
                if (pose && (!place_ok(pose->position) || !within(pose->heading, -360.0f, 360.0f)))
                    return "a start pose out of range";
        }
    }
    for (const auto& p : layouts.flight_starts)
        if (!place_ok(p.position)) return "a flight start off the island";
    for (const auto& p : layouts.ground_starts)
        if (!place_ok(p.position)) return "a ground start off the island";
    return {};
}

// The game's planes: a list of 1 to 10 planes, the first free, prices never negative, colours
// within 0..1, flight figures a plane can fly by; a refusal names the field.
inline std::string check_planes(std::string_view text) {
    std::string error;
    const auto planes = parse_planes(text, error);
    if (!planes) return error.find(": ") == std::string::npos ? "a refusal that names no field: " + error : "";
    if (planes->empty() || planes->size() > max_planes()) return "a list of the wrong length";
    if ((*planes)[0].price != 0) return "the first plane is not free";
    for (const auto& p : *planes) {
        if (p.name.empty()) return "a plane without a name";
        if (p.price < 0) return "a negative price";
        for (int i = 0; i < 3; ++i)
            if (!(p.livery.body[i] >= 0.0f && p.livery.body[i] <= 1.0f) ||
                !(p.livery.trim[i] >= 0.0f && p.livery.trim[i] <= 1.0f))
                return "a colour outside 0..1";
        const FlightParams f = flight_params(p.flight);
        if (!(f.wing_area > 0.0f && f.max_thrust > 0.0f && f.drag_zero_lift > 0.0f &&
              f.cruise_speed > f.rotation_speed))
            return "flight figures no plane can fly by";
    }
    return {};
}

// The cloud height map (a binary PPM): a picture whose pixel count matches its size, or a reason
// that names the file.
inline std::string check_ppm(std::string_view bytes, const std::filesystem::path& scratch) {
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string error;
    const auto tex = read_ppm(scratch, &error);
    if (!tex)
        return error.rfind(scratch.filename().string() + ": ", 0) == 0 ? "" : "a reason without the file: " + error;
    if (tex->width < 1 || tex->height < 1) return "an empty picture";
    if (tex->rgba.size() != static_cast<std::size_t>(tex->width) * static_cast<std::size_t>(tex->height) * 4)
        return "pixels do not match the size";
    return {};
}

}  // namespace nq::fuzz
