#pragma once

#include "document/filters/ImageEditorFilterSettingFields.h"
#include "editor/state/ImageEditorFilterControlsState.h"
#include "platform/NumberSetting.h"

#include <optional>
#include <tuple>
#include <utility>
#include <variant>

namespace nilt {

// Marks a control that takes its field's stand-in when a record leaves the
// field out.
struct ImageEditorFilterControlStandIn {};

// The control that holds one stored field: `absent` says what it takes when
// a record leaves its optional field out (the field's stand-in), or is
// std::monostate where it takes the field as it is; `shown` is what the
// panels show and write for an override; `chosen` what a choice of a filter
// that reads it writes in an override.
template <typename Control, typename Absent = std::monostate>
struct ImageEditorFilterControl {
    Control ImageEditorFilterControlsState::*member;
    Absent absent{};
    ComputedProperty<double> ImageEditorFilterControlsState::*shown = nullptr;
    std::optional<double> chosen{};
};

namespace ImageEditorFilterControlTable {

using C = ImageEditorFilterControlsState;

template <typename Control>
constexpr ImageEditorFilterControl<Control> plain(Control C::*member)
{
    return {member};
}
template <typename Control>
constexpr ImageEditorFilterControl<Control, ImageEditorFilterControlStandIn> standIn(Control C::*member)
{
    return {member};
}
constexpr ImageEditorFilterControl<C::Override> overriding(C::Override C::*member, std::optional<double> chosen)
{
    return {member, {}, nullptr, chosen};
}
constexpr ImageEditorFilterControl<C::Override> shownAs(C::Override C::*member, ComputedProperty<double> C::*shown,
                                                        std::optional<double> chosen)
{
    return {member, {}, shown, chosen};
}

// One entry per field of the filter settings table, in its order.
#define NILT_FILTER_ENTRY_plain(Name, start) plain(&C::filter##Name)
#define NILT_FILTER_ENTRY_standIn(Name, start) standIn(&C::filter##Name)
#define NILT_FILTER_ENTRY_override(Name, start) overriding(&C::filter##Name, std::optional<double>(start))
#define NILT_FILTER_ENTRY_shown(Name, start)                                                                           \
    shownAs(&C::filter##Name, &C::effectiveFilter##Name, std::optional<double>(start))
#define NILT_FILTER_FIELD(name, Name, type, control, start, ...) NILT_FILTER_ENTRY_##control(Name, start),
inline constexpr std::tuple controls{
#include "document/filters/ImageEditorFilterSettingFields.def"
};
#undef NILT_FILTER_FIELD
#undef NILT_FILTER_ENTRY_plain
#undef NILT_FILTER_ENTRY_standIn
#undef NILT_FILTER_ENTRY_override
#undef NILT_FILTER_ENTRY_shown
static_assert(std::tuple_size_v<decltype(controls)> == filterSettingFieldCount);

} // namespace ImageEditorFilterControlTable

// Every stored field of the filter settings with the control that holds it,
// in the record's order: `visit(member, field, control)`. Loading a record,
// reading the panel back, the panels' rows and the automation reader walk
// this list.
template <typename Visit>
void forEachFilterSettingControl(Visit&& visit)
{
    constexpr const auto& fields = ImageEditorFilterSettingTable::fields;
    constexpr const auto& controls = ImageEditorFilterControlTable::controls;
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (visit(std::get<I>(fields).member, std::get<I>(fields).field, std::get<I>(controls)), ...);
    }
    (std::make_index_sequence<filterSettingFieldCount>());
}

} // namespace nilt
