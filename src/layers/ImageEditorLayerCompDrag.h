#pragma once

#include "layers/ImageEditorLayerCompDefaults.h"
#include "platform/EnumNames.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace nilt {

enum class ImageEditorLayerCompDragOperation { move, copy };

template <>
struct EnumNames<ImageEditorLayerCompDragOperation> {
    static constexpr std::array<std::string_view, 2> names{"move", "copy"};
};

// What a comp row's drag carries, as one line of plain text:
// "nilt-layer-comp:<move|copy>:<UUID>".
struct ImageEditorLayerCompDragPayload {
    QUuid layerCompID;
    ImageEditorLayerCompDragOperation operation = ImageEditorLayerCompDragOperation::move;

    [[nodiscard]] QString text() const;
    // Nothing for any text that is not exactly that form: nothing is
    // trimmed, letter case counts.
    static std::optional<ImageEditorLayerCompDragPayload> fromText(const QString& text);

    friend bool operator==(const ImageEditorLayerCompDragPayload&, const ImageEditorLayerCompDragPayload&) = default;
};

// List indexes of a drop on a comp row's upper or lower zone, in the
// document's full list of comps.
namespace ImageEditorLayerCompDropGeometry {

// The index the moved comp has after the move; nothing when it would not
// move or an index is out of range.
std::optional<int> moveDestinationIndex(int sourceIndex, int targetIndex, ImageEditorLayerCompDropPlacement placement,
                                        int count);
// Where a copy goes; may equal `count` (appended).
std::optional<int> copyInsertionIndex(int targetIndex, ImageEditorLayerCompDropPlacement placement, int count);

} // namespace ImageEditorLayerCompDropGeometry
} // namespace nilt
