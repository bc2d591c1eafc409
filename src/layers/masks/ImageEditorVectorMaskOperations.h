#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSelectionMode.h"
#include "platform/EnumNames.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The vector-mask operations on the target layers (the selection, else the
// active layer), each one undo step with its history entry, and the items
// of a layer row's vector-mask submenu. A layer without a vector mask has
// it empty, enabled and not inverted; deleting and applying return a layer
// to exactly that.
namespace ImageEditorVectorMaskOperations {

void addVectorMasksFromSelection(ImageEditorViewModel& viewModel);
void toggleVectorMasksEnabled(ImageEditorViewModel& viewModel);
// The one link flag the raster mask shares.
void toggleVectorMasksLinked(ImageEditorViewModel& viewModel);
// Each target flipped on its own: a mixed selection stays mixed.
void invertVectorMasks(ImageEditorViewModel& viewModel);
void deleteVectorMasks(ImageEditorViewModel& viewModel);
bool loadVectorMaskAsSelection(ImageEditorViewModel& viewModel, const QUuid& layerID, ImageEditorSelectionMode mode);
[[nodiscard]] bool canLoadVectorMaskAsSelection(const ImageEditorViewModel& viewModel, const QUuid& layerID,
                                                ImageEditorSelectionMode mode);
void copyVectorMaskToSelectedLayers(ImageEditorViewModel& viewModel);
// The vector mask baked into the pixels (a disabled one just removed).
void applyVectorMasks(ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<ImageEditorLayer> layerWithVectorMaskApplied(const ImageEditorViewModel& viewModel,
                                                                         qsizetype index);
// Each target's vector mask intersected into its raster mask.
void rasterizeVectorMasks(ImageEditorViewModel& viewModel);
// The clicked layer becomes the active layer; the selection set stays.
void makeActiveLayer(ImageEditorViewModel& viewModel, const QUuid& clickedID);

} // namespace ImageEditorVectorMaskOperations

enum class ImageEditorVectorMaskContextAction {
    createFromSelection,
    toggleEnabled,
    toggleLinked,
    invert,
    editPath,
    loadSelection,
    copyToSelected,
    apply,
    rasterize,
    deleteMask,
};

template <>
struct EnumNames<ImageEditorVectorMaskContextAction> {
    static constexpr std::array<std::string_view, 10> names{
        "createFromSelection", "toggleEnabled",  "toggleLinked", "invert",    "editPath",
        "loadSelection",       "copyToSelected", "apply",        "rasterize", "delete",
    };
};

[[nodiscard]] QString titleKey(ImageEditorVectorMaskContextAction action);
[[nodiscard]] QString symbolName(ImageEditorVectorMaskContextAction action);
[[nodiscard]] bool canPerformVectorMaskContextAction(const ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                                     ImageEditorVectorMaskContextAction action);
bool performVectorMaskContextAction(ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                    ImageEditorVectorMaskContextAction action);

} // namespace nilt
