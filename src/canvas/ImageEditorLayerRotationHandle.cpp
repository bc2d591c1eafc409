/*
 * Turns drag events into one begin, a run of changes and one end, with the owner's flag deciding
 * which applies.
 */
#include "canvas/ImageEditorLayerRotationHandle.h"

#include "canvas/ImageEditorRotationHandleHitRegion.h"

namespace nilt {

QPointF ImageEditorLayerRotationHandle::handleCenter() const
{
    return ImageEditorRotationHandleHitRegion::handleCenter(rect);
}

bool ImageEditorLayerRotationHandle::hits(QPointF point) const
{
    return ImageEditorRotationHandleHitRegion::contains(point, handleCenter());
}

void ImageEditorLayerRotationHandle::dragChanged(QPointF start, QPointF location)
{
    if (!isRotating()) {
        // The press point is tested, not the current location, so a drag already off the knob can
        // still begin.
        if (!canBegin() || !hits(start))
            return;
        setRotating(true);
        onBegan(start);
    }
    onChanged(location);
}

void ImageEditorLayerRotationHandle::dragEnded()
{
    if (!isRotating())
        return;
    setRotating(false);
    onEnded();
}

} // namespace nilt
