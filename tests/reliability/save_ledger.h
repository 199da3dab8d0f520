#pragma once
// Follows the store's trace ("store save begins KEY=TYPE:VALUE ...", "store save landed", "store
// save refused") from a known starting state, so a test can tell which states the file may hold
// when the program is killed at any moment: the last acknowledged one, or that plus the save that
// had begun. Also checks, save by save, that coins and what they pay for land together.
#include "platform/store/pref_store.h"
#include "session/saved_state.h"

#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace nq::test {

// Key to "TYPE:VALUE", as the trace writes it.
using StoreState = std::map<std::string, std::string>;

inline StoreState state_of(const PrefStore& store) {
    StoreState s;
    for (const auto& e : store.entries()) s[e.key] = std::string(pref_type_name(e.type)) + ":" + e.value;
    return s;
}

inline std::string describe(const StoreState& s) {
    std::string out;
    for (const auto& [k, v] : s) out += " " + k + "=" + v;
    return out.empty() ? " (empty)" : out;
}

// Undoes the trace's %XX escapes.
inline std::string trace_unescape(const std::string& word) {
    auto hex = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '%' && i + 2 < word.size() && hex(word[i + 1]) >= 0 && hex(word[i + 2]) >= 0) {
            out += static_cast<char>(hex(word[i + 1]) * 16 + hex(word[i + 2]));
            i += 2;
        } else {
            out += word[i];
        }
    }
    return out;
}

class SaveLedger {
public:
    explicit SaveLedger(StoreState start) : acked_(std::move(start)) {}

    // One line of the program's output; lines that are not the store's are passed over.
    void feed(const std::string& line) {
        std::istringstream in(line);
        std::string clock, category, save, stage;
        if (!(in >> clock >> category >> save >> stage) || category != "store" || save != "save") return;
        if (stage == "begins") {
            if (pending_) faults_.push_back("a save began before the previous one ended: " + line);
            Change change;
            for (std::string word; in >> word;) {
                const auto eq = word.find('=');
                if (eq == std::string::npos) {
                    faults_.push_back("unreadable save line: " + line);
                    continue;
                }
                const std::string key = trace_unescape(word.substr(0, eq));
                const std::string value = word.substr(eq + 1);
                if (value == "-") {
                    change[key] = std::nullopt;
                } else {
                    const auto colon = value.find(':');
                    change[key] = value.substr(0, colon + 1) + trace_unescape(value.substr(colon + 1));
                }
            }
            pending_ = std::move(change);
            pending_line_ = line;
        } else if (stage == "landed" || stage == "refused") {
            if (!pending_) {
                faults_.push_back("a save ended that had not begun: " + line);
                return;
            }
            if (stage == "landed") {
                StoreState after = applied(*pending_);
                check_pairs(acked_, after, pending_line_);
                acked_ = std::move(after);
                ++landed_;
            }
            pending_.reset();
        }
    }

    const StoreState& acknowledged() const { return acked_; }
    // The acknowledged state with the save that had begun but not ended, if one had.
    std::optional<StoreState> in_flight() const {
        if (!pending_) return std::nullopt;
        return applied(*pending_);
    }
    int landed() const { return landed_; }
    // Lines that broke the trace's rules, and saves that split what must land together.
    const std::vector<std::string>& faults() const { return faults_; }

private:
    using Change = std::map<std::string, std::optional<std::string>>;

    StoreState applied(const Change& change) const {
        StoreState s = acked_;
        for (const auto& [k, v] : change) {
            if (v)
                s[k] = *v;
            else
                s.erase(k);
        }
        return s;
    }

    static int int_of(const StoreState& s, std::string_view key) {
        auto it = s.find(std::string(key));
        if (it == s.end() || it->second.rfind("int:", 0) != 0) return 0;
        return std::stoi(it->second.substr(4));
    }

    // A raised level is paid for in the same save, and a plane bought with coins is unlocked in
    // the save that takes them (the first plane is free: the hangar unlocks it at every start).
    void check_pairs(const StoreState& before, const StoreState& after, const std::string& line) {
        const int cash_before = int_of(before, saved::TotalCash.name);
        const int cash_after = int_of(after, saved::TotalCash.name);
        const bool cash_written = pending_->count(std::string(saved::TotalCash.name)) > 0;
        for (auto key : {saved::HighestLevelM1, saved::HighestLevelM2})
            if (int_of(after, key.name) > int_of(before, key.name) && !cash_written)
                faults_.push_back(std::string(key.name) + " rose in a save that paid nothing: " + line);
        bool unlocked = false;
        for (std::size_t i = 1; i < saved::plane_keys().size(); ++i) {
            const auto name = saved::plane_keys()[i].name;
            if (int_of(after, name) == 1 && int_of(before, name) != 1) {
                unlocked = true;
                if (cash_after >= cash_before)
                    faults_.push_back(std::string(name) + " was unlocked in a save that took no coins: " + line);
            }
        }
        if (cash_after < cash_before && !unlocked)
            faults_.push_back("coins were taken in a save that unlocked nothing: " + line);
    }

    StoreState acked_;
    std::optional<Change> pending_;
    std::string pending_line_;
    int landed_ = 0;
    std::vector<std::string> faults_;
};

// SQLite's own full check of the file, through its command-line shell: "ok" when sound.
inline std::string integrity_check(const std::string& file) {
    const std::string cmd = "sqlite3 '" + file + "' 'PRAGMA integrity_check;' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "cannot run sqlite3";
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace nq::test
