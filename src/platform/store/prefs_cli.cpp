/*
 * Turns the words of a command line into one checked Call, carries it out on a preference store
 * and answers with an exit status. parse() hands `set` on to parse_set(); both write their own
 * complaint to err, so a caller that gets nullopt only has to return the status. apply() does the
 * work for both forms of run_prefs_cli(). The form that takes a path parses first, because the
 * verb decides whether the file is opened read-only.
 */
#include "platform/store/prefs_cli.h"
#include "platform/core/float_chars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <variant>

namespace nq {
namespace {

constexpr const char* kUsage =
    "usage: quendral prefs list\n"
    "       quendral prefs get KEY\n"
    "       quendral prefs set [--any-key] KEY int|float|string VALUE\n"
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
    // "+5" is read from the '5' on; a lone "+" leaves an empty range, which the first == last test
    // below turns down.
    if (first != last && *first == '+') ++first;  // from_chars takes no plus sign
    auto [end, ec] = number_from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        // parse_set() compares this exact text to put the int limits in its place, so the two must
        // change together.
        why = "out of range";
        return std::nullopt;
    }
    // end != last refuses trailing text: "12x" yields 12 but stops at the 'x', so the word as a
    // whole is no number.
    if (text.empty() || ec != std::errc{} || end != last || first == last) {
        why = "not a number";
        return std::nullopt;
    }
    return value;
}

// One checked call: nothing is opened or changed before the whole line is known to be right.
struct Call {
    enum class Verb {
        list,
        get,
        set,
        unset
    };
    Verb verb = Verb::list;
    // Stays empty for list, which names no key.
    std::string key;
    // The order of the alternatives matters: apply() picks the setter by index, 0 for int, 1 for
    // float, anything else for string.
    std::variant<int, float, std::string> value;  // for set
    bool writes() const { return verb == Verb::set || verb == Verb::unset; }
};

// The pointer leads into the caller's span and is good only as long as that storage; nullptr means
// the game has no such key.
const PrefKey* find_key(std::span<const PrefKey> known, std::string_view name) {
    auto it = std::find_if(known.begin(), known.end(), [&](const PrefKey& k) { return k.name == name; });
    return it == known.end() ? nullptr : &*it;
}

// Compares with the names pref_type_name() gives, so `set` takes the same type words that `list`
// prints, in the same case.
std::optional<PrefType> type_named(std::string_view name) {
    for (PrefType t : {PrefType::Int, PrefType::Float, PrefType::String})
        if (pref_type_name(t) == name) return t;
    return std::nullopt;
}

// The value of `set`, checked against the key's own type; nullopt with the status on failure.
std::optional<Call> parse_set(const std::vector<std::string>& words, bool any_key, std::span<const PrefKey> known,
                              std::ostream& err, int& status) {
    // Each failure below is wrong input, so the status is set once here; on success the caller
    // ignores it.
    status = 2;
    // The count includes the word "set" itself: {set, KEY, TYPE, VALUE}.
    if (words.size() != 4) {
        usage(err, "set takes KEY TYPE VALUE");
        return std::nullopt;
    }
    Call call;
    call.verb = Call::Verb::set;
    call.key = words[1];
    const std::string& type_word = words[2];
    const std::string& text = words[3];
    const auto type = type_named(type_word);
    if (!type) {
        usage(err, "unknown type '" + type_word + "' (int, float or string)");
        return std::nullopt;
    }
    // A known key keeps its type even with --any-key; the flag only lets unknown names through.
    if (const PrefKey* k = find_key(known, call.key)) {
        if (k->type != *type) {
            err << "prefs: " << call.key << " is kept as " << pref_type_name(k->type) << ", not " << type_word << "\n";
            return std::nullopt;
        }
    } else if (!any_key) {
        err << "prefs: the game has no key named " << escaped(call.key) << "; its keys are:";
        for (const PrefKey& k : known) err << ' ' << k.name;
        err << "\n(add --any-key to set it all the same)\n";
        return std::nullopt;
    }
    std::string why;
    switch (*type) {
    case PrefType::Int: {
        auto v = parse_number<int>(text, why);
        if (!v) {
            if (why == "out of range") why = "out of the 32-bit range -2147483648..2147483647";
            err << "prefs: int value '" << text << "' for " << call.key << " is " << why << "\n";
            return std::nullopt;
        }
        call.value = *v;
        break;
    }
    case PrefType::Float: {
        auto v = parse_number<float>(text, why);
        // A number can parse and still be infinite or NaN. parse_number() leaves `why` empty then,
        // so the reason is filled in here.
        if (v && !std::isfinite(*v)) why = "not a finite number";
        if (!v || !std::isfinite(*v)) {
            err << "prefs: float value '" << text << "' for " << call.key << " is " << why << "\n";
            return std::nullopt;
        }
        call.value = *v;
        break;
    }
    // Any text will do, an empty one included.
    case PrefType::String: call.value = text; break;
    }
    return call;
}

std::optional<Call> parse(const std::vector<std::string>& args, std::span<const PrefKey> known, std::ostream& err,
                          int& status) {
    status = 2;
    std::vector<std::string> words;
    bool any_key = false;
    // The flag is taken out wherever it stands, so the other words keep fixed places: `set
    // --any-key K int 5` and `set K int 5 --any-key` both become {set, K, int, 5}.
    for (const std::string& a : args) {
        if (a == "--any-key")
            any_key = true;
        else
            words.push_back(a);
    }
    if (words.empty()) {
        usage(err, "missing command");
        return std::nullopt;
    }
    const std::string& cmd = words[0];
    if (any_key && cmd != "set") {
        usage(err, "--any-key goes with set only");
        return std::nullopt;
    }
    Call call;
    if (cmd == "list") {
        if (words.size() != 1) {
            usage(err, "list takes no arguments");
            return std::nullopt;
        }
        call.verb = Call::Verb::list;
        return call;
    }
    // The key is not checked against the known ones, so an entry the game does not know can still
    // be read or removed.
    if (cmd == "get" || cmd == "unset") {
        if (words.size() != 2) {
            usage(err, cmd + " takes one KEY");
            return std::nullopt;
        }
        call.verb = cmd == "get" ? Call::Verb::get : Call::Verb::unset;
        call.key = words[1];
        return call;
    }
    if (cmd == "set") return parse_set(words, any_key, known, err, status);
    usage(err, "unknown command '" + cmd + "'");
    return std::nullopt;
}

// Call right after a change: the status comes from asking the store whether its contents are
// saved, not from the setter.
int saved_or_fail(const PrefStore& store, std::ostream& err) {
    if (store.saved()) return 0;
    err << "prefs: the change could not be saved"
        << (store.file().empty() ? std::string(" (no preference file is open)") : " to " + store.file().string())
        << "\n";
    return 1;
}

int apply(const Call& call, PrefStore& store, std::span<const PrefKey> known, std::ostream& out, std::ostream& err) {
    switch (call.verb) {
    case Call::Verb::list:
        for (const auto& e : store.entries())
            out << escaped(e.key) << ' ' << pref_type_name(e.type) << ' ' << escaped(e.value) << '\n';
        return 0;
    case Call::Verb::get:
        // Searches the entries instead of asking by type, so one path prints a value of any type
        // as text.
        for (const auto& e : store.entries()) {
            if (e.key == call.key) {
                // Goes out unescaped, so a value with a newline spans two lines here, while list
                // keeps each entry on one.
                out << e.value << '\n';
                return 0;
            }
        }
        // The extra note tells a name the game does not use from a known key that merely has no
        // entry yet.
        err << "prefs: no entry named " << escaped(call.key)
            << (find_key(known, call.key) ? "" : " (and the game has no such key)") << "\n";
        return 1;
    case Call::Verb::set:
        switch (call.value.index()) {
        case 0: store.set_int(call.key, std::get<int>(call.value)); break;
        case 1: store.set_float(call.key, std::get<float>(call.value)); break;
        default: store.set_string(call.key, std::get<std::string>(call.value)); break;
        }
        return saved_or_fail(store, err);
    // An absent key is not reported; only the saving decides the status.
    case Call::Verb::unset: store.unset(call.key); return saved_or_fail(store, err);
    }
    return 2;
}

}  // namespace

// Works byte by byte. Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable.
std::string escaped(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    // Must be unsigned: where char is signed, bytes from 0x80 up would be negative, pass the c <
    // 0x20 test and index hex out of bounds.
    for (unsigned char c : text) {
        switch (c) {
        // Doubled so that a backslash followed by 'n' in the text does not look like an escaped
        // newline.
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // The two halves of the byte become two hex digits: 0x1b gives 1 and 11, written \x1b.
            if (c < 0x20 || c == 0x7f) {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

int run_prefs_cli(const std::vector<std::string>& args, PrefStore& store, std::span<const PrefKey> known,
                  std::ostream& out, std::ostream& err) {
    int status = 2;
    const auto call = parse(args, known, err, status);
    return call ? apply(*call, store, known, out, err) : status;
}

int run_prefs_cli(const std::vector<std::string>& args, const std::filesystem::path& file,
                  std::span<const PrefKey> known, std::ostream& out, std::ostream& err) {
    int status = 2;
    const auto call = parse(args, known, err, status);
    if (!call) return status;
    PrefStore::OpenOptions options;
    options.read_only = !call->writes();
    // The line writer holds err by reference, which is fine as the store is local and goes before
    // err does.
    auto store = PrefStore::open(
        file, [&](const std::string& line) { err << line << "\n"; }, options);
    switch (store->file_state()) {
    case StoreFile::not_a_file: return 2;
    // A read stops here rather than show an unreadable file as an empty store; a write goes on,
    // and saved_or_fail() settles its status.
    case StoreFile::unusable:
        if (!call->writes()) return 1;
        break;
    // These go on as well: reads show the entries the store has, and a write that is not saved
    // ends with status 1.
    case StoreFile::in_use:
    case StoreFile::read_only:
    case StoreFile::none: break;
    }
    return apply(*call, *store, known, out, err);
}

}  // namespace nq
