#pragma once

#include "document/ImageEditorLayer.h"
#include "editor/layers/ImageEditorGroupMaskMapping.h"

#include <QUuid>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// A move or scale drag of a group whose masks are linked to it, released
// where the canvas drew it apart, keeps its step open while its masks (each
// a bitmap the size of the canvas) are mapped on a worker, its last picture
// standing; the drag ends as they land, with them.

using ImageEditorMappedGroups = std::optional<std::map<QUuid, ImageEditorLayer>>;

// Runs `map` on a worker and hands what it made to `land` on the window's
// thread, at once for whoever needs the document first (see
// finishGroupMasksBeingMapped). `land` ends the drag: it finds nothing to
// do when the drag was ended otherwise meanwhile. With `compositeWaits`,
// the document meanwhile holds the groups' new frames with their masks
// where they were, which its composite may not show; without, it holds the
// drag's layers as the drag found them, until `land` writes them.
void landMappedGroupsLater(ImageEditorViewModel& viewModel, bool compositeWaits,
                           std::function<ImageEditorMappedGroups()> map,
                           std::function<void(ImageEditorViewModel&, ImageEditorMappedGroups)> land);
// Whether such masks are still being mapped.
[[nodiscard]] bool areGroupMasksBeingMapped(const ImageEditorViewModel& viewModel);
// Lands them at once, waiting for the worker (or mapping them here when it
// has not begun).
void finishGroupMasksBeingMapped(ImageEditorViewModel& viewModel);
// The same, only when the document's composite waits for them.
void finishGroupMasksTheCompositeWaitsFor(ImageEditorViewModel& viewModel);
// Drops them unlanded, `land` never called: for a drag that maps its masks
// again from its start, further on, before these land.
void abandonGroupMasksBeingMapped(ImageEditorViewModel& viewModel);

// Whether the running scale drag leaves its groups' linked masks as they
// were at each step, for its release to map: set as it begins.
void setGroupMasksMappedAtRelease(ImageEditorViewModel& viewModel, bool atRelease);
[[nodiscard]] bool areGroupMasksMappedAtRelease(const ImageEditorViewModel& viewModel);
// The mappings a step left, each replacing its group's from an earlier
// step (a step skips a group whose frame it leaves as it was, mask and
// all); taken by the release, or by the finish (which maps them at once)
// when the drag ends otherwise.
void leaveGroupMasksToRelease(ImageEditorViewModel& viewModel, std::vector<ImageEditorGroupMaskMapping> mappings);
[[nodiscard]] std::vector<ImageEditorGroupMaskMapping> takeGroupMasksLeftToRelease(ImageEditorViewModel& viewModel);

} // namespace nilt
