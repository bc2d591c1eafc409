#pragma once

#include "document/adjustments/ImageEditorGradientColorStop.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// What the options bar shows for the gradient overlay handle selected on the
// canvas with the move tool, while the extras are visible and the overlay can
// be edited: the selected stop's fields, and the selected midpoint's field.

struct ImageEditorGradientOverlayStopFieldsModel {
    int index = 0;
    ImageEditorGradientColorStop stop;
    // End stops never move, so they show no position.
    bool showsPosition = true;
    // The position as the canvas shows it: mirrored when the overlay is
    // reversed.
    double shownPosition = 0;

    friend bool operator==(const ImageEditorGradientOverlayStopFieldsModel&,
                           const ImageEditorGradientOverlayStopFieldsModel&) = default;
};

struct ImageEditorGradientOverlayMidpointFieldModel {
    int lowerStopIndex = 0;
    double midpoint = ImageEditorGradientColorStop::neutralMidpoint;

    friend bool operator==(const ImageEditorGradientOverlayMidpointFieldModel&,
                           const ImageEditorGradientOverlayMidpointFieldModel&) = default;
};

[[nodiscard]] std::optional<ImageEditorGradientOverlayStopFieldsModel>
gradientOverlayStopFields(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state);
[[nodiscard]] std::optional<ImageEditorGradientOverlayMidpointFieldModel>
gradientOverlayMidpointField(const ImageEditorViewModel& viewModel, const ImageEditorViewState& state);

// Commits a typed position and moves the canvas selection with the stop:
// the stop keeps its selection under its new index, the midpoint's goes.
void commitGradientOverlayStopPositionField(ImageEditorViewModel& viewModel, ImageEditorViewState& state, int index,
                                            double shownPosition);

// A percentage label: the value times 100, halves away from zero.
[[nodiscard]] int gradientPercent(double value);

} // namespace nilt
