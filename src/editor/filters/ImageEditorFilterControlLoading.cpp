#include "editor/filters/ImageEditorFilterControlLoading.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/state/ImageEditorFilterControlTable.h"

#include <cmath>
#include <type_traits>
#include <variant>

namespace nilt {
namespace {

// Rounded half away from zero, then the upper bound, then the lower one
// (as std::max(std::min(...)) would).
double roundedStandInControl(double value, NumberRange range)
{
    const double whole = std::round(value);
    const double below = range.upper < whole ? range.upper : whole;
    return below < range.lower ? range.lower : below;
}

// What a control takes for a field a record leaves out: a stand-in that
// follows the strength is rounded into the stored range.
template <typename T>
T controlStandIn(const ImageEditorFilterSettingField& field, double strength)
{
    const ImageEditorFilterStandIn& absent = field.absent;
    if constexpr (std::is_enum_v<T>)
        return T{};
    else if constexpr (std::is_same_v<T, bool>)
        return absent.flag();
    else if (absent.followsStrength)
        return roundedStandInControl(absent.value(strength), field.number.stored);
    else
        return absent.value(strength);
}

} // namespace

ImageEditorFilterSettings currentFilterSettings(const ImageEditorViewModel& viewModel)
{
    const ImageEditorFilterControlsState& c = viewModel.filterControls;
    const ImageEditorFilter filter = c.selectedFilter.get();
    ImageEditorFilterSettings s;
    // A control another filter left set must not reach this one: only the
    // fields the selected filter reads are taken.
    forEachFilterSettingControl([&](auto member, const ImageEditorFilterSettingField& field, const auto& control) {
        if (field.readBy.contains(filter))
            s.*member = (c.*control.member).get();
    });
    return normalized(s);
}

void loadFilterControlsFromSettings(ImageEditorViewModel& viewModel, const ImageEditorFilterSettings& settings)
{
    ImageEditorFilterControlsState& controls = viewModel.filterControls;
    const ImageEditorFilterSettings s = normalized(settings);
    // Parameters a record leaves out follow the strength loaded before them.
    const double intensity = controls.filterIntensity;
    forEachFilterSettingControl([&](auto member, const ImageEditorFilterSettingField& field, const auto& control) {
        using Absent = std::remove_cvref_t<decltype(control.absent)>;
        if constexpr (std::is_same_v<Absent, std::monostate>)
            controls.*control.member = s.*member;
        else {
            using T = typename std::remove_cvref_t<decltype(s.*member)>::value_type;
            controls.*control.member = (s.*member).value_or(controlStandIn<T>(field, intensity));
        }
    });
}

void loadSmartFilterIntoFilterControls(ImageEditorViewModel& viewModel, const ImageEditorSmartFilter& smartFilter)
{
    ImageEditorFilterControlsState& controls = viewModel.filterControls;
    controls.loadedSmartFilterID = smartFilter.id;
    controls.selectedFilter = smartFilter.kind;
    controls.filterIntensity = smartFilter.clampedIntensity();
    loadFilterControlsFromSettings(viewModel, smartFilter.resolvedSettings());
}

void loadFilterControlsFromSelectedLayer(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    if (layer && !layer->smartFilters.empty()) {
        loadSmartFilterIntoFilterControls(viewModel, layer->smartFilters.back());
        return;
    }
    ImageEditorFilterControlsState& controls = viewModel.filterControls;
    controls.loadedSmartFilterID = std::nullopt;
    const std::optional<ImageEditorLayerKind::Filter> filter = layer ? layer->filter() : std::nullopt;
    if (!filter)
        return;
    controls.selectedFilter = filter->filter;
    controls.filterIntensity = filter->amount;
    loadFilterControlsFromSettings(viewModel, layer->filterSettings);
}

} // namespace nilt
