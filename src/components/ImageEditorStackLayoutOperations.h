#pragma once

#include "document/components/ImageEditorStackChildLayout.h"
#include "document/components/ImageEditorStackLayout.h"

#include <QUuid>

#include <optional>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDocument;
struct ImageEditorLayer;

// --- the selected stack group's settings --------------------------------
// Each changes one field of the selected group's stack layout (normalised,
// so a value the layout cannot hold is clamped or reset) and lays the stack
// out again: one undo step, the history entry and the status. Nothing
// without a selected stack group or when the normalised layout is the
// stored one; the locked status when the relayout would move a
// position-locked layer.
void setStackLayoutAxis(ImageEditorViewModel& viewModel, ImageEditorStackAxis axis);
void setStackLayoutSpacing(ImageEditorViewModel& viewModel, double spacing);
void setStackLayoutPaddingTop(ImageEditorViewModel& viewModel, double padding);
void setStackLayoutPaddingRight(ImageEditorViewModel& viewModel, double padding);
void setStackLayoutPaddingBottom(ImageEditorViewModel& viewModel, double padding);
void setStackLayoutPaddingLeft(ImageEditorViewModel& viewModel, double padding);
void setStackLayoutPrimaryAlignment(ImageEditorViewModel& viewModel, ImageEditorStackPrimaryAlignment alignment);
void setStackLayoutCrossAlignment(ImageEditorViewModel& viewModel, ImageEditorStackCrossAlignment alignment);
void setStackLayoutPrimarySizingMode(ImageEditorViewModel& viewModel, ImageEditorStackSizingMode mode);
void setStackLayoutCrossSizingMode(ImageEditorViewModel& viewModel, ImageEditorStackSizingMode mode);
void setStackLayoutWrapMode(ImageEditorViewModel& viewModel, ImageEditorStackWrapMode mode);
void setStackLayoutCounterSpacing(ImageEditorViewModel& viewModel, double spacing);
void setStackLayoutCrossTrackAlignment(ImageEditorViewModel& viewModel, ImageEditorStackCrossTrackAlignment alignment);

// Lays the selected stack group out again with its stored layout; an undo
// step and a history entry every time, even when nothing moves.
void reflowStackLayout(ImageEditorViewModel& viewModel);

// --- the selected layer as a stack child ----------------------------------
// Fill grows the child (keeping a grow above 1), fixed stops it growing; a
// child left with no grow and no stretch loses its child layout. Anything
// but a stack child of a stack that may be relaid out gets the locked
// status.
void setStackChildPrimarySizing(ImageEditorViewModel& viewModel, ImageEditorStackChildSizingMode mode);
void setStackChildCrossSizing(ImageEditorViewModel& viewModel, ImageEditorStackChildSizingMode mode);

// --- the relayout ----------------------------------------------------------
// Lays the group out with `layout` and writes the frames: the group and its
// background children take the container frame; each stack child moves,
// with its whole subtree and masks, to its item frame, and a child that is
// itself a stack group (that may be relaid out) is laid out inside its new
// frame before the next sibling. It never goes up to the parent stack. No
// undo step, history or status: the callers own those.
void relayoutStackLayouts(ImageEditorDocument& document, const QUuid& groupID, const ImageEditorStackLayout& layout);

// The distance from a text layer's frame top to its first baseline, scaled
// from image pixels to the frame; nothing for other layers.
[[nodiscard]] std::optional<double> stackBaseline(const ImageEditorLayer& layer);

} // namespace nilt
