#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "editor/ImageEditorLiveGestures.h"
#include "editor/layers/ImageEditorLayerPropertyTransactionState.h"
#include "platform/EnumNames.h"

#include <array>
#include <optional>
#include <string_view>

namespace nilt {

class ImageEditorViewModel;

template <>
struct EnumNames<ImageEditorLayerGestureProperty> {
    static constexpr std::array<std::string_view, 8> names{
        "opacity",         "fillOpacity",     "sourceBlack", "sourceWhite",
        "underlyingBlack", "underlyingWhite", "maskDensity", "maskFeather",
    };
};

// The live edits of layer opacity, blend-if and mask properties. Every step
// writes the document so the canvas follows at once, yet a whole gesture is
// one undo step and one history entry, and a gesture that ends where it
// began leaves no trace at all.

// True while an opacity, blend-if or mask-property transaction is open.
[[nodiscard]] bool isLayerPropertyTransactionActive(const ImageEditorViewModel& viewModel);
// Ends the open transactions (opacity, blend-if, mask property, in that
// order): one that changed its layers keeps its step and gets its history
// entry; one that did not drops its step and gives back the redo history it
// parked.
void finishLayerPropertyTransactions(ImageEditorViewModel& viewModel);
// Closes every transaction and empties its parked redo history without
// touching the document or the stacks.
void resetLayerPropertyTransactions(ImageEditorViewModel& viewModel);
// Undo or redo during a slider edit: puts the document of the edit's step
// back and ends the edit, which then finds no change. False when no edit is
// open.
bool rollBackLayerPropertyTransaction(ImageEditorViewModel& viewModel);
// Each slider's step as it registers itself when the slider begins.
inline constexpr ImageEditorLiveGesture layerPropertyGesture{
    .finish = finishLayerPropertyTransactions,
    .discard = resetLayerPropertyTransactions,
    .cancel = rollBackLayerPropertyTransaction,
    .isOpen = isLayerPropertyTransactionActive,
};

// --- transactions, as automation drives them: a begin, one live setter and
// the matching end per request. A begin of the kind already open goes on
// with it; a begin of another kind of the same family commits that first.
// Nothing opens when no selected layer is eligible.
void beginLayerOpacityEdit(ImageEditorViewModel& viewModel, ImageEditorLayerOpacityEditKind kind);
void beginLayerBlendIfEdit(ImageEditorViewModel& viewModel, ImageEditorLayerBlendIfEditKind kind);
void beginLayerMaskPropertyEdit(ImageEditorViewModel& viewModel, ImageEditorLayerMaskPropertyEditKind kind);
// Without an open transaction of their kind the setters edit the eligible
// selection directly and nothing records the old values.
void setLayerOpacityLive(ImageEditorViewModel& viewModel, double value);
void setLayerFillOpacityLive(ImageEditorViewModel& viewModel, double value);
// Each black stays at or below its white and each white at or above its
// black, per layer.
void setLayerBlendIfLive(ImageEditorViewModel& viewModel, ImageEditorLayerBlendIfEditKind kind, double value);
void setLayerMaskDensityLive(ImageEditorViewModel& viewModel, double value);
void setLayerMaskFeatherLive(ImageEditorViewModel& viewModel, double value);
// Commit only when the open kind is the given one.
void endLayerOpacityEdit(ImageEditorViewModel& viewModel, ImageEditorLayerOpacityEditKind kind);
void endLayerBlendIfEdit(ImageEditorViewModel& viewModel, ImageEditorLayerBlendIfEditKind kind);
void endLayerMaskPropertyEdit(ImageEditorViewModel& viewModel, ImageEditorLayerMaskPropertyEditKind kind);

// --- gestures, as the property sliders drive them. A gesture whose
// transaction something else closed (another command, undo, automation) is
// dead: its updates and its end are ignored.
[[nodiscard]] std::optional<ImageEditorLayerPropertyGesture>
beginLayerPropertyGesture(ImageEditorViewModel& viewModel, ImageEditorLayerGestureProperty property);
// False for a dead gesture or a value that is not finite.
bool updateLayerPropertyGesture(ImageEditorViewModel& viewModel, const ImageEditorLayerPropertyGesture& gesture,
                                double value);
// Commits; false when the gesture is not the active one.
bool endLayerPropertyGesture(ImageEditorViewModel& viewModel, const ImageEditorLayerPropertyGesture& gesture);

// The stored value of the property on the active layer, as a slider shows it.
[[nodiscard]] double selectedLayerPropertyValue(const ImageEditorViewModel& viewModel,
                                                ImageEditorLayerGestureProperty property);

// One undo step for every selected layer the mode may be set on and that
// does not have it yet; nothing at all when there is none.
void setLayerBlendMode(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode);

} // namespace nilt
