#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "editor/ImageEditorStateGroup.h"
#include "editor/Published.h"
#include "editor/paint/ImageEditorBrushPreset.h"
#include "editor/paint/ImageEditorSpongeMode.h"
#include "editor/paint/ImageEditorToneRange.h"
#include "editor/styles/ImageEditorLayerStylePreset.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace nilt {

// Brush, paint and retouch settings, and the user's brush and layer style
// presets with their favourites and recents. The settings enforce no range;
// the operations that use them do. Percent settings hold 0...100 numbers.
struct ImageEditorBrushSettingsState {
    explicit ImageEditorBrushSettingsState(ObservableObject* owner);
    ImageEditorBrushSettingsState(const ImageEditorBrushSettingsState&) = delete;
    ImageEditorBrushSettingsState& operator=(const ImageEditorBrushSettingsState&) = delete;

private:
    // Declared first: the published members below are built with it.
    ObservableObject* owner_;
    static constexpr int group = groupIndex(ImageEditorStateGroup::brush);

public:
    Published<double> brushSize{owner_, group, 18.0};
    // The opacity cap of strokes, 0...1; gradients, fills and strokes use it
    // too.
    Published<double> opacity{owner_, group, 1.0};
    Published<bool> eraserErasesToHistory{owner_, group, false};
    Published<bool> isGradientReversed{owner_, group, false};
    Published<double> hardness{owner_, group, 0.8}; // a fraction
    Published<double> brushFlow{owner_, group, 100.0};
    Published<double> brushSpacing{owner_, group, 25.0};
    Published<bool> brushPressureControlsSize{owner_, group, true};
    Published<bool> brushPressureControlsOpacity{owner_, group, false};
    Published<bool> brushPressureControlsFlow{owner_, group, true};
    Published<double> brushPressureSensitivity{owner_, group, 50.0};
    Published<double> brushSizeJitter{owner_, group, 0};
    Published<double> brushAngleJitter{owner_, group, 0};
    Published<bool> brushAngleFollowsStrokeDirection{owner_, group, false};
    Published<double> brushRoundnessJitter{owner_, group, 0};
    Published<double> brushOpacityJitter{owner_, group, 0};
    Published<double> brushFlowJitter{owner_, group, 0};
    Published<double> brushMinimumRoundness{owner_, group, 1.0};
    Published<double> brushScatter{owner_, group, 0};
    Published<bool> brushScatterBothAxes{owner_, group, false};
    Published<qint64> brushScatterCount{owner_, group, 1};
    Published<double> brushScatterCountJitter{owner_, group, 0};
    Published<bool> brushNoiseEnabled{owner_, group, false};
    Published<bool> brushWetEdgesEnabled{owner_, group, false};
    Published<double> brushMinimumDiameter{owner_, group, 0};
    Published<double> brushMinimumOpacity{owner_, group, 0};
    Published<double> brushMinimumFlow{owner_, group, 0};
    Published<bool> brushTiltControlsShape{owner_, group, false};
    Published<double> brushTipRoundness{owner_, group, 100.0};
    Published<double> brushTipAngleDegrees{owner_, group, 0}; // live stylus tilt wins over it
    Published<double> brushSmoothing{owner_, group, 0};
    Published<ImageEditorBlendMode> paintBlendMode{owner_, group, ImageEditorBlendMode::normal};
    Published<bool> paintAirbrushEnabled{owner_, group, false};
    Published<ImageEditorBlendMode> historyBrushBlendMode{owner_, group, ImageEditorBlendMode::normal};
    Published<bool> pencilAutoEraseEnabled{owner_, group, false};
    Published<bool> retouchPressureControlsSize{owner_, group, false};
    Published<double> retouchPressureSensitivity{owner_, group, 50.0};
    Published<ImageEditorToneRange> toneRange{owner_, group, ImageEditorToneRange::midtones};
    Published<bool> protectToneBrushTones{owner_, group, true};
    Published<bool> toneBrushAirbrushEnabled{owner_, group, false};
    Published<ImageEditorSpongeMode> spongeMode{owner_, group, ImageEditorSpongeMode::saturate};
    Published<bool> spongeVibranceEnabled{owner_, group, true};
    Published<bool> smudgeFingerPaintingEnabled{owner_, group, false};
    Published<bool> smudgeSampleAllLayersEnabled{owner_, group, false};
    Published<std::vector<ImageEditorBrushPreset>> customBrushPresets{owner_, group};
    // The applied preset, built-in or custom; none when none is applied.
    Published<std::optional<QString>> selectedBrushPresetID{owner_, group};
    Published<std::vector<QString>> favoriteBrushPresetIDs{owner_, group};
    Published<std::vector<QString>> recentBrushPresetIDs{owner_, group};
    Published<std::vector<ImageEditorLayerStylePreset>> customLayerStylePresets{owner_, group};
    Published<std::vector<QString>> favoriteLayerStylePresetIDs{owner_, group};
    Published<std::vector<QString>> recentLayerStylePresetIDs{owner_, group};

    // Installs the one change handler of brushSize, hardness, brushFlow and
    // brushSpacing. It runs after every write of any of the four (an equal
    // value or an in-place change included); the other settings have none.
    void setBrushDynamicsChangeHandler(const std::function<void()>& handler)
    {
        brushSize.setChangeHandler(handler);
        hardness.setChangeHandler(handler);
        brushFlow.setChangeHandler(handler);
        brushSpacing.setChangeHandler(handler);
    }
};

} // namespace nilt
