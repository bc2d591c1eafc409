#pragma once

#include <QRectF>
#include <QUuid>

namespace nilt {

// The slice or hotspot being dragged on the canvas. A slice never equals a
// hotspot, even with the same identifier.
struct ImageEditorDeliveryObjectReference {
    enum class Kind { slice, hotspot };

    Kind kind = Kind::slice;
    QUuid id;

    static ImageEditorDeliveryObjectReference slice(const QUuid& id) { return {Kind::slice, id}; }
    static ImageEditorDeliveryObjectReference hotspot(const QUuid& id) { return {Kind::hotspot, id}; }

    friend bool operator==(const ImageEditorDeliveryObjectReference&,
                           const ImageEditorDeliveryObjectReference&) = default;
};

// A slice or hotspot drag in progress; frames in image pixels.
struct ImageEditorDeliveryDrag {
    ImageEditorDeliveryObjectReference reference;
    QRectF originalFrame; // when the drag began
    QRectF previewFrame; // shown while dragging

    // Frames compared geometrically and exactly (QRectF's == is fuzzy).
    friend bool operator==(const ImageEditorDeliveryDrag& a, const ImageEditorDeliveryDrag& b);
};

} // namespace nilt
