#pragma once

#include "document/ImageEditorAdjustment.h"
#include "document/ImageEditorChannelMixerOutput.h"
#include "document/ImageEditorColorLookupCube.h"
#include "document/ImageEditorColorLookupPreset.h"
#include "document/ImageEditorGradientMapPreset.h"
#include "document/ImageEditorPhotoFilterPreset.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "document/adjustments/ImageEditorCurveControlPoint.h"
#include "document/adjustments/ImageEditorSelectiveColorMethod.h"
#include "document/adjustments/ImageEditorSelectiveColorRange.h"
#include "document/adjustments/ImageEditorSelectiveColorSettings.h"
#include "editor/ComputedProperty.h"
#include "editor/ImageEditorStateGroup.h"
#include "editor/Published.h"
#include "editor/adjustments/ImageEditorLevelsChannel.h"
#include "editor/adjustments/ImageEditorSelectiveColorComponent.h"
#include "render/adjustments/ImageEditorCurvesAnchor.h"

#include <tuple>
#include <type_traits>
#include <vector>

namespace nilt {

// The adjustment panel's working values: the chosen kind and amount, and one
// control per field of the adjustment settings, made from the settings table
// (ImageEditorAdjustmentSettingFields.def) with the record's names and
// defaults. They are a scratch copy of one record, shared by every kind: a
// control keeps its value while another kind is shown.
//
// The stored controls accept any value; ranges are enforced by the routed
// channel properties at the end and by whoever builds a record from the
// controls. Nothing here has a change handler.
struct ImageEditorAdjustmentControlsState {
    explicit ImageEditorAdjustmentControlsState(ObservableObject* owner);
    ImageEditorAdjustmentControlsState(const ImageEditorAdjustmentControlsState&) = delete;
    ImageEditorAdjustmentControlsState& operator=(const ImageEditorAdjustmentControlsState&) = delete;

private:
    // Declared first: the published members below are built with them.
    ObservableObject* owner_;
    static constexpr int group = groupIndex(ImageEditorStateGroup::adjustmentControls);
    // The record's defaults, which every control starts from.
    const ImageEditorAdjustmentSettings& initial_;

public:
    using CurvePoints = std::vector<ImageEditorCurveControlPoint>;

    // --- kind and amount ---------------------------------------------------
    Published<ImageEditorAdjustment> selectedAdjustment{owner_, group, ImageEditorAdjustment::brightness};
    Published<double> adjustmentValue{owner_, group, 0};

    // One control per field of the adjustment settings table, made from its
    // row: of the field's type and with its name, starting from the
    // record's default.
#define NILT_ADJUSTMENT_FIELD(name, ...)                                                                               \
    Published<decltype(ImageEditorAdjustmentSettings::name)> name{owner_, group, initial_.name};
#include "document/adjustments/ImageEditorAdjustmentSettingFields.def"
#undef NILT_ADJUSTMENT_FIELD

    // --- what the editors show, no settings field --------------------------
    // The channel the levels editor shows.
    Published<ImageEditorLevelsChannel> levelsChannel{owner_, group, ImageEditorLevelsChannel::rgb};
    // The channel the curves editor shows.
    Published<ImageEditorLevelsChannel> curvesChannel{owner_, group, ImageEditorLevelsChannel::rgb};
    // The channel mixer's row. `monochrome` is reached only through
    // `channelMixerMonochrome`.
    Published<ImageEditorChannelMixerOutput> selectedChannelMixerOutput{owner_, group,
                                                                        ImageEditorChannelMixerOutput::red};
    // The monochrome flag as the mixer's editor sets it: the shown output
    // follows, so the output picker never needs monochrome.
    ComputedProperty<bool> monochromeMix{[this] { return channelMixerMonochrome.get(); },
                                         [this](bool on) {
                                             channelMixerMonochrome = on;
                                             selectedChannelMixerOutput = outputShownWith(on);
                                         }};
    static constexpr ImageEditorChannelMixerOutput outputShownWith(bool monochrome)
    {
        return monochrome ? ImageEditorChannelMixerOutput::monochrome : ImageEditorChannelMixerOutput::red;
    }
    // The range the selective colour editor shows.
    Published<ImageEditorSelectiveColorRange> selectedSelectiveColorRange{owner_, group,
                                                                          ImageEditorSelectiveColorRange::reds};

    // --- the levels and curves editors' view of the selected channel --------
    // Each access reads `levelsChannel` or `curvesChannel` and then reads or
    // writes exactly one stored control: the composite one for `rgb`, the one
    // with the colour word otherwise. Writes clamp (NaN takes the upper end of
    // the range); only the addressed control announces.

    // 0...0.98
    ComputedProperty<double> levelsChannelBlackPoint = routedLevels(LevelsValue::blackPoint);
    // 0.1...4
    ComputedProperty<double> levelsChannelGamma = routedLevels(LevelsValue::gamma);
    // 0.02...1; not compared with the black point.
    ComputedProperty<double> levelsChannelWhitePoint = routedLevels(LevelsValue::whitePoint);
    // 0...1, then at most the same channel's output white point.
    ComputedProperty<double> levelsChannelOutputBlackPoint = routedLevels(LevelsValue::outputBlackPoint);
    // 0...1, then at least the same channel's output black point.
    ComputedProperty<double> levelsChannelOutputWhitePoint = routedLevels(LevelsValue::outputWhitePoint);
    // -1...1 each.
    ComputedProperty<double> curvesChannelShadows = routedCurvesAnchor(ImageEditorCurvesAnchor::shadows);
    ComputedProperty<double> curvesChannelMidtones = routedCurvesAnchor(ImageEditorCurvesAnchor::midtones);
    ComputedProperty<double> curvesChannelHighlights = routedCurvesAnchor(ImageEditorCurvesAnchor::highlights);
    // Stored normalised: finite points, sorted, clear of the anchors, at most 16.
    ComputedProperty<CurvePoints> curvesChannelControlPoints = routedCurvesControlPoints();

    // The selective colour editor's view of one component of the selected
    // range, and its edit: the value clamped to -1...1 (NaN takes 1), the
    // other eight ranges untouched, the record written back whole.
    [[nodiscard]] double selectiveColorComponent(ImageEditorSelectiveColorComponent component) const;
    void setSelectiveColorComponent(ImageEditorSelectiveColorComponent component, double value);

    // One channel's curve controls: the anchors' offsets and the point list.
    struct CurveControls {
        Published<double>& shadows;
        Published<double>& midtones;
        Published<double>& highlights;
        Published<CurvePoints>& points;

        [[nodiscard]] Published<double>& anchor(ImageEditorCurvesAnchor which) const;
    };
    [[nodiscard]] CurveControls curveControls(ImageEditorLevelsChannel channel);

private:
    enum class LevelsValue { blackPoint, gamma, whitePoint, outputBlackPoint, outputWhitePoint };

    Published<double>& levelsControl(LevelsValue value, ImageEditorLevelsChannel channel);

    ComputedProperty<double> routedLevels(LevelsValue value);
    ComputedProperty<double> routedCurvesAnchor(ImageEditorCurvesAnchor anchor);
    ComputedProperty<CurvePoints> routedCurvesControlPoints();
};

template <typename Field, typename Control>
struct ImageEditorAdjustmentSettingControlEntry {
    Field ImageEditorAdjustmentSettings::*member;
    Control ImageEditorAdjustmentControlsState::*control;
};

namespace ImageEditorAdjustmentSettingControlTable {

template <typename Field, typename Control>
constexpr ImageEditorAdjustmentSettingControlEntry<Field, Control>
entry(Field ImageEditorAdjustmentSettings::*member, Control ImageEditorAdjustmentControlsState::*control)
{
    return {member, control};
}

// Every control that holds a field of the adjustment settings, with that
// field, in the table's order. Loading a layer, reading the panel back, the
// reset and the automation reader (by the field's declared script key) walk
// it.
#define NILT_ADJUSTMENT_FIELD(name, ...)                                                                               \
    entry(&ImageEditorAdjustmentSettings::name, &ImageEditorAdjustmentControlsState::name),
inline constexpr std::tuple controls{
#include "document/adjustments/ImageEditorAdjustmentSettingFields.def"
};
#undef NILT_ADJUSTMENT_FIELD

} // namespace ImageEditorAdjustmentSettingControlTable

// `visit(member, control)` for every control, in the table's order.
template <typename Visit>
void forEachAdjustmentSettingControl(Visit&& visit)
{
    std::apply([&](const auto&... entry) { (visit(entry.member, entry.control), ...); },
               ImageEditorAdjustmentSettingControlTable::controls);
}

// The control that holds `field` of the settings.
template <typename T>
Published<T>& adjustmentControl(ImageEditorAdjustmentControlsState& controls, T ImageEditorAdjustmentSettings::*field)
{
    Published<T>* found = nullptr;
    forEachAdjustmentSettingControl([&](auto member, auto control) {
        if constexpr (std::is_same_v<decltype(member), T ImageEditorAdjustmentSettings::*>) {
            if (member == field)
                found = &(controls.*control);
        }
    });
    return *found;
}

} // namespace nilt
