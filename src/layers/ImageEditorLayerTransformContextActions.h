#pragma once

#include "platform/EnumNames.h"

#include <QString>
#include <QUuid>

#include <array>
#include <string_view>

namespace nilt {

class ImageEditorViewModel;

// The transform commands a layer's context menu offers, in four sections:
// rotate and flip, canvas, selection, clean-up.
enum class ImageEditorLayerTransformContextAction {
    rotateLeft90,
    rotateRight90,
    rotate180,
    flipHorizontal,
    flipVertical,
    fitCanvas,
    fillCanvas,
    fitSelection,
    fillSelection,
    trimTransparentPixels,
};

template <>
struct EnumNames<ImageEditorLayerTransformContextAction> {
    static constexpr std::array<std::string_view, 10> names{
        "rotateLeft90", "rotateRight90", "rotate180",    "flipHorizontal", "flipVertical",
        "fitCanvas",    "fillCanvas",    "fitSelection", "fillSelection",  "trimTransparentPixels",
    };
};

namespace ImageEditorLayerTransformContextActions {

using Action = ImageEditorLayerTransformContextAction;

inline constexpr std::array<Action, 5> rotateAndFlipActions{
    Action::rotateLeft90, Action::rotateRight90, Action::rotate180, Action::flipHorizontal, Action::flipVertical};
inline constexpr std::array<Action, 2> canvasActions{Action::fitCanvas, Action::fillCanvas};
inline constexpr std::array<Action, 2> selectionActions{Action::fitSelection, Action::fillSelection};
inline constexpr std::array<Action, 1> cleanupActions{Action::trimTransparentPixels};

// The localisation key of the item's title.
[[nodiscard]] QString titleKey(Action action);
// The symbol the item shows.
[[nodiscard]] QString systemImageName(Action action);

} // namespace ImageEditorLayerTransformContextActions

// Whether the item is enabled for a right-click on `clickedID`: it acts on
// the whole selection when the clicked layer is part of it, else on that
// layer alone. Never while a layer mask is being edited; every action but
// trim needs movable, pixel-unlocked targets with bounds, and fit and fill
// only while they would change those bounds.
[[nodiscard]] bool canPerformLayerTransformContextAction(const ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                                         ImageEditorLayerTransformContextAction action);
// Selects the clicked layer when it is outside the selection, then runs the
// command; answers whether the document changed. An unavailable action does
// nothing and says nothing.
bool performLayerTransformContextAction(ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                        ImageEditorLayerTransformContextAction action);

} // namespace nilt
