#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "render/ImageEditorDocumentCompositor.h"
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

// The members of the group composited as a unit that the moved layers lie
// in, below them and above them: composited on the group's canvas apart.
struct MovePreviewGroup {
    QUuid id;
    ImageEditorLayerIDs below;
    ImageEditorLayerIDs above;
};

// The layers a drag's picture is laid from: below the moved ones, the moved
// ones, above them (below and above the group they lie in, when they are
// composited on its canvas); `movingBounds` is what the moved ones cover, in
// canvas pixels.
struct MovePreviewSplit {
    ImageEditorLayerIDs below;
    ImageEditorLayerIDs moving;
    ImageEditorLayerIDs above;
    std::optional<MovePreviewGroup> group;
    // The groups composited as a unit around that one, nearest first: each
    // one's members below and above the one it holds.
    std::vector<MovePreviewGroup> outerGroups;
    // The layer whose groups' masks lie over the moved ones' picture (see
    // ImageEditorApartPlace::underMasks).
    std::optional<QUuid> underMasksOf;
    QRect movingBounds;
    std::vector<std::pair<QUuid, QRectF>> movingFrames;
    // Canvas pixels times the layers composited: small enough, the parts
    // are made at once rather than on a worker.
    qint64 pixelWork = 0;
};

// Nothing when the moved layers do not lay apart from their backdrop, drawn
// as `drawn` says: the picture then needs the whole document composited.
[[nodiscard]] std::optional<MovePreviewSplit>
movePreviewSplit(const ImageEditorDocument& document, const std::set<QUuid>& moved,
                 ImageEditorDrawnApart drawn = ImageEditorDrawnApart::move);

// The group's parts at a reduction level: its members below and above the
// moving ones (null when none is) and the masks over it (null when there is
// none), of the size of the canvas's part, with what the group's content is
// put over what lies beneath it with.
struct MovePreviewGroupParts {
    QImage below;
    QImage above;
    QImage mask;
    ImageEditorBlendMode mode = ImageEditorBlendMode::normal;
    double opacity = 1;
};

// The parts at one reduction level: `below` of the canvas's size halved
// `level` times, `moving` placed at `movingAt` on it, `above` (when any layer
// is) of the same size as `below`; with `group`, the moving part is laid
// between the group's parts and their result, masked, over `below` (or
// between the parts of each of `outerGroups` in turn, nearest first); with
// `movingMask` (of the size of `below`), the moving part is laid under it.
struct MovePreviewParts {
    int level = 0;
    QImage below;
    QImage moving;
    QPoint movingAt;
    QImage above;
    std::optional<MovePreviewGroupParts> group;
    std::vector<MovePreviewGroupParts> outerGroups;
    QImage movingMask;
};

// On a worker: three composites of parts of the document and their halvings.
[[nodiscard]] std::optional<MovePreviewParts> makeMovePreviewParts(const ImageEditorDocument& document,
                                                                   const MovePreviewSplit& split, int level,
                                                                   const ImageEditorFillLayerColors& fillColors);

// The layers `ids` alone over the canvas pixels `bounds`, widened to the
// level's grid, composited as the document's composite draws them (on their
// group's canvas, with their own opacity alone, when `onTheirGroupsCanvas`;
// else without the masks of the groups around them, which a moving picture
// is laid under) and halved `level` times; `at` is where the picture lies in
// the level's pixels.
struct MovePreviewLayersPicture {
    QImage image;
    QPoint at;
};
[[nodiscard]] MovePreviewLayersPicture movePreviewLayersPicture(const ImageEditorDocument& document,
                                                                const ImageEditorLayerIDs& ids, const QRect& bounds,
                                                                bool onTheirGroupsCanvas, int level);

// The layer's opacity with that of the groups passed through around it, out
// to the first composited as a unit: what its picture is put with on that
// group's canvas, or on the document's.
[[nodiscard]] double passedThroughOpacity(const ImageEditorDocument& document, const ImageEditorLayer& layer);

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

// For another gesture's picture laid as a move drag's (a scale, or with
// `turns` a turn, which draws its layers' pictures again): the parts of a move of `layers`
// without the moving one, nothing where that gesture would composite the
// whole document; `middle`, placed at `middleAt` on the level's pixels,
// laid between them, where `within` says alone and in the screen's format
// as a full-size move picture is.
using ImageEditorLayerBackdrop = MovePreviewParts;
[[nodiscard]] std::optional<ImageEditorLayerBackdrop> layerBackdrop(const ImageEditorDocument& document,
                                                                    const ImageEditorLayerIDs& layers, int level,
                                                                    const ImageEditorFillLayerColors& fillColors,
                                                                    bool turns = false);
[[nodiscard]] QImage laidOverLayerBackdrop(const ImageEditorLayerBackdrop& backdrop, const QImage& middle,
                                           QPoint middleAt, std::optional<QRect> within);

} // namespace nilt
