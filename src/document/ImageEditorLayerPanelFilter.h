#pragma once

#include "document/ImageEditorLayerAttributeFilter.h"
#include "document/ImageEditorLayerKindFilter.h"
#include "document/ImageEditorLayerLabelColor.h"
#include "document/ImageEditorLayerStateFilter.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace nilt {

struct ImageEditorDocument;
struct ImageEditorLayer;
class LayerTreeIndex;

// The layers panel's current choices for narrowing the list. They are view
// state and never saved.
struct ImageEditorLayerPanelFilter {
    QString searchText;
    std::optional<ImageEditorLayerLabelColor> labelColor;
    ImageEditorLayerKindFilter kind = ImageEditorLayerKindFilter::all;
    ImageEditorLayerStateFilter state = ImageEditorLayerStateFilter::all;
    ImageEditorLayerAttributeFilter attribute = ImageEditorLayerAttributeFilter::all;

    // Whether a layer is listed: its name contains the trimmed search text
    // (ignoring case; a blank text passes every layer), it carries the chosen
    // label colour (a layer without one never passes a chosen colour), and
    // it passes the kind, state and attribute filters.
    [[nodiscard]] bool matches(const ImageEditorLayer& layer, const ImageEditorDocument& document) const;
    // The same through a tree index of the document, for a walk of the list.
    [[nodiscard]] bool matches(const ImageEditorLayer& layer, const LayerTreeIndex& tree) const;

    // The listed layers, in the order offered.
    [[nodiscard]] std::vector<ImageEditorLayer> filtered(std::span<const ImageEditorLayer> offered,
                                                         const ImageEditorDocument& document) const;

    friend bool operator==(const ImageEditorLayerPanelFilter&, const ImageEditorLayerPanelFilter&) = default;
};

} // namespace nilt
