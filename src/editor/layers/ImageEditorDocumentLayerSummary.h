#pragma once

#include <cstddef>
#include <cstdint>

namespace nilt {

class ImageEditorViewModel;

// What the menus ask of every layer at once ("is any layer hidden", "does
// any carry effects"), worked out in one walk of the stack and kept until
// the document changes: at thousands of layers each of those questions was
// a walk of its own, asked several times whenever a menu opened.
struct ImageEditorDocumentLayerSummary {
    std::size_t layerCount = 0;
    // Shown, or hidden, by the layer's own flag and its enclosing groups'.
    bool anyVisibleInHierarchy = false;
    bool anyHiddenInHierarchy = false;
    // The full lock of the layer or of an enclosing group.
    bool anyLockedInHierarchy = false;
    bool anyUnlockedInHierarchy = false;
    // By the layer's own flag alone.
    bool anyHidden = false;
    std::size_t ownFlagVisibleCount = 0;
    // Non-group layers shown in their hierarchy.
    std::size_t visibleContentCount = 0;
    // What the layers panel's attribute filter matches.
    bool anyMasked = false;
    bool anyStyled = false;
    bool anyClipping = false;
    bool anyLinked = false;
    bool anySmartFiltered = false;
    // Styled layers whose effects are switched on, or off.
    bool anyStyledWithEffectsOn = false;
    bool anyStyledWithEffectsOff = false;
};

// The summary of the view model's document as it is now: made by the first
// question after a write, shared by the questions until the next, and kept
// through writes that leave every layer's flags, attributes and place in the
// tree as they were (a stroke, a move, a rename).
[[nodiscard]] const ImageEditorDocumentLayerSummary& documentLayerSummary(const ImageEditorViewModel& viewModel);
// Walks the summaries above have made, in the process.
[[nodiscard]] std::int64_t documentLayerSummaryWalks();

} // namespace nilt
