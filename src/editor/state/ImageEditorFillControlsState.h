#pragma once

#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "document/adjustments/ImageEditorGradientFillPreset.h"
#include "document/adjustments/ImageEditorGradientFillStyle.h"
#include "document/adjustments/ImageEditorPatternOverlayKind.h"
#include "editor/ImageEditorStateGroup.h"
#include "editor/Published.h"

#include <vector>

namespace nilt {

// The fill editors' working values for solid colour, pattern and gradient
// fill layers: a scratch copy from which a fill content is built, and into
// which the selected fill layer's content is loaded. The controls accept any
// value; the content built from them is normalised. No change handlers.
struct ImageEditorFillControlsState {
    explicit ImageEditorFillControlsState(ObservableObject* owner);
    ImageEditorFillControlsState(const ImageEditorFillControlsState&) = delete;
    ImageEditorFillControlsState& operator=(const ImageEditorFillControlsState&) = delete;

    // The resolved stops of a `blueOrange` gradient without stops of its
    // own: the preset's start colour at 0 and end colour at 1, alpha 1,
    // midpoint 0.5. The initial `gradientFillColorStops`.
    static std::vector<ImageEditorGradientColorStop> initialGradientFillColorStops();

private:
    // Declared first: the published members below are built with it.
    ObservableObject* owner_;
    static constexpr int group = groupIndex(ImageEditorStateGroup::fillControls);

public:
    // --- solid colour: pure red ---------------------------------------------
    Published<double> solidColorFillRed{owner_, group, 1};
    Published<double> solidColorFillGreen{owner_, group, 0};
    Published<double> solidColorFillBlue{owner_, group, 0};

    // --- pattern ------------------------------------------------------------
    // Repeat mode, axis scales and link, angle and flips have no control: a
    // content built here takes their defaults.
    Published<ImageEditorPatternOverlayKind> selectedPatternFillKind{owner_, group,
                                                                     ImageEditorPatternOverlayKind::checkerboard};
    Published<double> patternFillRed{owner_, group, 0.1};
    Published<double> patternFillGreen{owner_, group, 0.24};
    Published<double> patternFillBlue{owner_, group, 0.95};
    Published<double> patternFillOpacity{owner_, group, 0.55};
    Published<double> patternFillScale{owner_, group, 16};
    Published<double> patternFillOffsetX{owner_, group, 0};
    Published<double> patternFillOffsetY{owner_, group, 0};

    // --- gradient -----------------------------------------------------------
    Published<ImageEditorGradientFillPreset> selectedGradientFillPreset{owner_, group,
                                                                        ImageEditorGradientFillPreset::blueOrange};
    Published<ImageEditorGradientFillStyle> selectedGradientFillStyle{owner_, group,
                                                                      ImageEditorGradientFillStyle::linear};
    Published<bool> gradientFillReverse{owner_, group, false};
    Published<bool> gradientFillDither{owner_, group, false};
    Published<double> gradientFillAngle{owner_, group, 0}; // degrees
    Published<double> gradientFillScale{owner_, group, 1};
    // The start and end colours mirror the first and last stop; every
    // operation that writes the stops keeps it so. They have no editor.
    Published<double> gradientFillStartRed{owner_, group, 0.1};
    Published<double> gradientFillStartGreen{owner_, group, 0.24};
    Published<double> gradientFillStartBlue{owner_, group, 0.95};
    Published<double> gradientFillEndRed{owner_, group, 1};
    Published<double> gradientFillEndGreen{owner_, group, 0.5};
    Published<double> gradientFillEndBlue{owner_, group, 0.12};
    // The stops of the `custom` preset, always a resolved list: sorted by
    // position, components in 0...1, two to 16 stops.
    Published<std::vector<ImageEditorGradientColorStop>> gradientFillColorStops{owner_, group,
                                                                                initialGradientFillColorStops()};
};

} // namespace nilt
