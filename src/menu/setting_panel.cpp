#include "menu/setting_panel.h"

#include "platform/core/app_services.h"
#include "platform/core/engine.h"
#include "session/saved_state.h"

namespace nq {

void SettingPanel::on_setup() {
    const int level = saved::read(engine().prefs(), saved::QualitySet);
    engine().app().set_quality_level(level);   // the platform holds a stray value to its range
    ShowMark(level);
}

void SettingPanel::setQuality(int val) {
    engine().app().set_quality_level(val);
    saved::write(engine().prefs(), saved::QualitySet, val);
    ShowMark(val);
}

// Only 0, 1 and 2 have a mark; any other value shows none.
void SettingPanel::ShowMark(int val) {
    const ObjectHandle* marks[] = {&btn1, &btn2, &btn3};
    for (const ObjectHandle* mark : marks)
        if (mark->alive()) (*mark)->hide();
    if (val >= 0 && val <= 2 && marks[val]->alive()) (*marks[val])->show();
}

}  // namespace nq
