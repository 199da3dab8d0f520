/*
 * Turns a recorded run of the game into a line-based text and back. Reading goes from read_replay
 * to parse_replay, which cuts each line into Words and fills a Replay: first the start fields,
 * then frames, checks and level marks. ReplayWriter goes the other way and expects open or
 * open_in_memory, then start, then frames, checks and levels in the order they happened, then
 * finish. Both sides remember the last gamepad state, because a line mentions the pad only where
 * it changes. Equal quiet frames are gathered into one line with a count, so whatever must follow
 * them in the text ends that run first.
 */
#include "driver/replay/replay_file.h"

#include "platform/core/escaped_word.h"
#include "platform/core/float_chars.h"
#include "platform/core/side_file.h"
#include "session/saved_state.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <span>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>

namespace nq {

namespace {

// First word of the text, followed by the format version; start() writes it and parse_replay
// refuses anything that begins otherwise.
constexpr const char* magic = "quendral-replay";

// By the order of Key; a key added there needs its name here.
constexpr const char* key_names_list[] = {"none", "left",  "right", "up",   "down",   "w",     "a",   "s", "d", "q",
                                          "e",    "space", "shift", "ctrl", "escape", "enter", "f11", "p", "c", "tab",
                                          "b",    "f",     "g",     "h",    "i",      "j",     "k",   "l", "m", "n",
                                          "o",    "r",     "t",     "u",    "v",      "x",     "y",   "z"};
constexpr std::span<const char* const> key_names(key_names_list);
// This catches a missing or extra name but not two names in the wrong order, which would compile
// and make recorded keys come back as other keys.
static_assert(std::size(key_names_list) == static_cast<std::size_t>(Key::count));

// A word of the file in a message: a short excerpt, however long the word.
std::string quote(std::string_view word) { return "'" + side_file::excerpt(word) + "'"; }

// A value that cannot be converted becomes "0", so the line keeps its count of words and the
// fields after it stay in place.
std::string number(float v) {
    char buf[32];
    auto [end, ec] = float_to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : "0";
}

// The words stand in the order read_pad takes them, with a leading space so they can be appended
// to a line. The buttons are one word: a and start held give "as", and "-" holds the place when
// none is down, since an empty word would vanish when the line is split.
std::string pad_words(const GamepadState& g) {
    std::string buttons;
    if (g.a) buttons += 'a';
    if (g.b) buttons += 'b';
    if (g.x) buttons += 'x';
    if (g.y) buttons += 'y';
    if (g.start) buttons += 's';
    if (buttons.empty()) buttons = "-";
    return " pad " + std::string(g.connected ? "1" : "0") + ' ' + number(g.left_stick.x) + ' ' +
        number(g.left_stick.y) + ' ' + number(g.right_stick.x) + ' ' + number(g.right_stick.y) + ' ' +
        number(g.left_trigger) + ' ' + number(g.right_trigger) + ' ' + buttons;
}

// Sticks and triggers are compared exactly, so the smallest movement counts as a change. A field
// added to the pad has to be added here, in pad_words and in read_pad; if it is left out here, a
// change in that field alone is not recorded.
bool same_pad(const GamepadState& a, const GamepadState& b) {
    return a.connected == b.connected && a.left_stick == b.left_stick && a.right_stick == b.right_stick &&
        a.left_trigger == b.left_trigger && a.right_trigger == b.right_trigger && a.a == b.a && a.b == b.b &&
        a.x == b.x && a.y == b.y && a.start == b.start;
}

// Splits a line into words and reads them in order, naming the field of the first fault.
class Words {
public:
    // The words are views into the line, so the text behind it must outlive this object. Only the
    // space separates, and several in a row count as one.
    Words(std::string_view line, std::string where) : where_(std::move(where)) {
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && line[i] == ' ') ++i;
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ') ++j;
            // After trailing spaces i and j both stand at the end of the line; the test keeps an
            // empty word from being added there.
            if (j > i) words_.push_back(line.substr(i, j - i));
            i = j;
        }
    }
    bool done() const { return next_ >= words_.size(); }
    // Looks at the next word without taking it, or gives an empty view at the end; the level line
    // uses it to tell "-" from a mode number.
    std::string_view peek() const { return done() ? std::string_view() : words_[next_]; }
    std::optional<std::string_view> word(const char* field) {
        if (done()) return fail(field, "missing");
        return words_[next_++];
    }
    // The whole word has to be the number: "12a" fails on the leftover letter, "+5" on its sign,
    // and a value too large for T fails too. A minus sign is accepted only where T is signed.
    template <class T>
    std::optional<T> integer(const char* field, int base = 10) {
        auto w = word(field);
        if (!w) return std::nullopt;
        T v{};
        auto [end, ec] = std::from_chars(w->data(), w->data() + w->size(), v, base);
        if (ec != std::errc{} || end != w->data() + w->size()) return fail(field, quote(*w) + " is not a whole number");
        return v;
    }
    std::optional<float> real(const char* field) {
        auto w = word(field);
        if (!w) return std::nullopt;
        float v = 0.0f;
        auto [end, ec] = float_from_chars(w->data(), w->data() + w->size(), v);
        // Infinity and NaN are refused here because range tests further on would not stop a NaN:
        // both v < 1 and v > limit are false for it.
        if (ec != std::errc{} || end != w->data() + w->size() || !std::isfinite(v))
            return fail(field, quote(*w) + " is not a number");
        return v;
    }
    // Unix milliseconds within the range a replay may set.
    std::optional<std::int64_t> wall_clock(const char* field) {
        auto v = integer<std::int64_t>(field);
        if (!v) return std::nullopt;
        if (*v < replay_min_wall_ms || *v > replay_max_wall_ms)
            return fail(field,
                        std::to_string(*v) + " is not " + std::to_string(replay_min_wall_ms) + " to " +
                            std::to_string(replay_max_wall_ms) + " ms");
        return v;
    }
    // Both sizes are read before either is tested; if both are bad, the message names the width
    // because the first fault is kept.
    std::optional<glm::vec2> viewport() {
        auto x = real("viewport width"), y = real("viewport height");
        if (!x || !y) return std::nullopt;
        for (auto [v, field] : {std::pair{*x, "viewport width"}, std::pair{*y, "viewport height"}})
            if (v < 1.0f || v > replay_max_viewport)
                return fail(field, number(v) + " is not 1 to " + number(replay_max_viewport) + " pixels");
        return glm::vec2(*x, *y);
    }
    // Keeps the first fault and ignores later ones, so callers can read several fields in a row
    // and test them together. The returned nullopt converts to whichever optional the caller
    // returns.
    std::nullopt_t fail(const std::string& field, const std::string& what) {
        if (error_.empty()) error_ = where_ + ": " + field + ": " + what;
        return std::nullopt;
    }
    const std::string& error() const { return error_; }

private:
    std::vector<std::string_view> words_;
    std::size_t next_ = 0;
    std::string where_;
    std::string error_;
};

// Reads the words pad_words writes after "pad". The pad is replaced only once all eight are there,
// and it starts from an empty state, so a button that is not listed is released rather than left
// as it was.
bool read_pad(Words& w, GamepadState& g) {
    auto c = w.integer<int>("pad connected");
    auto lx = w.real("pad left stick x"), ly = w.real("pad left stick y");
    auto rx = w.real("pad right stick x"), ry = w.real("pad right stick y");
    auto lt = w.real("pad left trigger"), rt = w.real("pad right trigger");
    auto buttons = w.word("pad buttons");
    if (!c || !lx || !ly || !rx || !ry || !lt || !rt || !buttons) return false;
    g = {};
    g.connected = *c != 0;
    g.left_stick = {*lx, *ly};
    g.right_stick = {*rx, *ry};
    g.left_trigger = *lt;
    g.right_trigger = *rt;
    if (*buttons != "-") {
        for (char b : *buttons) {
            switch (b) {
            case 'a': g.a = true; break;
            case 'b': g.b = true; break;
            case 'x': g.x = true; break;
            case 'y': g.y = true; break;
            case 's': g.start = true; break;
            default: w.fail("pad buttons", quote(*buttons) + " is not made of a, b, x, y, s"); return false;
            }
        }
    }
    return true;
}

// One "f" line's events after its duration.
bool read_events(Words& w, ReplayFrame& f, GamepadState& pad, long& repeat) {
    // The events of a line may come in any order. Pointers, keys and app events add up, while a
    // second wall clock, viewport, pad or repeat replaces the first.
    while (!w.done()) {
        const std::string_view what = *w.word("event");
        // No other event name begins with x, so "x60" is taken as a repeat of 60. A bare "x" falls
        // through to the unknown event, and "x0" is refused because a line stands for at least one
        // frame.
        if (what.size() > 1 && what[0] == 'x') {
            long n = 0;
            auto [end, ec] = std::from_chars(what.data() + 1, what.data() + what.size(), n);
            if (ec != std::errc{} || end != what.data() + what.size() || n < 1) {
                w.fail("repeat", quote(what) + " is not x and a count");
                return false;
            }
            repeat = n;
        } else if (what == "bg") {
            f.input.app.push_back(AppEvent::background);
        } else if (what == "fg") {
            f.input.app.push_back(AppEvent::foreground);
        } else if (what == "rs") {
            f.input.app.push_back(AppEvent::resumed);
        } else if (what == "away") {
            f.input.app.push_back(AppEvent::away);
        } else if (what == "w") {
            auto ms = w.wall_clock("wall clock");
            if (!ms) return false;
            f.input.wall_ms = *ms;
        } else if (what == "v") {
            auto size = w.viewport();
            if (!size) return false;
            f.viewport = *size;
        } else if (what == "pad") {
            if (!read_pad(w, pad)) return false;
        } else if (what == "p") {
            PointerEvent p;
            auto id = w.integer<int>("pointer id");
            auto phase = w.word("pointer phase");
            if (!id || !phase) return false;
            if (*phase == "d")
                p.phase = PointerPhase::down;
            else if (*phase == "m")
                p.phase = PointerPhase::move;
            else if (*phase == "u")
                p.phase = PointerPhase::up;
            else {
                w.fail("pointer phase", quote(*phase) + " is not d, m or u");
                return false;
            }
            auto x = w.real("pointer x"), y = w.real("pointer y");
            if (!x || !y) return false;
            p.id = *id;
            p.pos = {*x, *y};
            f.input.pointers.push_back(p);
        } else if (what == "k") {
            auto name = w.word("key");
            auto state = w.word("key state");
            if (!name || !state) return false;
            KeyEvent k;
            k.key = Key::none;
            // The search starts after "none", so that name is refused like an unknown one and
            // Key::none can serve as the mark for "not found".
            for (std::size_t i = 1; i < key_names.size(); ++i)
                if (*name == key_names[i]) k.key = static_cast<Key>(i);
            if (k.key == Key::none) {
                w.fail("key", quote(*name) + " is not a key of the game");
                return false;
            }
            if (*state != "d" && *state != "u") {
                w.fail("key state", quote(*state) + " is not d or u");
                return false;
            }
            k.down = *state == "d";
            f.input.keys.push_back(k);
        } else {
            {
                w.fail("event", quote(what) + " is not bg, fg, rs, away, w, v, pad, p, k or xN");
                return false;
            }
        }
    }
    // Every frame gets the full pad state, including lines without a "pad" event: the caller keeps
    // pad from line to line, so a stick held over still frames stays held.
    f.input.gamepad = pad;
    return true;
}

}  // namespace

// Settled when the program is built, as system and processor joined by a dash, for instance
// "linux-x86_64".
std::string replay_platform() {
#if defined(__EMSCRIPTEN__)
    const char* system = "web";
#elif defined(__linux__)
    const char* system = "linux";
#else
    const char* system = "other";
#endif
#if defined(__wasm32__)
    const char* cpu = "wasm32";
#elif defined(__x86_64__)
    const char* cpu = "x86_64";
#elif defined(__aarch64__)
    const char* cpu = "aarch64";
#else
    const char* cpu = "cpu";
#endif
    return std::string(system) + "-" + cpu;
}

// Names the parts of the state that differ, joined by commas, such as "clocks, store"; the result
// is empty when all four hashes agree.
std::string describe_difference(const StateHash& a, const StateHash& b) {
    std::string out;
    auto add = [&](bool differs, const char* name) {
        if (!differs) return;
        if (!out.empty()) out += ", ";
        out += name;
    };
    add(a.transforms != b.transforms, "transforms");
    add(a.clocks != b.clocks, "clocks");
    add(a.store != b.store, "store");
    add(a.scene != b.scene, "scene");
    return out;
}

// Reads the text line by line in three stages: the format line, the start fields up to "frames",
// then the frames with their checks and marks. A fault ends the reading with error filled and no
// replay returned. With allow_torn_tail a missing end line is accepted, which is how the record of
// a killed run is read.
std::optional<Replay> parse_replay(const std::string& text, const std::string& name, std::string& error,
                                   bool allow_torn_tail) {
    Replay r;
    // The frame count the end line states, read first: no line may take the frames past it.
    std::optional<std::size_t> declared_end;
    {
        // Finds the last line that is not blank. In "f 1\nend 12\n" last_end is 9 and the newline
        // before it is at 3, so the view starts at 4 and is 6 characters long: "end 12".
        std::size_t last_end = text.find_last_not_of('\n');
        if (last_end != std::string::npos) {
            const std::size_t begin = text.rfind('\n', last_end);
            const std::string_view last(text.data() + (begin == std::string::npos ? 0 : begin + 1),
                                        last_end - (begin == std::string::npos ? 0 : begin + 1) + 1);
            std::size_t n = 0;
            if (last.rfind("end ", 0) == 0) {
                auto [end, ec] = std::from_chars(last.data() + 4, last.data() + last.size(), n);
                if (ec == std::errc{} && end == last.data() + last.size()) declared_end = n;
            }
        }
    }
    // Tested before the reserve below, so a huge number on the end line is refused instead of
    // asking for that much memory.
    if (declared_end && *declared_end > replay_max_frames) {
        error = name + ": end frame count: " + std::to_string(*declared_end) + " is past the " +
            std::to_string(replay_max_frames) + " frames a replay may hold";
        return std::nullopt;
    }
    // A text without a readable end line, such as a torn one, falls back to the general limit and
    // reserves nothing in advance.
    const std::size_t frame_limit = declared_end ? *declared_end : replay_max_frames;
    r.frames.reserve(declared_end ? *declared_end : 0);
    std::size_t pos = 0;
    long line_no = 0;
    bool in_frames = false;
    bool seen_magic = false;
    // The pad as the last "pad" event left it; it starts empty, as the writer's pad_ does, so both
    // sides agree before the first change.
    GamepadState pad;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) {
            // An unfinished line is dropped even if it would parse, since a cut number can still
            // look whole: "f 0.01" may be the beginning of "f 0.016".
            if (allow_torn_tail) break;  // the last line was being written when the game was killed
            nl = text.size();
        }
        const std::string_view line(text.data() + pos, nl - pos);
        pos = nl + 1;
        ++line_no;
        // Blank lines are counted before they are skipped, so the line numbers in messages match
        // those of a text editor.
        if (line.empty()) continue;
        Words w(line, name + ":" + std::to_string(line_no));
        auto fail = [&]() -> std::optional<Replay> {
            error = w.error().empty() ? name + ":" + std::to_string(line_no) + ": unreadable line" : w.error();
            return std::nullopt;
        };
        const std::string_view head = *w.word("line");
        if (!seen_magic) {
            if (head != magic) {
                w.fail("format", "not a replay (it does not begin with '" + std::string(magic) + "')");
                return fail();
            }
            auto version = w.integer<int>("version");
            if (!version) return fail();
            // Versions are compared for equality, so an older format is refused just as a newer
            // one is.
            if (*version != replay_format_version) {
                w.fail("version",
                       std::to_string(*version) + " is not " + std::to_string(replay_format_version) +
                           ", the version this program reads");
                return fail();
            }
            seen_magic = true;
            continue;
        }
        if (r.ended) {
            w.fail("line", "more after the end line");
            return fail();
        }
        if (!in_frames) {
            if (head == "build") {
                auto b = w.word("build");
                if (!b) return fail();
                // "-" stands for an empty build, which could not be written as an empty word
                // because the split at spaces would lose it.
                r.start.build = *b == "-" ? std::string() : std::string(*b);
            } else if (head == "platform") {
                auto p = w.word("platform");
                if (!p) return fail();
                r.start.platform = std::string(*p);
            } else if (head == "seed") {
                auto v = w.integer<std::uint64_t>("seed");
                if (!v) return fail();
                r.start.seed = *v;
            } else if (head == "scene") {
                auto v = w.word("scene");
                if (!v) return fail();
                auto name = unescape_word(*v);
                // The scenes --scene takes, by name or build index.
                if (!name || !saved::scene_index(*name)) {
                    w.fail("scene", quote(*v) + " is not GameMenu, GamePlay, GameEnd or 0..2");
                    return fail();
                }
                // Kept as it was given, name or build index, after unescaping.
                r.start.scene = *name;
            } else if (head == "wall") {
                auto v = w.wall_clock("wall");
                if (!v) return fail();
                r.start.wall_ms = *v;
            } else if (head == "utc-offset") {
                auto v = w.integer<std::int32_t>("utc-offset");
                if (!v) return fail();
                if (*v < -replay_max_utc_offset || *v > replay_max_utc_offset) {
                    w.fail("utc-offset",
                           std::to_string(*v) + " is not -" + std::to_string(replay_max_utc_offset) + " to " +
                               std::to_string(replay_max_utc_offset) + " seconds");
                    return fail();
                }
                r.start.utc_offset = *v;
            } else if (head == "quality") {
                auto v = w.integer<int>("quality");
                if (!v) return fail();
                if (*v < 0 || *v > 2) {
                    w.fail("quality", std::to_string(*v) + " is not 0, 1 or 2");
                    return fail();
                }
                r.start.quality = *v;
            } else if (head == "viewport") {
                auto size = w.viewport();
                if (!size) return fail();
                r.start.viewport = *size;
            } else if (head == "store") {
                auto key = w.word("store key");
                auto type = w.word("store type");
                auto value = w.word("store value");
                if (!key || !type || !value) return fail();
                PrefStore::Entry e;
                auto k = unescape_word(*key);
                if (!k || k->empty()) {
                    w.fail("store key", quote(*key) + " is not an escaped key");
                    return fail();
                }
                e.key = *k;
                if (*type == "int")
                    e.type = PrefType::Int;
                else if (*type == "float")
                    e.type = PrefType::Float;
                else if (*type == "string")
                    e.type = PrefType::String;
                else {
                    w.fail("store type", quote(*type) + " is not int, float or string");
                    return fail();
                }
                // The "=" keeps an empty value visible as a word: "store k string =" gives the
                // value "". Without it, the line would seem to lack its last field.
                auto v = value->empty() || (*value)[0] != '=' ? std::nullopt : unescape_word(value->substr(1));
                if (!v) {
                    w.fail("store value", quote(*value) + " is not '=' and an escaped value");
                    return fail();
                }
                e.value = *v;
                r.start.store.push_back(std::move(e));
            } else if (head == "frames") {
                // From here on the start fields are refused and the frame lines are accepted;
                // there is no way back within one text.
                in_frames = true;
            } else {
                w.fail("line", quote(head) + " is not a field of the start");
                return fail();
            }
            if (!w.done()) {
                w.fail(std::string(head), "more words than the field has");
                return fail();
            }
            continue;
        }
        if (head == "f") {
            ReplayFrame f;
            auto dt = w.real("frame duration");
            if (!dt) return fail();
            if (*dt < 0.0f || *dt > 10.0f) {
                w.fail("frame duration", number(*dt) + " is not 0 to 10 seconds");
                return fail();
            }
            f.input.dt = *dt;
            long repeat = 1;
            if (!read_events(w, f, pad, repeat)) return fail();
            // The frames held never exceed the limit, so the subtraction cannot wrap. With "end
            // 100" and 90 frames read, x20 is more than the 10 left and is refused before any copy
            // is made.
            if (static_cast<std::size_t>(repeat) > frame_limit - r.frames.size()) {
                w.fail("repeat",
                       "x" + std::to_string(repeat) + " takes the frames past " +
                           (declared_end ? "the file's end (" + std::to_string(*declared_end) + " frames)"
                                         : "the " + std::to_string(replay_max_frames) + " frames a replay may hold"));
                return fail();
            }
            // The copies carry the line's events too: "f 0.016 k space d x3" presses the key in
            // three frames. The writer puts a count only on quiet frames, where this makes no
            // difference.
            r.frames.insert(r.frames.end(), static_cast<std::size_t>(repeat), f);
        } else if (head == "h") {
            ReplayCheck c;
            auto second = w.integer<long>("check second");
            auto frame = w.integer<std::uint64_t>("check frame");
            // The four hashes are hexadecimal without a prefix, unlike the second and the frame
            // before them, which are decimal.
            auto t = w.integer<std::uint64_t>("transforms hash", 16);
            auto cl = w.integer<std::uint64_t>("clocks hash", 16);
            auto s = w.integer<std::uint64_t>("store hash", 16);
            auto n = w.integer<std::uint64_t>("scene hash", 16);
            if (!second || !frame || !t || !cl || !s || !n) return fail();
            // The number counts the frames before the check, so 60 means the state after the
            // sixtieth frame, and a number equal to the frames read is allowed.
            if (*frame > r.frames.size()) {
                w.fail(
                    "check frame",
                    std::to_string(*frame) + " is past the " + std::to_string(r.frames.size()) + " frames before it");
                return fail();
            }
            c.second = *second;
            c.frame = *frame;
            c.hash = {*t, *cl, *s, *n};
            r.checks.push_back(c);
        } else if (head == "level") {
            if (w.peek() == "-") {
                // Takes the "-" that was only peeked at, or the test for extra words below would
                // refuse the line.
                w.word("level");
                // Only a level in progress can be left; a second "level -" in a row does not move
                // the mark.
                if (r.level.mode != 0) r.level_left = r.frames.size();
                r.level = {};
            } else {
                auto mode = w.integer<int>("level mode");
                auto level = w.integer<int>("level number");
                if (!mode || !level) return fail();
                // The mode is tested before the level because the number of levels is looked up by
                // mode.
                if (*mode < 1 || *mode > 2 || *level < 1 || *level > saved::levels_in(*mode)) {
                    w.fail("level",
                           std::to_string(*mode) + ":" + std::to_string(*level) +
                               " is not a level of the game (mode 1..2, level 1..its mode's count)");
                    return fail();
                }
                r.level = {*mode, *level};
                // A level begun after 300 frames and left after 900 covers the frames with index
                // 300 to 899. A level_left of 0 here means it has not been left yet.
                r.level_begun = r.frames.size();
                r.level_left = 0;
            }
        } else if (head == "end") {
            auto count = w.integer<std::uint64_t>("end frame count");
            if (!count) return fail();
            // Catches a text that lost or gained frame lines in the middle although its end is
            // intact.
            if (*count != r.frames.size()) {
                w.fail("end frame count",
                       std::to_string(*count) + " frames said, " + std::to_string(r.frames.size()) + " read");
                return fail();
            }
            // Stays false for a run that was killed; LevelResume offers a level only when it is.
            r.ended = true;
        } else {
            w.fail("line", quote(head) + " is not f, h, level or end");
            return fail();
        }
        if (!w.done()) {
            w.fail(std::string(head), "more words than the line has");
            return fail();
        }
    }
    // Reached by an empty text, by one of blank lines, and by a torn one whose only line has no
    // newline.
    if (!seen_magic) {
        error = name + ": format: empty, not a replay";
        return std::nullopt;
    }
    if (!in_frames) {
        error = name + ": frames: the file ends before its frames begin";
        return std::nullopt;
    }
    if (!r.ended && !allow_torn_tail) {
        error = name + ": end: the file ends without its end line (cut off?)";
        return std::nullopt;
    }
    return r;
}

// The size limit is given to the read itself. The file's path becomes the name in parse_replay, so
// its messages about a line begin with the path and the line number.
std::optional<Replay> read_replay(const std::filesystem::path& file, std::string& error, bool allow_torn_tail) {
    std::string text, why;
    switch (side_file::read(file, replay_max_bytes, text, why)) {
    case side_file::Read::ok: break;
    case side_file::Read::absent: error = file.string() + ": cannot be read (it does not exist)"; return std::nullopt;
    case side_file::Read::refused: error = file.string() + ": cannot be read (" + why + ")"; return std::nullopt;
    }
    return parse_replay(text, file.string(), error, allow_torn_tail);
}

// Writes out the pending run but no end line: a writer destroyed without finish() leaves a record
// that reads as cut off.
ReplayWriter::~ReplayWriter() { close(); }

bool ReplayWriter::open(const std::filesystem::path& file, std::string& error) {
    // Comes before the resets below, because a run still pending belongs to the file that was open
    // until now.
    close();
    // Never through a link or into a FIFO: a link's target is not ours to overwrite, and a FIFO
    // would hold the game before its first frame.
    std::string why;
    const int fd = side_file::open_for_writing(file, why);
    out_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!out_) {
        // When fdopen fails the descriptor is still ours to close; once it succeeds, fclose closes
        // it along with the stream.
        if (fd >= 0) ::close(fd);
        error = file.string() + ": cannot be written (" + why + ")";
        return false;
    }
    path_ = file;
    failure_.clear();
    finished_ = false;
    run_count_ = 0;
    frames_ = 0;
    // A fresh record starts from an empty pad, as parse_replay does, so a pad already in use is
    // written out with the first frame.
    pad_ = {};
    return true;
}

void ReplayWriter::open_in_memory() {
    // Must come before in_memory_ is set: closing writes the last run of an open file, and that
    // line would otherwise go to memory.
    close();
    in_memory_ = true;
    memory_.clear();
    path_.clear();
    finished_ = false;
    run_count_ = 0;
    frames_ = 0;
    pad_ = {};
}

void ReplayWriter::write(std::string_view line) {
    if (in_memory_) {
        memory_ += line;
        memory_ += '\n';
        return;
    }
    // After the first failure nothing more is written, so the file stops at the fault instead of
    // going on with a gap in it.
    if (!out_ || !failure_.empty()) return;
    // Cleared so that an error left by some earlier call is not reported as the cause; 0 leads to
    // the plain "the write failed". Writes are buffered, so a full disk may show up only in
    // flush() or close().
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() || std::fputc('\n', out_) == EOF) failed(errno);
}

// Only the first failure is kept, with the number of frames passed in by then.
void ReplayWriter::failed(int error_number) {
    if (!failure_.empty()) return;
    failure_ =
        "frame " + std::to_string(frames_) + ": " + (error_number ? std::strerror(error_number) : "the write failed");
}

// The format line has to come first and "frames" last; parse_replay takes the fields between them
// in any order. Names and store values are escaped so that a space inside one does not split it
// into two words.
void ReplayWriter::start(const ReplayStart& s) {
    write(std::string(magic) + " " + std::to_string(replay_format_version));
    write("build " + escape_word(s.build.empty() ? "-" : s.build));
    if (!s.platform.empty()) write("platform " + escape_word(s.platform));
    write("seed " + std::to_string(s.seed));
    write("scene " + escape_word(s.scene));
    write("wall " + std::to_string(s.wall_ms));
    write("utc-offset " + std::to_string(s.utc_offset));
    write("quality " + std::to_string(s.quality));
    write("viewport " + number(s.viewport.x) + " " + number(s.viewport.y));
    for (const auto& e : s.store)
        write("store " + escape_word(e.key) + " " + std::string(pref_type_name(e.type)) + " =" + escape_word(e.value));
    write("frames");
}

// The lines written every second of play (a run of quiet frames, a check) are built in a buffer
// on the stack: a steady frame allocates nothing.
void ReplayWriter::end_run() {
    if (run_count_ == 0) return;
    std::array<char, 64> buf{};
    char* at = buf.data();
    *at++ = 'f';
    *at++ = ' ';
    // The duration may use the buffer only up to byte 40. That leaves 24 bytes for " x" and the
    // count, and a 64-bit count needs at most 20 digits.
    auto [end, ec] = float_to_chars(at, buf.data() + 40, run_dt_);
    at = ec == std::errc{} ? end : (*at = '0', at + 1);
    // A single frame gets no count: "f 0.016" for one, "f 0.016 x60" for sixty.
    if (run_count_ > 1) {
        *at++ = ' ';
        *at++ = 'x';
        at = std::to_chars(at, buf.data() + buf.size(), run_count_).ptr;
    }
    write(std::string_view(buf.data(), static_cast<std::size_t>(at - buf.data())));
    run_count_ = 0;
}

void ReplayWriter::frame(const ReplayFrame& f) {
    // Quiet frames are counted here as well, though their line is written later, so the end line
    // agrees with the frames a reader finds.
    ++frames_;
    const FrameInput& in = f.input;
    const bool pad_same = same_pad(in.gamepad, pad_);
    if (in.quiet() && !f.viewport && pad_same) {
        // Durations are compared exactly. For 0.016, 0.016 and 0.02 the third frame makes "f 0.016
        // x2" go out and starts a new run of one.
        if (run_count_ > 0 && run_dt_ != in.dt) end_run();
        run_dt_ = in.dt;
        ++run_count_;
        return;
    }
    // The quiet frames before this one must be written first, or they would be played after its
    // events.
    end_run();
    line_ = "f " + number(in.dt);
    for (AppEvent e : in.app) {
        if (e == AppEvent::background) line_ += " bg";
        if (e == AppEvent::foreground) line_ += " fg";
        if (e == AppEvent::resumed) line_ += " rs";
        if (e == AppEvent::away) line_ += " away";
    }
    if (in.wall_ms) line_ += " w " + std::to_string(*in.wall_ms);
    if (f.viewport) line_ += " v " + number(f.viewport->x) + " " + number(f.viewport->y);
    // pad_ follows what was written, so the next frame with the same pad can count as quiet again.
    if (!pad_same) {
        line_ += pad_words(in.gamepad);
        pad_ = in.gamepad;
    }
    // Order is kept within pointers and within keys, but not between the two kinds; the reader
    // puts them in separate lists anyway.
    for (const PointerEvent& p : in.pointers) {
        const char* phase = p.phase == PointerPhase::down ? "d" : (p.phase == PointerPhase::move ? "m" : "u");
        line_ += " p " + std::to_string(p.id) + " " + phase + " " + number(p.pos.x) + " " + number(p.pos.y);
    }
    for (const KeyEvent& k : in.keys) {
        const auto i = static_cast<std::size_t>(k.key);
        // A key without a name in the table is left out, and the rest of the frame is still
        // written.
        if (i == 0 || i >= key_names.size()) continue;
        line_ += std::string(" k ") + key_names[i] + (k.down ? " d" : " u");
    }
    write(line_);
}

void ReplayWriter::check(const ReplayCheck& c) {
    // A check names the frames before it; with the run still pending, its number would be past the
    // frames read so far and parse_replay would refuse the line.
    end_run();
    std::array<char, 128> buf{};
    const int n =
        std::snprintf(buf.data(), buf.size(), "h %ld %llu %016llx %016llx %016llx %016llx", c.second,
                      static_cast<unsigned long long>(c.frame), static_cast<unsigned long long>(c.hash.transforms),
                      static_cast<unsigned long long>(c.hash.clocks), static_cast<unsigned long long>(c.hash.store),
                      static_cast<unsigned long long>(c.hash.scene));
    // snprintf returns a negative number on error and the untruncated length when the text does
    // not fit; the clamp turns both into a length within the buffer. The longest line, with 64-bit
    // numbers, is 111 characters.
    write(std::string_view(buf.data(), static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(buf.size()) - 1))));
}

void ReplayWriter::level(const LevelMark& mark) {
    // The mark's place among the frames says when the level began or was left, so the frames
    // before it have to be in the text already.
    end_run();
    write(mark.mode == 0 ? std::string("level -")
                         : "level " + std::to_string(mark.mode) + " " + std::to_string(mark.level));
}

// Writes a replay out again through frame(), so repeated quiet frames are gathered anew. Only the
// level still in progress is marked, after the frames, and no end line is written, so more frames
// can follow until finish().
void ReplayWriter::rewrite(const Replay& r) {
    start(r.start);
    // Walks the checks alongside the frames: one for frame 60 goes out after index 59, where i + 1
    // is 60. This relies on the checks being in order of frame.
    std::size_t next_check = 0;
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
        frame(r.frames[i]);
        while (next_check < r.checks.size() && r.checks[next_check].frame <= i + 1) check(r.checks[next_check++]);
    }
    if (r.level.mode != 0) level(r.level);
}

void ReplayWriter::finish() {
    // A second call does nothing, which matters because a reader refuses any line after the end
    // line.
    if (finished_) return;
    end_run();
    write("end " + std::to_string(frames_));
    finished_ = true;
}

void ReplayWriter::flush(bool durable) {
    // Ending the run may split one stretch of quiet frames over two lines, which read back as the
    // same frames. In memory this is all that flush does.
    end_run();
    if (!out_ || !failure_.empty()) return;
    errno = 0;
    // fflush hands the data to the system, which is enough to survive the game being killed;
    // fdatasync also asks for it to reach the disk. EINVAL is let pass because it is the answer
    // for a file that does not support syncing.
    if (std::fflush(out_) != 0)
        failed(errno);
    else if (durable && ::fdatasync(::fileno(out_)) != 0 && errno != EINVAL)
        failed(errno);
}

void ReplayWriter::close() {
    if (!out_) return;
    // The last quiet frames are still only counted at this point and would be lost once the stream
    // is gone.
    end_run();
    errno = 0;
    // fclose writes what is still buffered, so a late disk error can appear here. The stream is
    // gone even when it fails, which is why out_ is cleared either way.
    if (std::fclose(out_) != 0 && failure_.empty()) failed(errno);
    out_ = nullptr;
}

}  // namespace nq
