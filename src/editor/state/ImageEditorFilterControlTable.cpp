#include "editor/state/ImageEditorFilterControlTable.h"

#include <type_traits>

namespace nilt {

const NumberSetting&
filterControlSetting(ImageEditorFilterControlsState::Override ImageEditorFilterControlsState::*override)
{
    using Override = ImageEditorFilterControlsState::Override;
    const NumberSetting* setting = nullptr;
    forEachFilterSettingControl([&](auto, const ImageEditorFilterSettingField& field, const auto& control) {
        if constexpr (std::is_same_v<decltype(control.member), Override ImageEditorFilterControlsState::*>) {
            if (control.member == override)
                setting = &field.number;
        }
    });
    Q_ASSERT(setting);
    return *setting;
}

} // namespace nilt
