#include "content/store_notice.h"

#include "platform/store/pref_store.h"
#include "platform/ui/widget_kit.h"
#include "platform/ui/widgets.h"

namespace nq {

using namespace widget_kit;

void StoreNotice::on_late_frame(Engine& e) {
    const double now = e.real_time();
    if (hide_at_ >= 0.0 && now >= hide_at_) {
        hide_at_ = -1.0;
        if (bar_.alive()) bar_->hide();
    }
    if (!e.has_prefs()) return;
    const auto trouble = e.prefs().save_trouble();
    if (!trouble || trouble->spell == told_spell_) return;
    if (trouble->spell != seen_spell_) {
        seen_spell_ = trouble->spell;
        seen_since_ = now;
    }
    // A lock held for a moment (someone reading the file) is not worth a word; a full disk is.
    const bool full = trouble->cause == PrefStore::SaveTrouble::Cause::disk_full;
    if (!full && now - seen_since_ < locked_grace) return;
    told_spell_ = trouble->spell;
    show(e, full ? full_disk_text : refused_text);
    hide_at_ = now + shown_for;
}

void StoreNotice::show(Engine& engine, const char* line) {
    if (!bar_.alive()) {
        SceneObject& root = engine.create("StoreNotice");
        root.keep_across_loads();
        root.add<Canvas>().order = 1000;   // above every screen and its pop-ups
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
