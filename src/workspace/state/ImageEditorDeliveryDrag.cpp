/*
 * Two drags are equal only when the reference, the original frame and the preview frame all match.
 */
#include "workspace/state/ImageEditorDeliveryDrag.h"

#include "platform/RectMath.h"

namespace nilt {

bool operator==(const ImageEditorDeliveryDrag& a, const ImageEditorDeliveryDrag& b)
{
    return a.reference == b.reference && RectMath::equal(a.originalFrame, b.originalFrame)
           && RectMath::equal(a.previewFrame, b.previewFrame);
}

} // namespace nilt
