#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorLayerAttributeFilter.h"
#include "document/ImageEditorLayerKindFilter.h"
#include "document/ImageEditorLayerLabelColor.h"
#include "document/ImageEditorLayerPanelFilter.h"
#include "document/ImageEditorLayerStateFilter.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The layers panel's rows, top of the stack first: every layer whose
// enclosing groups are all expanded. A collapsed group keeps its own row.
// Rebuilt on every call; the panel asks on each redraw.
[[nodiscard]] std::vector<ImageEditorLayer> displayedLayers(const ImageEditorViewModel& viewModel);
// Their ids, kept from one document state to the next while every layer's
// place in the tree and disclosure stay.
[[nodiscard]] std::vector<QUuid> displayedLayerIDs(const ImageEditorViewModel& viewModel);
// The same list, not copied: one list while it holds, so a question that
// keeps what it found for a list knows it again without reading its ids.
// It is the ids of displayedLayerListing.
[[nodiscard]] std::shared_ptr<const std::vector<QUuid>> sharedDisplayedLayerIDs(const ImageEditorViewModel& viewModel);

// The rows that pass the panel's search text and filters, in row order. The
// list is flat: a matching group does not bring its members, nor a matching
// member its group, and members of collapsed groups never show.
[[nodiscard]] std::vector<ImageEditorLayer> filteredLayers(const ImageEditorViewModel& viewModel,
                                                           const ImageEditorLayerPanelFilter& filter);
[[nodiscard]] std::vector<ImageEditorLayer>
filteredLayers(const ImageEditorViewModel& viewModel, const QString& searchText,
               ImageEditorLayerKindFilter kind = ImageEditorLayerKindFilter::all,
               std::optional<ImageEditorLayerLabelColor> labelColor = std::nullopt,
               ImageEditorLayerStateFilter state = ImageEditorLayerStateFilter::all,
               ImageEditorLayerAttributeFilter attribute = ImageEditorLayerAttributeFilter::all);
// The ids of the filtered rows, as the panel lists them.
[[nodiscard]] std::vector<QUuid> filteredLayerIDs(const ImageEditorViewModel& viewModel,
                                                  const ImageEditorLayerPanelFilter& filter);

// A filtered row with what its row draws from the tree around it. The layer
// is the document's own, valid while the document is left unchanged: a
// panel of many layers copies only those it shows.
struct ImageEditorLayerPanelRow {
    const ImageEditorLayer& layer;
    std::size_t documentIndex = 0; // where `layer` is in the document's layers
    qsizetype depth = 0; // the groups around it
    bool isLockedInHierarchy = false;
    bool hasLinks = false; // links to another layer of the document
};
// The filtered rows as the panel builds them, in row order; linear in the
// layers times their depth.
[[nodiscard]] std::vector<ImageEditorLayerPanelRow> listedLayerRows(const ImageEditorViewModel& viewModel,
                                                                    const ImageEditorLayerPanelFilter& filter);

} // namespace nilt
