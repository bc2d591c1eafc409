#pragma once

#include "document/layers/ImageEditorLayerLockKind.h"

#include <QUuid>

#include <set>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorLayer;

// Which layers can carry the partial locks: fills, adjustment and filter
// layers have no pixels or position of their own; only pixel and smart-object
// layers have transparent pixels to keep.
[[nodiscard]] bool supportsPixelAndPositionLock(const ImageEditorLayer& layer);
[[nodiscard]] bool supportsTransparentPixelsLock(const ImageEditorLayer& layer);
[[nodiscard]] bool supportsLock(const ImageEditorLayer& layer, ImageEditorLayerLockKind kind);

// Whether setting (`locked`) or clearing the kind on the selected layers
// would change one of them. The full unlock clears all four flags, so it is
// available while any flag is set.
[[nodiscard]] bool canSetLockOfSelectedLayers(const ImageEditorViewModel& viewModel, ImageEditorLayerLockKind kind,
                                              bool locked);
// Sets or clears the kind on the selected layers that would change, as one
// undo step; nothing (silently) when none would.
void setLockOfSelectedLayers(ImageEditorViewModel& viewModel, ImageEditorLayerLockKind kind, bool locked);
// Whether the lock or unlock of `kind` would change at least one of `ids`.
[[nodiscard]] bool canSetLockOfLayers(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids,
                                      ImageEditorLayerLockKind kind, bool locked);

// The Layer menu's and automation's names for each kind and direction.
[[nodiscard]] inline bool canLockSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return canSetLockOfSelectedLayers(viewModel, ImageEditorLayerLockKind::full, true);
}
inline void lockSelectedLayers(ImageEditorViewModel& viewModel)
{
    setLockOfSelectedLayers(viewModel, ImageEditorLayerLockKind::full, true);
}
[[nodiscard]] inline bool canUnlockSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return canSetLockOfSelectedLayers(viewModel, ImageEditorLayerLockKind::full, false);
}
inline void unlockSelectedLayers(ImageEditorViewModel& viewModel)
{
    setLockOfSelectedLayers(viewModel, ImageEditorLayerLockKind::full, false);
}
[[nodiscard]] inline bool canLockPixelsOfSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return canSetLockOfSelectedLayers(viewModel, ImageEditorLayerLockKind::pixels, true);
}
inline void lockPixelsOfSelectedLayers(ImageEditorViewModel& viewModel)
{
    setLockOfSelectedLayers(viewModel, ImageEditorLayerLockKind::pixels, true);
}
[[nodiscard]] inline bool canUnlockPixelsOfSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return canSetLockOfSelectedLayers(viewModel, ImageEditorLayerLockKind::pixels, false);
}
inline void unlockPixelsOfSelectedLayers(ImageEditorViewModel& viewModel)
{
    setLockOfSelectedLayers(viewModel, ImageEditorLayerLockKind::pixels, false);
}
[[nodiscard]] inline bool canLockPositionOfSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return canSetLockOfSelectedLayers(viewModel, ImageEditorLayerLockKind::position, true);
}
inline void lockPositionOfSelectedLayers(ImageEditorViewModel& viewModel)
{
    setLockOfSelectedLayers(viewModel, ImageEditorLayerLockKind::position, true);
}
[[nodiscard]] inline bool canUnlockPositionOfSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return canSetLockOfSelectedLayers(viewModel, ImageEditorLayerLockKind::position, false);
}
inline void unlockPositionOfSelectedLayers(ImageEditorViewModel& viewModel)
{
    setLockOfSelectedLayers(viewModel, ImageEditorLayerLockKind::position, false);
}
[[nodiscard]] inline bool canLockTransparentPixelsOfSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return canSetLockOfSelectedLayers(viewModel, ImageEditorLayerLockKind::transparentPixels, true);
}
inline void lockTransparentPixelsOfSelectedLayers(ImageEditorViewModel& viewModel)
{
    setLockOfSelectedLayers(viewModel, ImageEditorLayerLockKind::transparentPixels, true);
}
[[nodiscard]] inline bool canUnlockTransparentPixelsOfSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return canSetLockOfSelectedLayers(viewModel, ImageEditorLayerLockKind::transparentPixels, false);
}
inline void unlockTransparentPixelsOfSelectedLayers(ImageEditorViewModel& viewModel)
{
    setLockOfSelectedLayers(viewModel, ImageEditorLayerLockKind::transparentPixels, false);
}

// A row's lock button: flips the kind on the clicked layer, or on the whole
// selection when asked to and the clicked layer is part of a multi-layer
// selection (see rowToggleTargetIndices). The new value is the opposite of
// the clicked layer's flag. A partial lock the clicked layer cannot carry is
// refused with "operationFailed"; nothing to change is silent.
void toggleLayerLockKind(ImageEditorViewModel& viewModel, const QUuid& layerID, ImageEditorLayerLockKind kind,
                         bool appliesToSelection);
inline void toggleLayerLock(ImageEditorViewModel& viewModel, const QUuid& layerID, bool appliesToSelection)
{
    toggleLayerLockKind(viewModel, layerID, ImageEditorLayerLockKind::full, appliesToSelection);
}
inline void toggleLayerPixelsLock(ImageEditorViewModel& viewModel, const QUuid& layerID, bool appliesToSelection)
{
    toggleLayerLockKind(viewModel, layerID, ImageEditorLayerLockKind::pixels, appliesToSelection);
}
inline void toggleLayerPositionLock(ImageEditorViewModel& viewModel, const QUuid& layerID, bool appliesToSelection)
{
    toggleLayerLockKind(viewModel, layerID, ImageEditorLayerLockKind::position, appliesToSelection);
}
inline void toggleLayerTransparentPixelsLock(ImageEditorViewModel& viewModel, const QUuid& layerID,
                                             bool appliesToSelection)
{
    toggleLayerLockKind(viewModel, layerID, ImageEditorLayerLockKind::transparentPixels, appliesToSelection);
}

// The lock items of a layer row's context menu: they act on the context
// layers and look only at the targets' own flags, not at enclosing groups.
[[nodiscard]] bool canApplyContextLayerLock(const ImageEditorViewModel& viewModel, const QUuid& layerID,
                                            ImageEditorLayerLockKind kind, bool locked);
bool applyContextLayerLock(ImageEditorViewModel& viewModel, const QUuid& layerID, ImageEditorLayerLockKind kind,
                           bool locked);

} // namespace nilt
