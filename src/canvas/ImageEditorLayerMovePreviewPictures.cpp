/*
 * Keeps two canvas-sized pictures of a layer move and repaints one in place for each new offset,
 * using the other when it is free. Each repaint also records which rects differ between the
 * picture given before and the new one, keyed by image cache keys, so a consumer can chain them
 * through appendChanges.
 */
#include "canvas/ImageEditorLayerMovePreviewPictures.h"

namespace nilt {

std::optional<PlatformImage> MovePreviewPictures::laid(const MovePreviewParts& parts, QPointF offset,
                                                       const QRect& shown)
{
    const QPoint at = movePreviewMovingAt(parts, offset);
    if (last_ && pictures_[*last_].at == at && pictures_[*last_].laid.contains(shown))
        return PlatformImage(pictures_[*last_].image);
    // The one the canvas does not hold, or, when it was let go, the last.
    std::size_t target = last_ ? 1 - *last_ : 0;
    if (last_ && !isFree(pictures_[target].image) && isFree(pictures_[*last_].image))
        target = *last_;
    Picture& picture = pictures_[target];
    const bool forScreen = parts.below.format() == QImage::Format_RGBA8888_Premultiplied;
    if (!isFree(picture.image) || picture.image.size() != parts.below.size()) {
        picture.image = clearMovePreviewImage(parts.below.size(),
                                              forScreen ? QImage::Format_ARGB32_Premultiplied : parts.below.format());
        picture.laid = QRect();
        if (picture.image.isNull())
            return std::nullopt;
    }
    // Where the picture given last differs from the one asked for, when
    // it holds all that is shown.
    std::optional<ImageEditorViewModel::CompositeChange> change;
    // Taken before painting, since the target may be the last picture itself and painting changes
    // its cache key.
    if (last_ && pictures_[*last_].laid.contains(shown))
        change = {pictures_[*last_].image.cacheKey(), 0, movingPlaces(parts, pictures_[*last_].at, at, shown)};
    // Compared with the target's own position, often two steps old: with pictures at x 0 and 10
    // and 20 asked, the first is relaid for 0 to 20 while the change records 10 to 20.
    const std::vector<QRect> relaid =
        picture.laid.contains(shown) ? movingPlaces(parts, picture.at, at, shown) : std::vector{shown};
    for (const QRect& rect : relaid)
        layMovePreviewParts(picture.image, parts, at, rect, forScreen);
    picture.at = at;
    // Shrinks too: pixels outside `shown` were not updated for the new position.
    picture.laid = shown;
    last_ = target;
    if (change) {
        change->toKey = picture.image.cacheKey();
        if (changes_.size() >= 8)
            changes_.erase(changes_.begin());
        changes_.push_back(std::move(*change));
    }
    return PlatformImage(picture.image);
}

void MovePreviewPictures::appendChanges(std::vector<ImageEditorCanvasDisplayImageCache::SourceChange>& to) const
{
    for (const ImageEditorViewModel::CompositeChange& change : changes_)
        to.push_back({change.fromKey, change.toKey, change.rects});
}

std::vector<QRect> MovePreviewPictures::movingPlaces(const MovePreviewParts& parts, QPoint from, QPoint to,
                                                     const QRect& shown)
{
    const QRect was = QRect(from, parts.moving.size()).intersected(shown);
    const QRect is = QRect(to, parts.moving.size()).intersected(shown);
    if (from == to || (was.isEmpty() && is.isEmpty()))
        return {};
    // Touching rects merge: 100 wide, a move from x 0 to 100 gives one rect, to 101 gives two.
    if (was.isEmpty() || is.isEmpty() || was.adjusted(-1, -1, 1, 1).intersects(is))
        return {was | is};
    return {was, is};
}

} // namespace nilt
