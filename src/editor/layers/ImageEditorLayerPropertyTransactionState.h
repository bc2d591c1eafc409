#pragma once

#include "editor/ImageEditorUndoTransactionState.h"

#include <QUuid>

#include <optional>
#include <set>

namespace nilt {

// The layer properties a panel slider edits live.
enum class ImageEditorLayerGestureProperty {
    opacity,
    fillOpacity,
    sourceBlack,
    sourceWhite,
    underlyingBlack,
    underlyingWhite,
    maskDensity,
    maskFeather,
};

// One slider gesture; a fresh id per gesture.
struct ImageEditorLayerPropertyGesture {
    QUuid id;
    ImageEditorLayerGestureProperty property = ImageEditorLayerGestureProperty::opacity;

    friend bool operator==(const ImageEditorLayerPropertyGesture&, const ImageEditorLayerPropertyGesture&) = default;
};

enum class ImageEditorLayerOpacityEditKind { opacity, fillOpacity };
enum class ImageEditorLayerBlendIfEditKind { sourceBlack, sourceWhite, underlyingBlack, underlyingWhite };
enum class ImageEditorLayerMaskPropertyEditKind { density, feather };

// The open live edits of layer opacity, blend-if and mask properties: one
// transaction per family, each with the layers it was opened on and its
// undo step. A family is open
// exactly while its edit kind is set. One per view model, never replaced.
class ImageEditorLayerPropertyTransactionState {
public:
    std::optional<ImageEditorLayerPropertyGesture> activeGesture;

    std::optional<ImageEditorLayerMaskPropertyEditKind> activeLayerMaskPropertyEdit;
    std::set<QUuid> activeLayerMaskPropertyTargetIDs;
    ImageEditorGestureStep activeLayerMaskPropertyStep;

    std::optional<ImageEditorLayerOpacityEditKind> activeLayerOpacityEdit;
    std::set<QUuid> activeLayerOpacityTargetIDs;
    ImageEditorGestureStep activeLayerOpacityStep;

    std::optional<ImageEditorLayerBlendIfEditKind> activeLayerBlendIfEdit;
    std::set<QUuid> activeLayerBlendIfTargetIDs;
    ImageEditorGestureStep activeLayerBlendIfStep;

    [[nodiscard]] bool hasOpenTransaction() const
    {
        return activeLayerOpacityEdit || activeLayerBlendIfEdit || activeLayerMaskPropertyEdit;
    }
};

} // namespace nilt
