#include "content/planes/plane_record.h"

#include "session/saved_state.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

namespace nq {

namespace {

using json = nlohmann::json;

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

struct Fault {
    std::string field, what;
};

std::string range_text(double lo, double hi) {
    std::ostringstream s;
    s << "must be a number from " << lo << " to " << hi;
    return s.str();
}

// The members of one object of the file, each named by its full field path when at fault.
class Fields {
public:
    Fields(const json& object, std::string at) : o_(object), at_(std::move(at)) {
        if (!o_.is_object()) throw Fault{at_, "must be an object"};
    }

    const json& need(const char* key, const char* what) {
        const auto it = o_.find(key);
        if (it == o_.end()) throw Fault{field(key), std::string("missing (") + what + ")"};
        return *it;
    }

    float number(const char* key, double lo, double hi) {
        const json& v = need(key, range_text(lo, hi).substr(8).c_str());
        if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi) throw Fault{field(key), range_text(lo, hi)};
        return v.get<float>();
    }

    glm::vec4 colour(const char* key) {
        const json& v = need(key, "three numbers from 0 to 1");
        if (!v.is_array() || v.size() != 3) throw Fault{field(key), "must be three numbers from 0 to 1"};
        glm::vec4 c{1.0f};
        for (int i = 0; i < 3; ++i) {
            const json& part = v[static_cast<std::size_t>(i)];
            if (!part.is_number() || part.get<double>() < 0.0 || part.get<double>() > 1.0)
                throw Fault{field(key) + "[" + std::to_string(i) + "]", "must be a number from 0 to 1"};
            c[i] = part.get<float>();
        }
        return c;
    }

    std::string field(const char* key) const { return at_ + "." + key; }

private:
    const json& o_;
    std::string at_;
};

FlightFigures figures_of(const json& flight, const std::string& at) {
    Fields f(flight, at);
    FlightFigures g;
    g.mass = f.number("mass", 50, 500000);
    g.thrust_to_weight = f.number("thrust_to_weight", 0.05, 2);
    g.stall_speed = f.number("stall_speed", 5, 100);
    g.max_speed = f.number("max_speed", 10, 400);
    if (g.max_speed < 2.0f * g.stall_speed) throw Fault{f.field("max_speed"), "must be at least twice the stall_speed"};
    g.lift_slope = f.number("lift_slope", 1, 10);
    g.lift_at_zero = f.number("lift_at_zero", 0, 1);
    g.lift_max = f.number("lift_max", 0.3, 3);
    // The flight model's stall angle (lift_max - lift_at_zero) / lift_slope: 3 to 34 degrees.
    const float stall_angle = (g.lift_max - g.lift_at_zero) / g.lift_slope;
    if (stall_angle < 0.05f || stall_angle > 0.6f)
        throw Fault{f.field("lift_max"), "must give a stall angle ((lift_max - lift_at_zero) / lift_slope) from 0.05 to 0.6 rad"};
    g.roll_rate = f.number("roll_rate", 5, 360);
    g.pitch_rate = f.number("pitch_rate", 2, 90);
    g.yaw_rate = f.number("yaw_rate", 2, 90);
    g.max_bank = f.number("max_bank", 10, 85);
    g.max_load = f.number("max_load", 1.2, 10);
    g.gear_height = f.number("gear_height", 0.3, 5);
    g.steer_rate = f.number("steer_rate", 0.05, 3);
    g.brake_decel = f.number("brake_decel", 0.5, 15);
    return g;
}

PlaneRecord plane_of(const json& plane, std::size_t index) {
    Fields f(plane, "planes[" + std::to_string(index) + "]");
    PlaneRecord r;

    const json& name = f.need("name", "a text that is not empty");
    if (!name.is_string() || name.get<std::string>().empty()) throw Fault{f.field("name"), "must be a text that is not empty"};
    r.name = name.get<std::string>();

    const json& price = f.need("price", "a whole number of coins, 0 or more");
    if (!price.is_number_integer() || price.get<long long>() < 0 || price.get<long long>() > std::numeric_limits<int>::max())
        throw Fault{f.field("price"), "must be a whole number of coins, 0 or more"};
    r.price = static_cast<int>(price.get<long long>());
    if (index == 0 && r.price != 0) throw Fault{f.field("price"), "must be 0: the first plane is free"};

    std::string kinds;
    for (const auto& [n, a] : airframe_names) kinds += (kinds.empty() ? "" : ", ") + std::string(n);
    const json& airframe = f.need("airframe", ("one of " + kinds).c_str());
    bool known = false;
    if (airframe.is_string())
        for (const auto& [n, a] : airframe_names)
            if (airframe.get<std::string>() == n) {
                r.airframe = a;
                known = true;
            }
    if (!known) throw Fault{f.field("airframe"), "must be one of " + kinds};

    Fields livery(f.need("livery", "an object with body and trim colours"), f.field("livery"));
    r.livery.body = livery.colour("body");
    r.livery.trim = livery.colour("trim");

    r.flight = figures_of(f.need("flight", "an object of flight figures"), f.field("flight"));
    return r;
}

}  // namespace

std::string_view airframe_name(Airframe airframe) {
    for (const auto& [n, a] : airframe_names)
        if (a == airframe) return n;
    return {};
}

std::size_t max_planes() { return saved::PlaneKeys.size(); }

std::optional<PlaneList> parse_planes(std::string_view json_text, std::string& error) {
    json doc;
    try {
        doc = json::parse(json_text.begin(), json_text.end());
    } catch (const json::exception& e) {   // malformed, or a number beyond every type ("1e400")
        error = std::string("(file): is not valid JSON: ") + e.what();
        return std::nullopt;
    }
    try {
        if (!doc.is_object()) throw Fault{"(file)", "must be an object with a \"planes\" list"};
        const auto planes = doc.find("planes");
        if (planes == doc.end() || !planes->is_array()) throw Fault{"planes", "missing (a list of planes)"};
        if (planes->empty() || planes->size() > max_planes())
            throw Fault{"planes", "must list 1 to " + std::to_string(max_planes()) + " planes"};
        PlaneList out;
        for (std::size_t i = 0; i < planes->size(); ++i) out.push_back(plane_of((*planes)[i], i));
        return out;
    } catch (const Fault& f) {
        error = f.field + ": " + f.what;
        return std::nullopt;
    }
}

const PlaneList& builtin_planes() {
    static const PlaneList planes = [] {
        std::string error;
        return parse_planes(builtin_planes_file(), error).value_or(PlaneList{});
    }();
    return planes;
}

PlaneList load_planes(const std::filesystem::path& file, const std::function<void(const std::string&)>& log) {
    std::string error;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        if (auto planes = parse_planes(text.str(), error)) return *planes;
    }
    if (log) log(file.generic_string() + ": " + error + "; using the built-in planes");
    return builtin_planes();
}

std::filesystem::path asset_file(std::string_view name) {
    if (const char* dir = std::getenv("NQ_ASSET_DIR"); dir && *dir) return std::filesystem::path(dir) / name;
    std::error_code ec;
    if (std::filesystem::is_directory("assets", ec)) return std::filesystem::path("assets") / name;
    return std::filesystem::path(NQ_SOURCE_DIR) / "assets" / name;
}

PlaneList shipped_planes(const std::function<void(const std::string&)>& log) {
    return load_planes(asset_file("planes.json"), log);
}

const PlaneRecord& plane_at(const PlaneList& planes, int index) {
    return planes[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(planes.size()) - 1))];
}

}  // namespace nq
