#pragma once

#include "document/export/ImageEditorExportScope.h"
#include "document/layers/ImageEditorLayerLockKind.h"
#include "platform/EnumNames.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <array>
#include <optional>
#include <string_view>

namespace nilt {

class ImageEditorViewModel;

// The commands of a layer row's context menu that have no selection-wide
// twin elsewhere. Each acts on the row's context layers (the selection when
// the clicked layer is part of it, else the clicked layer alone): its test
// is read when the menu is built, and the command tests again, selects the
// clicked layer when it is not selected, then runs the selection command.
// A command whose test fails changes nothing and answers false.

// --- locks ---------------------------------------------------------------------
[[nodiscard]] bool canApplyContextLock(const ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                       ImageEditorLayerLockKind kind, bool locked);
bool applyContextLock(ImageEditorViewModel& viewModel, const QUuid& clickedID, ImageEditorLayerLockKind kind,
                      bool locked);

// --- visibility ------------------------------------------------------------------
enum class ImageEditorLayerVisibilityContextAction { show, hide, isolate, showAll };

template <>
struct EnumNames<ImageEditorLayerVisibilityContextAction> {
    // The identifier words of the menu items.
    static constexpr std::array<std::string_view, 4> names{"show", "hide", "isolate", "show-all"};
};

[[nodiscard]] QString titleKey(ImageEditorLayerVisibilityContextAction action);
[[nodiscard]] QString symbolName(ImageEditorLayerVisibilityContextAction action);
// Show all asks only that the context is not empty and some layer of the
// document is hidden; it shows them without changing the selection.
[[nodiscard]] bool canPerformVisibilityContextAction(const ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                                     ImageEditorLayerVisibilityContextAction action);
bool performVisibilityContextAction(ImageEditorViewModel& viewModel, const QUuid& clickedID,
                                    ImageEditorLayerVisibilityContextAction action);

// --- raster layer masks ------------------------------------------------------------
enum class ImageEditorLayerMaskContextAction {
    revealAll,
    hideAll,
    revealSelection,
    hideSelection,
    revealSelectionOnMask,
    hideSelectionOnMask,
    intersectSelectionOnMask,
    loadSelection,
    edit,
    toggleEnabled,
    toggleLinked,
    invert,
    copyToSelected,
    apply,
    deleteMask,
};

template <>
struct EnumNames<ImageEditorLayerMaskContextAction> {
    static constexpr std::array<std::string_view, 15> names{
        "revealAll",
        "hideAll",
        "revealSelection",
        "hideSelection",
        "revealSelectionOnMask",
        "hideSelectionOnMask",
        "intersectSelectionOnMask",
        "loadSelection",
        "edit",
        "toggleEnabled",
        "toggleLinked",
        "invert",
        "copyToSelected",
        "apply",
        "delete",
    };
};

namespace ImageEditorLayerMaskContextActions {
using Action = ImageEditorLayerMaskContextAction;
// The menu's three sections, in order.
inline constexpr std::array<Action, 4> additionActions{Action::revealAll, Action::hideAll, Action::revealSelection,
                                                       Action::hideSelection};
inline constexpr std::array<Action, 4> selectionActions{Action::revealSelectionOnMask, Action::hideSelectionOnMask,
                                                        Action::intersectSelectionOnMask, Action::loadSelection};
inline constexpr std::array<Action, 7> maskActions{Action::edit,      Action::toggleEnabled,  Action::toggleLinked,
                                                   Action::invert,    Action::copyToSelected, Action::apply,
                                                   Action::deleteMask};
} // namespace ImageEditorLayerMaskContextActions

[[nodiscard]] QString titleKey(ImageEditorLayerMaskContextAction action);
[[nodiscard]] QString symbolName(ImageEditorLayerMaskContextAction action);
// Their availability and perform entries live with the mask operations
// (layers/masks/ImageEditorMaskContextActions.h).

// --- export and the Figma source ---------------------------------------------------
// Which export scope the layer selection gives is the export source's
// question (export/ImageEditorExportSource.h).
// Adjustment and filter layers have no pixels of their own to export.
[[nodiscard]] bool canExportLayersFromContext(const ImageEditorViewModel& viewModel, const QUuid& clickedID);
// Selects the clicked layer when it is not selected, then opens the export
// sheet on the selection's scope; false (and no sheet) without a scope.
bool exportLayersFromContext(ImageEditorViewModel& viewModel, const QUuid& clickedID);
// The layer's Figma file link with its node selected; nothing for a layer
// that came from no Figma node.
[[nodiscard]] std::optional<QUrl> figmaSourceURL(const ImageEditorViewModel& viewModel, const QUuid& layerID);

} // namespace nilt
