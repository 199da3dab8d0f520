/*
 * Parses JSON text and reads it value by value, turning the first unusable value into an error
 * that carries its path. parse makes the document; a Field is a pointer to one value in it plus
 * the path so far. need, find and the index operator each give a new Field with the path grown by
 * one step, and the typed readers check a value before they convert it. A Field does not own its
 * value, so the document must outlive it.
 */
#include "content/data_file.h"

#include "platform/core/side_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace nq::data {

namespace {

std::string number_text(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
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

// The base class is built before the members, so the joined message is made while both strings
// still hold their text; only then are they moved.
FieldError::FieldError(std::string field, std::string problem)
    : std::runtime_error(field + ": " + problem), field_(std::move(field)), problem_(std::move(problem)) {}

json parse(std::string_view text) {
    // parse_error derives from json::exception, so its handler must stand first or the position
    // would be lost.
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        throw FieldError(std::string(whole_file), "not valid JSON at " + where(text, e.byte));
    } catch (const json::exception& e) {
        // e.g. a number too large for any type ("1e400")
        throw FieldError(std::string(whole_file), std::string("not readable JSON (") + e.what() + ")");
    }
}

void stop(const std::string& why) {
    std::fprintf(stderr, "quendral: %s\n", why.c_str());
    std::fflush(stderr);
    std::_Exit(1);  // mid start-up: nothing is saved or torn down
}

std::optional<std::string> read_file(const std::filesystem::path& file, std::string* why, std::size_t max_bytes) {
    std::string text, problem;
    switch (side_file::read(file, max_bytes, text, problem)) {
    case side_file::Read::ok: return text;
    case side_file::Read::absent: problem = "it does not exist"; break;
    case side_file::Read::refused: break;
    }
    if (why) *why = problem;
    return std::nullopt;
}

std::string describe(const json& j) {
    if (j.is_array() || j.is_object()) {
        bool flat = j.size() <= 8;
        for (const auto& child : j) flat = flat && !child.is_structured();
        if (!flat)
            return j.is_array() ? "a list of " + std::to_string(j.size()) + " entries"
                                : "an object of " + std::to_string(j.size()) + " fields";
    }
    std::string s = j.dump();
    // 37 bytes and three dots make 40, the longest quote that is passed on.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

void Field::fail(const std::string& problem) const {
    throw FieldError(path_.empty() ? std::string(whole_file) : path_, problem);
}

void Field::object() const {
    if (!value_->is_object()) fail("expected an object, found " + describe(*value_));
}

void Field::only(std::initializer_list<std::string_view> keys) const {
    object();
    for (const auto& [key, v] : value_->items())
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) Field(v, child(key)).fail("unknown field");
}

bool Field::has(std::string_view key) const {
    object();
    return value_->contains(key);
}

Field Field::need(std::string_view key) const {
    object();
    const auto it = value_->find(key);
    // There is no value to stand a Field on, so the error is thrown with the path the key would
    // have had.
    if (it == value_->end()) throw FieldError(child(key), "missing");
    return Field(*it, child(key));
}

std::optional<Field> Field::find(std::string_view key) const {
    object();
    const auto it = value_->find(key);
    // Only an absent key gives nullopt: one written as null comes back as a Field and fails the
    // reader's type check.
    if (it == value_->end()) return std::nullopt;
    return Field(*it, child(key));
}

std::size_t Field::list(std::string_view of) const {
    if (!value_->is_array()) fail("expected a list of " + std::string(of) + ", found " + describe(*value_));
    return value_->size();
}

// `i` must be below the size that list() returned; the index is not checked here.
Field Field::operator[](std::size_t i) const { return Field((*value_)[i], path_ + "[" + std::to_string(i) + "]"); }

float Field::number(double lo, double hi) const {
    if (!value_->is_number()) fail("expected a number, found " + describe(*value_));
    // The range, both ends included, is tested in double, before the narrowing to float can round
    // the value across a limit.
    const double v = value_->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi)
        fail("must lie between " + number_text(lo) + " and " + number_text(hi) + ", found " + describe(*value_));
    return static_cast<float>(v);
}

int Field::integer(long long lo, long long hi) const {
    const bool whole = value_->is_number_integer();
    // An unsigned value above the signed range reads as negative through get<long long>.
    const bool in_range = whole &&
        !(value_->is_number_unsigned() && value_->get<unsigned long long>() > static_cast<unsigned long long>(hi)) &&
        value_->get<long long>() >= lo && value_->get<long long>() <= hi;
    if (!in_range)
        fail("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", found " +
             describe(*value_));
    // `lo` and `hi` have to lie within int, since only they keep this cast from changing the
    // value.
    return static_cast<int>(value_->get<long long>());
}

bool Field::boolean() const {
    if (!value_->is_boolean()) fail("expected true or false, found " + describe(*value_));
    return value_->get<bool>();
}

std::string Field::text() const {
    if (!value_->is_string()) fail("expected a text, found " + describe(*value_));
    return value_->get<std::string>();
}

glm::vec2 Field::vec2(double lo, double hi) const {
    if (!value_->is_array() || value_->size() != 2) fail("expected [x, z], found " + describe(*value_));
    // The elements are read through the index operator, so a fault names "goal[1]", not just
    // "goal".
    return {(*this)[0].number(lo, hi), (*this)[1].number(lo, hi)};
}

glm::vec3 Field::vec3(glm::vec3 lo, glm::vec3 hi) const {
    if (!value_->is_array() || value_->size() != 3) fail("expected [x, y, z], found " + describe(*value_));
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) out[i] = (*this)[static_cast<std::size_t>(i)].number(lo[i], hi[i]);
    return out;
}

}  // namespace nq::data
