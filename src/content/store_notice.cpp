/*
 * Shows what the preference store reports as one line on a bar near the top of the screen. Each
 * late frame first takes down a bar whose time is up, then deals with how opening the save went,
 * which follows the scene, and last with refused saves, which follow the clock. Both share one bar
 * through show(), so a later line replaces an earlier one.
 */
#include "content/store_notice.h"

#include "platform/ui/widget_kit.h"
#include "platform/ui/widgets.h"
#include "session/saved_state.h"

namespace nq {

using namespace widget_kit;

// Null stands for nothing to say, and the caller then leaves the bar alone.
const char* StoreNotice::open_problem_text(OpenProblem problem) {
    switch (problem) {
    case OpenProblem::none: return nullptr;
    case OpenProblem::cannot_read: return "No permission to read your save: progress will not be kept this time";
    case OpenProblem::cannot_make: return "No save can be made here: progress will not be kept this time";
    case OpenProblem::not_a_file: return "Your save is not a normal file: progress will not be kept this time";
    case OpenProblem::foreign: return "Another program owns the save: progress will not be kept this time";
    case OpenProblem::read_only: return "Your save is read-only: progress will not be kept this time";
    case OpenProblem::locked: return "Another program holds your save: progress will not be kept this time";
    case OpenProblem::damaged: return "Your save is damaged: progress will not be kept this time";
    case OpenProblem::other_copy: return "Another copy of the game has your save: progress will not be kept";
    case OpenProblem::other: return "Your save cannot be used: progress will not be kept this time";
    }
    return nullptr;
}

void StoreNotice::on_late_frame(Engine& e) {
    const double now = e.real_time();
    // A negative hide_at_ means no timer is running, as for a line that stays until the menu is
    // left.
    if (hide_at_ >= 0.0 && now >= hide_at_) {
        hide_at_ = -1.0;
        if (bar_.alive()) bar_->hide();
    }
    if (!e.has_prefs()) return;
    // What opening the save found stays up for the first visit of the menu: the loading screen
    // alone may outlast a timed bar.
    const bool in_menu = e.scene_name() == saved::scene_name(saved::SceneId::GameMenu);
    if (!told_open_ && in_menu) {
        // Set even when there is no line to show, so the result is looked at once and not on every
        // menu frame.
        told_open_ = true;
        if (const char* line = open_problem_text(e.prefs().open_problem())) {
            show(e, line);
            open_shown_ = true;
        }
    } else if (open_shown_ && !in_menu) {
        open_shown_ = false;
        if (bar_.alive()) bar_->hide();
    }
    const auto trouble = e.prefs().save_trouble();
    // told_spell_ starts at 0, so a spell numbered 0 would count as already told.
    if (!trouble || trouble->spell == told_spell_) return;
    if (trouble->spell != seen_spell_) {
        seen_spell_ = trouble->spell;
        seen_since_ = now;
    }
    // A lock held for a moment (someone reading the file) is not worth a word; a full disk is.
    const bool full = trouble->cause == PrefStore::SaveTrouble::Cause::disk_full;
    // A lock first seen at 10.0 is told from 12.0 on; if it clears earlier, the return above ends
    // the matter unsaid.
    if (!full && now - seen_since_ < locked_grace) return;
    told_spell_ = trouble->spell;
    // Hands the bar over to the timer: otherwise leaving the menu would hide this line before its
    // six seconds are up.
    open_shown_ = false;
    show(e, full ? full_disk_text : refused_text);
    hide_at_ = now + shown_for;
}

void StoreNotice::show(Engine& engine, const char* line) {
    if (!bar_.alive()) {
        SceneObject& root = engine.create("StoreNotice");
        root.keep_across_loads();
        root.add<Canvas>().order = 1000;  // above every screen and its pop-ups
        SceneObject& bar = engine.create("StoreNoticeBar", &root);
        place(bar, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 176.0f}, {900.0f, 46.0f});
        Image& back = image(bar, {0.45f, 0.08f, 0.06f, 0.92f}, Shape::rounded, 18.0f);
        back.outline = {1.0f, 0.85f, 0.3f, 1.0f};
        back.blocks_presses = false;
        SceneObject& label = engine.create("StoreNoticeText", &bar);
        fill(label, 6.0f);
        text(label, "", 22.0f);
        bar_ = bar;
        text_ = label;
    }
    if (auto* label = text_->get<TextLabel>()) label->text = line;
    bar_->show();
}

}  // namespace nq
