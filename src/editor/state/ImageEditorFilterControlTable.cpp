#include "editor/state/ImageEditorFilterControlTable.h"

#include <type_traits>

namespace nilt {

ImageEditorFilterControlsState::OverrideRule
ImageEditorFilterControlsState::overrideRule(Override ImageEditorFilterControlsState::*override)
{
    OverrideRule rule;
    forEachFilterSettingControl([&](auto, const ImageEditorFilterSettingField& field, const auto& control) {
        if constexpr (std::is_same_v<decltype(control.member), Override ImageEditorFilterControlsState::*>) {
            if (control.member == override)
                rule = {&field.absent, &field.number, nullptr};
        }
    });
    Q_ASSERT(rule.standIn);
    if (double ImageEditorFilterSettings::*times = rule.standIn->times) {
        forEachFilterSettingControl([&](auto member, const ImageEditorFilterSettingField&, const auto& control) {
            if constexpr (std::is_same_v<decltype(member), double ImageEditorFilterSettings::*>) {
                if (member == times)
                    rule.times = control.member;
            }
        });
        Q_ASSERT(rule.times);
    }
    return rule;
}

} // namespace nilt
