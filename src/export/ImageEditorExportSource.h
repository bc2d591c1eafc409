#pragma once

#include "document/ImageEditorDocument.h"
#include "document/export/ImageEditorExportRecords.h"
#include "document/export/ImageEditorExportScope.h"
#include "platform/PlatformImage.h"

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <expected>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The images an export scope stands for, always rendered afresh from the
// current document (never the window's cached composite), and the tests of
// which scopes the document can serve. Read-only on the view model. The
// overloads on a document serve workers that hold a copy of it.

// The scope's image; the composite whenever the scope cannot be served.
[[nodiscard]] PlatformImage exportSourceImage(const ImageEditorViewModel& viewModel, ImageEditorExportScope scope,
                                              const std::optional<QUuid>& sliceID);
[[nodiscard]] PlatformImage exportSourceImage(const ImageEditorDocument& document, ImageEditorExportScope scope,
                                              const std::optional<QUuid>& sliceID);
// The slice scope's image cut from a composite the caller rendered: a batch
// of slices renders the document once, not once per file. The composite
// itself when the slice is missing or the crop is empty.
[[nodiscard]] PlatformImage sliceExportSourceImage(const ImageEditorViewModel& viewModel,
                                                   const std::optional<QUuid>& sliceID, const PlatformImage& composite);
[[nodiscard]] PlatformImage sliceExportSourceImage(const ImageEditorDocument& document,
                                                   const std::optional<QUuid>& sliceID, const PlatformImage& composite);
// The one selected layer alone at its canvas position, drawn normally at its
// opacity on a clear canvas-size image; nothing for a group, adjustment or
// filter layer or without a selected layer; a refused image when memory
// refuses its canvas.
[[nodiscard]] std::optional<PlatformImage> selectedLayerExportImage(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<PlatformImage> selectedLayerExportImage(const ImageEditorDocument& document);
// The selection's bounds on the canvas, made integral outwards.
[[nodiscard]] std::optional<QRectF> selectionExportRect(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<QRectF> selectionExportRect(const ImageEditorDocument& document);
// The composite inside that rectangle, multiplied by the selection's mask;
// nothing without a selection inside the canvas, a refused image when memory
// refuses a step of it.
[[nodiscard]] std::optional<PlatformImage> selectionExportImage(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<PlatformImage> selectionExportImage(const ImageEditorDocument& document);

[[nodiscard]] bool canExportSelection(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canExportSelectedLayer(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canExportSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canExportSelectedLayers(const ImageEditorDocument& document);
[[nodiscard]] std::optional<ImageEditorExportScope> layerSelectionExportScope(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canExportSlices(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canExportLayerComps(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canExportFavoriteLayerComps(const ImageEditorViewModel& viewModel);

// What SVG output writes: the text and shape layers, in document order, and
// every group enclosing them. Only a document whose visible content SVG can
// say as it looks (normal blending, no masks, effects or smart filters,
// empty pixel layers, gradients SVG can draw) has one.
struct ImageEditorVectorExportSource {
    std::vector<ImageEditorLayer> vectorLayers;
    std::set<QUuid> groupIDs;
};
// Without `layerIDs` the whole document (which may give an empty source);
// with them only those layers and the layers of those groups, and then at
// least one vector layer.
[[nodiscard]] std::optional<ImageEditorVectorExportSource>
vectorExportSource(const ImageEditorViewModel& viewModel,
                   const std::optional<std::set<QUuid>>& layerIDs = std::nullopt);
[[nodiscard]] std::optional<ImageEditorVectorExportSource>
vectorExportSource(const ImageEditorDocument& document, const std::optional<std::set<QUuid>>& layerIDs = std::nullopt);
// The same, or why there is none, naming the first layer SVG cannot say.
[[nodiscard]] std::expected<ImageEditorVectorExportSource, QString>
vectorExportSourceOrReason(const ImageEditorDocument& document,
                           const std::optional<std::set<QUuid>>& layerIDs = std::nullopt);
[[nodiscard]] bool canExportSVG(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canCopySelectedLayersAsSVG(const ImageEditorViewModel& viewModel);

// The comps of a scope, in document order.
[[nodiscard]] std::vector<ImageEditorLayerComp> layerCompsForExport(const ImageEditorViewModel& viewModel,
                                                                    ImageEditorLayerCompExportScope scope);
// One copy of the document per comp with that comp applied; nothing when the
// scope is empty or a comp matches no layer of the document.
[[nodiscard]] std::optional<std::vector<ImageEditorDocument>>
layerCompExportDocuments(const ImageEditorViewModel& viewModel, ImageEditorLayerCompExportScope scope);
[[nodiscard]] std::optional<QByteArray> layerCompsPDFData(const ImageEditorViewModel& viewModel,
                                                          ImageEditorLayerCompExportScope scope);

// "W x H px" of the stored settings' output, without normalising them.
[[nodiscard]] QString exportOutputSizeText(const ImageEditorViewModel& viewModel);

// `rect` (top-left origin) of the image, clipped to it; nothing when empty.
// A refused image, or a crop memory refused, gives a refused image of the
// crop's size.
[[nodiscard]] std::optional<PlatformImage> croppedExportImage(const QRectF& rect, const PlatformImage& image);
// A scope's picture that memory refused: its size, no bitmap. The scopes
// above answer one rather than the composite in its place.
[[nodiscard]] PlatformImage refusedExportImage(QSizeF size);
// Whether `image` is one: no bitmap for a size that has pixels the limits
// allow.
[[nodiscard]] bool exportImageWasRefused(const PlatformImage& image);
// The image stretched to width × height premultiplied RGBA bytes, rows top
// first; nothing when the size cannot be represented or there is no bitmap.
[[nodiscard]] std::optional<QByteArray> rgbaExportPixels(qint64 width, qint64 height, const PlatformImage& image);

} // namespace nilt
