#pragma once

#include "render/ImageEditorLayerIDs.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// How a move drag's picture is made: the document split around the moved
// layers, the parts composited apart and laid over one another at an offset.

namespace nilt {

struct ImageEditorDocument;
struct ImageEditorFillLayerColors;

// The layers a drag's picture is laid from: below the moved ones, the moved
// ones, above them; `movingBounds` is what the moved ones cover, in canvas
// pixels.
struct MovePreviewSplit {
    ImageEditorLayerIDs below;
    ImageEditorLayerIDs moving;
    ImageEditorLayerIDs above;
    QRect movingBounds;
    std::vector<std::pair<QUuid, QRectF>> movingFrames;
    // Canvas pixels times the layers composited: small enough, the parts
    // are made at once rather than on a worker.
    qint64 pixelWork = 0;
};

// Nothing when the moved layers do not lay apart from their backdrop: the
// picture then needs the whole document composited.
[[nodiscard]] std::optional<MovePreviewSplit> movePreviewSplit(const ImageEditorDocument& document,
                                                               const std::set<QUuid>& moved);

// The parts at one reduction level: `below` of the canvas's size halved
// `level` times, `moving` placed at `movingAt` on it, `above` (when any layer
// is) of the same size as `below`.
struct MovePreviewParts {
    int level = 0;
    QImage below;
    QImage moving;
    QPoint movingAt;
    QImage above;
};

// On a worker: three composites of parts of the document and their halvings.
[[nodiscard]] std::optional<MovePreviewParts> makeMovePreviewParts(const ImageEditorDocument& document,
                                                                   const MovePreviewSplit& split, int level,
                                                                   const ImageEditorFillLayerColors& fillColors);

// Of clear pixels, with pages the system maps only once they are written:
// a full-size picture laid where the view shows leaves most of it untouched.
[[nodiscard]] QImage clearMovePreviewImage(QSize size, QImage::Format format);

// Where the moving part lies when laid `offset` canvas pixels from where it
// started, rounded to the level's pixels.
[[nodiscard]] QPoint movePreviewMovingAt(const MovePreviewParts& parts, QPointF offset);

// Lays the parts over one another into `out` (of their size) within `rect`,
// the moving one at `at`; in the screen's format when `forScreen`.
void layMovePreviewParts(QImage& out, const MovePreviewParts& parts, QPoint at, const QRect& rect, bool forScreen);

// The parts laid over one another with the moving one shifted by `offset`
// canvas pixels, rounded to the level's.
[[nodiscard]] QImage laidMovePreview(const MovePreviewParts& parts, QPointF offset);

// The pixels laid into pictures so far, on any thread: what moves cost, for
// tests.
[[nodiscard]] std::int64_t layerMovePreviewPixelsLaid();

// For another gesture's picture laid as a move drag's: the layers below and
// above `layers` composited apart and halved `level` times (`above` null
// when none is), nothing where a move of `layers` would composite the
// whole document; `middle`, placed at `middleAt` on the level's pixels,
// laid between them, where `within` says alone and in the screen's format
// as a full-size move picture is.
struct ImageEditorLayerBackdrop {
    int level = 0;
    QImage below;
    QImage above;
};
[[nodiscard]] std::optional<ImageEditorLayerBackdrop> layerBackdrop(const ImageEditorDocument& document,
                                                                    const ImageEditorLayerIDs& layers, int level,
                                                                    const ImageEditorFillLayerColors& fillColors);
[[nodiscard]] QImage laidOverLayerBackdrop(const ImageEditorLayerBackdrop& backdrop, const QImage& middle,
                                           QPoint middleAt, std::optional<QRect> within);

} // namespace nilt
