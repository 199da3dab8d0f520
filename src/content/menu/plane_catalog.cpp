/*
 * Turns the plane list's JSON text into checked PlaneInfo records and falls back to a compiled-in
 * list when that fails. load_planes reads the file and hands its text to parse_planes, which runs
 * plane_of on each entry in order, and that in turn uses colour for the two paints. The checks
 * report a problem by throwing a Fault, which parse_planes turns into an error text, so no Fault
 * leaves this code. The first fault rejects the whole list; a partly read one is never returned.
 */
#include "content/menu/plane_catalog.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

namespace nq {

namespace {

using json = nlohmann::json;

// The spellings accepted for "model", matched exactly and case-sensitively. A new model needs an
// entry here, a larger array count and its name in the message plane_of throws.
constexpr std::array<std::pair<std::string_view, PlaneModel>, 10> model_names{{
    {"trainer", PlaneModel::trainer},
    {"sport", PlaneModel::sport},
    {"biplane", PlaneModel::biplane},
    {"seaplane", PlaneModel::seaplane},
    {"twin", PlaneModel::twin},
    {"bizjet", PlaneModel::bizjet},
    {"regional", PlaneModel::regional},
    {"airliner", PlaneModel::airliner},
    {"cargo", PlaneModel::cargo},
    {"jumbo", PlaneModel::jumbo},
}};

// Carries the path of the bad field and the complaint up to parse_planes. It does not derive from
// std::exception, so a handler for that type would miss it.
struct Fault {
    std::string field, what;
};

// Reads a list of three numbers as an opaque colour: alpha keeps the 1 it starts with. `at` is the
// plane's path, so a bad green in the third plane's body is reported as "planes[2].body[1]".
glm::vec4 colour(const json& plane, const std::string& at, const char* key) {
    const auto it = plane.find(key);
    const std::string field = at + "." + key;
    if (it == plane.end()) throw Fault{field, "missing (three numbers from 0 to 1)"};
    if (!it->is_array() || it->size() != 3) throw Fault{field, "must be three numbers from 0 to 1"};
    glm::vec4 c{1.0f};
    for (int i = 0; i < 3; ++i) {
        const json& v = (*it)[static_cast<std::size_t>(i)];
        // The type test comes first because get<double> throws a JSON exception on a text, and
        // parse_planes catches only Fault at this stage.
        if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 1.0)
            throw Fault{field + "[" + std::to_string(i) + "]", "must be a number from 0 to 1"};
        c[i] = v.get<float>();
    }
    return c;
}

PlaneInfo plane_of(const json& plane, std::size_t index) {
    const std::string at = "planes[" + std::to_string(index) + "]";
    if (!plane.is_object()) throw Fault{at, "must be an object"};
    PlaneInfo info;

    const auto name = plane.find("name");
    if (name == plane.end() || !name->is_string() || name->get<std::string>().empty())
        throw Fault{at + ".name", "must be a text that is not empty"};
    info.name = name->get<std::string>();

    const auto price = plane.find("price");
    // 600.0 is refused, since JSON holds it as a floating-point number. An integer too big for
    // long long is held unsigned and turns negative in the conversion, so the test below zero
    // catches it; the upper limit then keeps the cast to int exact.
    if (price == plane.end() || !price->is_number_integer() || price->get<long long>() < 0 ||
        price->get<long long>() > std::numeric_limits<int>::max())
        throw Fault{at + ".price", "must be a whole number of coins, 0 or more"};
    info.price = static_cast<int>(price->get<long long>());
    if (index == 0 && info.price != 0) throw Fault{at + ".price", "must be 0: the first plane is free"};

    const auto model = plane.find("model");
    bool known = false;
    // A missing model, one that is not a text and an unknown name all leave `known` false and end
    // in the same fault.
    if (model != plane.end() && model->is_string()) {
        for (const auto& [n, m] : model_names)
            if (model->get<std::string>() == n) {
                info.model = m;
                known = true;
            }
    }
    if (!known) throw Fault{at + ".model", "must be one of trainer, sport, biplane, seaplane, twin, bizjet, regional, airliner, cargo, jumbo"};

    info.body = colour(plane, at, "body");
    info.trim = colour(plane, at, "trim");
    return info;
}

}  // namespace

// This list does not pass through parse_planes, so its rules must be kept by hand: a free first
// plane, no negative price and at most max_planes entries.
std::vector<PlaneInfo> builtin_planes() {
    auto c = [](float r, float g, float b) { return glm::vec4(r, g, b, 1.0f); };
    return {
        {"Sparrow Trainer", 0, PlaneModel::trainer, c(0.96f, 0.96f, 0.97f), c(0.86f, 0.20f, 0.20f)},
        {"Kestrel Sport", 600, PlaneModel::sport, c(0.98f, 0.78f, 0.18f), c(0.15f, 0.25f, 0.55f)},
        {"Old Quendral", 1200, PlaneModel::biplane, c(0.80f, 0.18f, 0.16f), c(0.95f, 0.90f, 0.80f)},
        {"Gull Seaplane", 2000, PlaneModel::seaplane, c(0.95f, 0.95f, 0.92f), c(0.10f, 0.55f, 0.75f)},
        {"Island Hopper", 3000, PlaneModel::twin, c(0.90f, 0.92f, 0.95f), c(0.20f, 0.60f, 0.30f)},
        {"Swift Bizjet", 4200, PlaneModel::bizjet, c(0.20f, 0.22f, 0.28f), c(0.85f, 0.70f, 0.30f)},
        {"Coastal Regional", 5600, PlaneModel::regional, c(0.96f, 0.96f, 0.98f), c(0.95f, 0.45f, 0.10f)},
        {"Bay Liner", 7200, PlaneModel::airliner, c(0.97f, 0.97f, 0.99f), c(0.12f, 0.32f, 0.70f)},
        {"Heavy Lifter", 9000, PlaneModel::cargo, c(0.46f, 0.52f, 0.44f), c(0.25f, 0.28f, 0.24f)},
        {"Quendral Jumbo", 11000, PlaneModel::jumbo, c(0.98f, 0.98f, 0.98f), c(0.70f, 0.10f, 0.35f)},
    };
}

// `error` is written only on failure. Parsing has its own try block because the library throws its
// own exception type there, while the checks below throw Fault.
std::optional<std::vector<PlaneInfo>> parse_planes(std::string_view json_text, std::string& error) {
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
        // An empty list is a fault too, so a successful result always has a plane at index 0.
        if (planes->empty() || planes->size() > max_planes)
            throw Fault{"planes", "must list 1 to " + std::to_string(max_planes) + " planes"};
        std::vector<PlaneInfo> out;
        for (std::size_t i = 0; i < planes->size(); ++i) out.push_back(plane_of((*planes)[i], i));
        return out;
    } catch (const Fault& f) {
        error = f.field + ": " + f.what;
        return std::nullopt;
    }
}

std::vector<PlaneInfo> load_planes(const std::filesystem::path& file, const std::function<void(const std::string&)>& log) {
    std::string error;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        // An empty file arrives here as empty text, which is not valid JSON, and so ends in the
        // built-in list as well.
        if (auto planes = parse_planes(text.str(), error)) return *planes;
    }
    // `error` is set on both ways to this line, by the failed open or by parse_planes. An empty
    // log function is allowed and drops the message.
    if (log) log(file.generic_string() + ": " + error + "; using the built-in planes");
    return builtin_planes();
}

// Only chooses the folder; whether the named file exists is left to whoever opens it.
std::filesystem::path asset_file(std::string_view name) {
    // A variable that is set but empty counts as not set.
    if (const char* dir = std::getenv("NQ_ASSET_DIR"); dir && *dir) return std::filesystem::path(dir) / name;
    std::error_code ec;
    // Looked up from the working directory. The error_code form makes a failed lookup count as "no
    // such folder" instead of throwing.
    if (std::filesystem::is_directory("assets", ec)) return std::filesystem::path("assets") / name;
    return std::filesystem::path(NQ_SOURCE_DIR) / "assets" / name;
}

}  // namespace nq
