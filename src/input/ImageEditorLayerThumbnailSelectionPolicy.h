#pragma once

#include "document/ImageEditorSelectionMode.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "input/ImageEditorLayerThumbnailSelectionSource.h"

#include <Qt>

#include <optional>

namespace nilt {

// How a click on a layer row's thumbnail is read from the modifier keys
// held. Only Shift, Command (Ctrl), Option (Alt) and Control (Meta) count,
// and each rule asks for an exact set of them, so no two rules match one
// click. With the components tab of the left sidebar shown no rule matches.
namespace ImageEditorLayerThumbnailSelectionPolicy {

// Command loads the thumbnail's pixels as a selection; Shift adds, Option
// subtracts, both intersect.
[[nodiscard]] std::optional<ImageEditorSelectionMode> selectionMode(NiltLeftSidebarTab tab,
                                                                    Qt::KeyboardModifiers modifiers);
// Shift on a mask thumbnail turns that mask on or off.
[[nodiscard]] bool shouldToggleMaskEnabled(NiltLeftSidebarTab tab, ImageEditorLayerThumbnailSelectionSource source,
                                           Qt::KeyboardModifiers modifiers);
// Option on the raster-mask thumbnail shows the mask alone.
[[nodiscard]] bool shouldPreviewMaskSolo(NiltLeftSidebarTab tab, ImageEditorLayerThumbnailSelectionSource source,
                                         Qt::KeyboardModifiers modifiers);
// Shift and Option on the raster-mask thumbnail show the mask as an overlay.
[[nodiscard]] bool shouldPreviewMaskRubylith(NiltLeftSidebarTab tab, ImageEditorLayerThumbnailSelectionSource source,
                                             Qt::KeyboardModifiers modifiers);

} // namespace ImageEditorLayerThumbnailSelectionPolicy

} // namespace nilt
