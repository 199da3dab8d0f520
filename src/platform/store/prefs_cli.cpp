#include "platform/store/prefs_cli.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

namespace nq {
namespace {

constexpr const char* kUsage =
    "usage: quendral prefs list\n"
    "       quendral prefs get KEY\n"
    "       quendral prefs set KEY int|float|string VALUE\n"
    "       quendral prefs unset KEY\n";

int usage(std::ostream& err, const std::string& problem) {
    err << "prefs: " << problem << "\n" << kUsage;
    return 2;
}

// A whole-word decimal number, or the reason it is not one.
template <class T>
std::optional<T> parse_number(const std::string& text, std::string& why) {
    T value{};
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;   // from_chars takes no plus sign
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        why = "out of range";
        return std::nullopt;
    }
    if (text.empty() || ec != std::errc{} || end != last || first == last) {
        why = "not a number";
        return std::nullopt;
    }
    return value;
}

int saved_or_fail(const PrefStore& store, std::ostream& err) {
    if (store.saved()) return 0;
    err << "prefs: the change could not be saved"
        << (store.file().empty() ? std::string(" (no preference file is open)") : " to " + store.file().string())
        << "\n";
    return 1;
}

int run_set(const std::vector<std::string>& args, PrefStore& store, std::ostream& err) {
    const std::string& key = args[1];
    const std::string& type = args[2];
    const std::string& text = args[3];
    std::string why;
    if (type == "int") {
        auto v = parse_number<int>(text, why);
        if (!v) {
            if (why == "out of range") why = "out of the 32-bit range -2147483648..2147483647";
            err << "prefs: int value '" << text << "' for " << key << " is " << why << "\n";
            return 2;
        }
        store.set_int(key, *v);
    } else if (type == "float") {
        auto v = parse_number<float>(text, why);
        if (v && !std::isfinite(*v)) why = "not a finite number";
        if (!v || !std::isfinite(*v)) {
            err << "prefs: float value '" << text << "' for " << key << " is " << why << "\n";
            return 2;
        }
        store.set_float(key, *v);
    } else if (type == "string") {
        store.set_string(key, text);
    } else {
        return usage(err, "unknown type '" + type + "' (int, float or string)");
    }
    return saved_or_fail(store, err);
}

}  // namespace

int run_prefs_cli(const std::vector<std::string>& args, PrefStore& store, std::ostream& out, std::ostream& err) {
    if (args.empty()) return usage(err, "missing command");
    const std::string& cmd = args[0];
    if (cmd == "list") {
        if (args.size() != 1) return usage(err, "list takes no arguments");
        for (const auto& e : store.entries()) out << e.key << ' ' << pref_type_name(e.type) << ' ' << e.value << '\n';
        return 0;
    }
    if (cmd == "get") {
        if (args.size() != 2) return usage(err, "get takes one KEY");
        for (const auto& e : store.entries()) {
            if (e.key == args[1]) {
                out << e.value << '\n';
                return 0;
            }
        }
        err << "prefs: no entry named " << args[1] << "\n";
        return 1;
    }
    if (cmd == "set") {
        if (args.size() != 4) return usage(err, "set takes KEY TYPE VALUE");
        return run_set(args, store, err);
    }
    if (cmd == "unset") {
        if (args.size() != 2) return usage(err, "unset takes one KEY");
        store.unset(args[1]);
        return saved_or_fail(store, err);
    }
    return usage(err, "unknown command '" + cmd + "'");
}

}  // namespace nq
