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

// Beside the table: the overrides it writes are the table's.
void ImageEditorFilterControlsState::selectedFilterDidChange(ImageEditorFilter previous)
{
    const ImageEditorFilter current = selectedFilter.get();
    if (previous == current)
        return;
    // Find Edges starts at full strength; the replaced strength is not kept.
    if (current == ImageEditorFilter::findEdges)
        filterIntensity = 1.0;
    // Every override is written, set or not, in the table's order: views see
    // one announcement each. One the new filter reads may start from a value.
    forEachFilterSettingControl([&](auto, const ImageEditorFilterSettingField& field, const auto& control) {
        if constexpr (std::is_same_v<decltype(control.member), Override ImageEditorFilterControlsState::*>)
            (this->*control.member).set(field.readBy.contains(current) ? control.chosen : std::nullopt);
    });
    for (const std::unique_ptr<AddedControl>& added : added_)
        added->control.set(std::nullopt);
}

} // namespace nilt
