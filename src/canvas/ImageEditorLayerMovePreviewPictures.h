#pragma once

#include "canvas/ImageEditorCanvasDisplayImageCache.h"
#include "canvas/ImageEditorLayerMovePreviewParts.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/PlatformImage.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace nilt {

// Seen at full size: pictures of the canvas's size laid where the view shows
// alone, in the screen's format (converting the whole canvas would cost what
// laying it does). Two of them, laid in turn: the canvas holds the one it
// drew last while the other is laid again where it differs from what is
// asked, where the moving part was and is, so a move neither maps a fresh
// 64 MiB picture nor lays what did not change. A picture holds the parts'
// pixels within what it was last laid for alone.
class MovePreviewPictures {
public:
    // Nothing when a picture cannot be had.
    std::optional<PlatformImage> laid(const MovePreviewParts& parts, QPointF offset, const QRect& shown);
    void appendChanges(std::vector<ImageEditorCanvasDisplayImageCache::SourceChange>& to) const;

private:
    struct Picture {
        QImage image;
        QPoint at;
        QRect laid;
    };

    // Held by no one else: laid again in place, without a copy.
    static bool isFree(const QImage& image) { return !image.isNull() && image.isDetached(); }

    // Where the moving part lies at `from` and at `to` within `shown`: one
    // rect round both when they meet, both apart otherwise.
    static std::vector<QRect> movingPlaces(const MovePreviewParts& parts, QPoint from, QPoint to, const QRect& shown);

    std::array<Picture, 2> pictures_;
    std::optional<std::size_t> last_;
    // From each picture given to the next: where it changed.
    std::vector<ImageEditorViewModel::CompositeChange> changes_;
};

} // namespace nilt
