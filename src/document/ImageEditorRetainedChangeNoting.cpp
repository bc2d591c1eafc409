#include "document/ImageEditorRetainedDocument.h"

#include "pixels/ImageEditorPixelEquality.h"

#include <QImage>

#include <optional>

namespace nilt {

bool differsNotingWhere(const PlatformImage& edited, const PlatformImage& original)
{
    const std::optional<QRect> changed =
        edited.size == original.size ? differingPixelBounds(edited.bitmap, original.bitmap) : std::nullopt;
    if (changed ? changed->isEmpty() : haveSamePixels(edited, original))
        return false;
    if (changed)
        noteBitmapChangedOnlyIn(edited.bitmap, original.bitmap, *changed);
    return true;
}

bool differsNotingWhere(const PlatformImage& edited, const PlatformImage& original, const QRect& box)
{
    if (box.isEmpty())
        return false;
    const std::optional<QRect> changed = differingPixelBounds(edited.bitmap.copy(box), original.bitmap.copy(box));
    if (!changed)
        return differsNotingWhere(edited, original);
    if (changed->isEmpty())
        return false;
    noteBitmapChangedOnlyIn(edited.bitmap, original.bitmap, changed->translated(box.topLeft()));
    return true;
}

} // namespace nilt
