#pragma once

#include "platform/PlatformImage.h"
#include "platform/RGBAColor.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Colour range, Similar and Grow on the composite, and the colour range
// panel's state in the view model (outside the document: undo leaves it).

// Resets the panel from the foreground colour and the shared tolerance and
// shows it.
void openColorRangePanel(ImageEditorViewModel& viewModel);
// The colour well: the colour becomes the only include colour, the
// excludes go and the sample mode returns to replace.
void setColorRangeColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
// A click on the panel's source image at a canvas point: by the sample mode,
// replaces the include colours or adds to the include or exclude colours.
void sampleColorRange(ImageEditorViewModel& viewModel, QPointF point);
// The selection the panel would make, white on black at the composite's
// size.
[[nodiscard]] PlatformImage colorRangePreviewImage(ImageEditorViewModel& viewModel);
// What the panel's preview is made of besides the composite, read off the
// view model, so that a worker can make it from a copy.
struct ImageEditorColorRangePreviewSettings {
    std::vector<RGBAColor> include;
    std::vector<RGBAColor> exclude;
    bool inverted = false;
    double tolerance = 0;

    friend bool operator==(const ImageEditorColorRangePreviewSettings&,
                           const ImageEditorColorRangePreviewSettings&) = default;
};
[[nodiscard]] ImageEditorColorRangePreviewSettings colorRangePreviewSettings(const ImageEditorViewModel& viewModel);
// colorRangePreviewImage of a composite, on any thread.
[[nodiscard]] PlatformImage colorRangePreviewImage(const PlatformImage& composite,
                                                   const ImageEditorColorRangePreviewSettings& settings);
// Applies the panel with the current selection mode and closes it; an
// empty result keeps it open. Over a canvas larger than a frame composites,
// where the view model runs work in the background, the range is made on a
// worker and applied when it lands.
void applyColorRangePanel(ImageEditorViewModel& viewModel);

// The foreground colour's range, the panel left alone.
void selectColorRange(ImageEditorViewModel& viewModel, std::optional<double> tolerance = {});
// The colours under the selection, selected everywhere on the canvas.
// This and Grow, over a canvas larger than a frame composites where the
// view model runs work in the background, are made on a worker and applied
// when they land.
void selectSimilar(ImageEditorViewModel& viewModel, std::optional<double> tolerance = {});
// The selection grown into neighbours of similar colour; the selection mode
// plays no part.
void growSelection(ImageEditorViewModel& viewModel, std::optional<double> tolerance = {});

// Where a click lands on the panel's source preview: the canvas point under
// `location` in a box of `boxSize` that shows an image of `imageSize` fitted
// inside a 6-point inset; nothing outside the drawn image.
[[nodiscard]] std::optional<QPointF> colorRangeSourcePoint(QPointF location, QSizeF boxSize, QSizeF imageSize);

} // namespace nilt
