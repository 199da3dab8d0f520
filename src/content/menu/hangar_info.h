#pragma once
// The hangar's caption: the shown plane's name and its place in the list ("3 / 10").
#include "menu/plane_selection.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/ui/widgets.h"

#include <string>
#include <vector>

namespace nq {

class HangarInfo final : public Behaviour {
public:
    Ref<PlaneSelection> hangar;
    std::vector<std::string> names;  // by plane index
    Ref<TextLabel> name_label;
    Ref<TextLabel> counter_label;

private:
    void on_frame(float dt) override;
};

}  // namespace nq
