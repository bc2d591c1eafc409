#pragma once

#include "editor/layers/ImageEditorDisplayedLayerListing.h"

#include <QUuid>

#include <cstdint>
#include <memory>
#include <vector>

namespace nilt {

class ImageEditorView;

// One listing shared by every part of the panel: made again when the
// panel's filter changes, when the layer tree's shape changes under a blank
// filter (a rename, a selection or a pixel edit keeps it), and on any change
// of the document under a search. The same listing comes back, by address,
// while it holds; under a blank filter it is the document's displayed
// listing, brought up to date from what a change rewrote.
[[nodiscard]] std::shared_ptr<const ImageEditorLayerPanelListing> layerPanelListing(const ImageEditorView& editorView);
// The listing's ids, shared with it rather than copied: a panel of many
// rows asks for them on every refresh.
[[nodiscard]] std::shared_ptr<const std::vector<QUuid>> layerPanelRowIDs(const ImageEditorView& editorView);
// Listings the panel took up in the process, under a search each a walk of
// the whole tree.
[[nodiscard]] std::int64_t layerPanelListingsMade();

} // namespace nilt
