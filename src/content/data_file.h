#pragma once
// How the game reads its JSON data files (the level files, the island, the planes): every check
// that fails names the field exactly as the file writes it, so a designer finds it at once
// ("levels[3].checkpoints[2].radius: must lie between 10 and 60, found 6"). A reader walks the
// document with Field, which throws FieldError at the first fault; the caller decides what falls
// back to the built-in data (the whole file, or only the entry at fault).
#include <nlohmann/json.hpp>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace nq::data {

using json = nlohmann::json;

// A value of the file that cannot be used: where it is and what is wrong. what() is
// "<field>: <problem>".
class FieldError : public std::runtime_error {
public:
    FieldError(std::string field, std::string problem);
    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }

private:
    std::string field_, problem_;
};

// The field name of faults that spoil the whole file.
inline constexpr std::string_view whole_file = "(whole file)";

// The document in a file's text. A text that is not JSON throws FieldError on "(whole file)",
// naming the line and column where it goes wrong.
json parse(std::string_view text);

// Stops the program with `why` on standard error (status 1): for the game's own built-in copy of a
// data file, which it cannot play without.
[[noreturn]] void stop(const std::string& why);

// The most a data file of the game may hold: the shipped ones are a few kilobytes.
constexpr std::size_t max_data_file_bytes = 1u << 20;  // 1 MiB
// The whole file, when it is a plain file of at most `max_bytes` (checked before it is read);
// nullopt otherwise, with `why` saying what is wrong when given.
std::optional<std::string> read_file(const std::filesystem::path& file, std::string* why = nullptr,
                                     std::size_t max_bytes = max_data_file_bytes);

// A short quote of a value for a complaint. Lists and objects are written out only when they are
// small and flat: writing out a deeply nested one would recurse as deep as the file nests.
std::string describe(const json& value);

// One value of the document with its path ("levels[3].goal"); every check that fails throws
// FieldError naming that path.
class Field {
public:
    Field(const json& value, std::string path) : value_(&value), path_(std::move(path)) {}

    const json& value() const { return *value_; }
    const std::string& path() const { return path_; }
    [[noreturn]] void fail(const std::string& problem) const;

    // Objects. `only` refuses every key not listed (a misspelt name would otherwise be ignored);
    // `need` is a key that must be there; `find` one that may be left out.
    void object() const;
    void only(std::initializer_list<std::string_view> keys) const;
    bool has(std::string_view key) const;
    Field need(std::string_view key) const;
    std::optional<Field> find(std::string_view key) const;

    // Lists: `list` checks that the value is one (`of` says of what, for the complaint).
    std::size_t list(std::string_view of) const;
    Field operator[](std::size_t i) const;

    // Values, each checked for its type and range.
    float number(double lo, double hi) const;
    int integer(long long lo, long long hi) const;
    bool boolean() const;
    std::string text() const;
    glm::vec2 vec2(double lo, double hi) const;  // [x, z]
    glm::vec3 vec3(glm::vec3 lo, glm::vec3 hi) const;

    // One of a fixed set of names, as its value.
    template <class T, std::size_t N>
    T choice(const std::array<std::pair<std::string_view, T>, N>& names) const {
        if (value_->is_string())
            for (const auto& [name, v] : names)
                if (value_->get_ref<const std::string&>() == name) return v;
        std::string list;
        for (const auto& [name, v] : names) list += (list.empty() ? "" : ", ") + std::string(name);
        fail("expected one of " + list + ", found " + describe(*value_));
    }

private:
    std::string child(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

    const json* value_;
    std::string path_;
};

// The root of a document.
inline Field root(const json& doc) { return Field(doc, ""); }

}  // namespace nq::data
