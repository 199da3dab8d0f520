#pragma once
// Tells the player, once a spell, when progress cannot be saved: a bar across every screen for a
// few seconds, which presses pass through. What was won or bought is kept meanwhile and saved
// when the disk takes it. A save that could not be opened at all is told once, for the first visit
// of the menu: why, and that this run's progress will not be kept. The bar's objects are made the first time there
// is something to say.
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/store/pref_store.h"

namespace nq {

class StoreNotice final : public EngineSystem {
public:
    static constexpr double shown_for = 6.0;     // real seconds the bar stays
    static constexpr double locked_grace = 2.0;  // real seconds a lock may hold saves back unsaid

    static constexpr const char* full_disk_text =
        "The disk is full: your progress is kept and saved when there is room";
    static constexpr const char* refused_text = "Your progress cannot be saved just now: it is kept and saved soon";

    // The line shown in the menu for a save that could not be opened; null when there is none.
    static const char* open_problem_text(OpenProblem problem);

    void on_late_frame(Engine& engine) override;

private:
    void show(Engine& engine, const char* text);

    ObjectHandle bar_;  // kept across scene loads once made
    ObjectHandle text_;
    bool told_open_ = false;   // the menu has been shown once, with what opening the save found
    bool open_shown_ = false;  // the bar says what opening the save found, until the menu is left
    int told_spell_ = 0;       // the last spell of refusals the player was told of
    int seen_spell_ = 0;       // the spell being watched
    double seen_since_ = 0.0;  // real time it was first seen
    double hide_at_ = -1.0;    // real time the bar goes
};

}  // namespace nq
