#pragma once

#include "document/ImageEditorSelectionMask.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "editor/paint/ImageEditorBrushEdgeStyle.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "editor/paint/ImageEditorBrushStrokeSettings.h"
#include "platform/RGBAColor.h"

#include <QPointF>
#include <QRect>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorPatternFillContent;

// The tone a colour paints into a quick mask or mask: its luma as a byte.
[[nodiscard]] std::uint8_t quickMaskTone(const RGBAColor& color);

// What a brush stroke painted into a mask of width × height pixels lays
// there (the samples as for maskApplyingBrushStroke): its coverage over the
// rectangle it reaches, one byte a pixel, row after row; an empty rectangle
// where it reaches nothing. Nothing where maskApplyingBrushStroke refuses.
struct ImageEditorMaskStrokeCoverage {
    QRect rect;
    std::vector<std::uint8_t> bytes;
};
[[nodiscard]] std::optional<ImageEditorMaskStrokeCoverage>
maskStrokeCoverage(qint64 width, qint64 height, const std::vector<ImageEditorBrushStrokeSample>& samples,
                   const std::vector<ImageEditorBrushStrokeSample>& extraSamples,
                   ImageEditorBrushStrokeSettings settings, QSizeF spaceSize);

// A brush stroke painted as `tone` into an 8-bit mask. The samples are in a
// space of `spaceSize` that the mask covers; the tip scales with it, at
// least one mask pixel wide. Only pixels the stroke covers change, each
// blended by its coverage. Nothing for a malformed mask, an empty space or
// a stroke without samples (extra samples alone are not a stroke).
[[nodiscard]] std::optional<ImageEditorSelectionMask>
maskApplyingBrushStroke(const ImageEditorSelectionMask& mask, const std::vector<ImageEditorBrushStrokeSample>& samples,
                        const std::vector<ImageEditorBrushStrokeSample>& extraSamples,
                        ImageEditorBrushStrokeSettings settings, QSizeF spaceSize, std::uint8_t tone,
                        ImageEditorBlendMode mode);

// Paints into the quick mask (the document's selection as a mask): one
// undo step that replaces the selection with the painted raster one, even
// when it now selects nothing. The tip is `tip` (canvas units) when given,
// as a stroke's release took it, and the brush's as it stands otherwise.
void applyQuickMaskPaintStroke(ImageEditorViewModel& viewModel,
                               const std::vector<ImageEditorBrushStrokeSample>& samples, std::uint8_t tone,
                               ImageEditorBrushEdgeStyle edgeStyle, ImageEditorBlendMode mode,
                               const std::vector<ImageEditorBrushStrokeSample>& extraSamples = {},
                               const std::optional<ImageEditorBrushStrokeSettings>& tip = std::nullopt);
// The pencil's auto-erase in quick mask mode: the mask under the stroke's
// first point (canvas units) already holds the foreground's tone.
[[nodiscard]] bool quickMaskPencilAutoErases(const ImageEditorViewModel& viewModel, QPointF point);
// For automation: reveals (255) or hides (0); nothing outside quick mask mode.
void paintQuickMask(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                    bool reveals);
void fillQuickMaskWithColor(ImageEditorViewModel& viewModel, const RGBAColor& color, ImageEditorBlendMode mode,
                            double opacity = 1.0);
void fillQuickMaskWithPattern(ImageEditorViewModel& viewModel, const ImageEditorPatternFillContent& pattern,
                              ImageEditorBlendMode mode, double opacity);

} // namespace nilt
