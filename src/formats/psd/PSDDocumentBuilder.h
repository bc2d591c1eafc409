#pragma once

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "formats/psd/ImageEditorPSDCodecError.h"
#include "formats/psd/ImageEditorPSDCompatibilityReport.h"
#include "formats/psd/PSDFileLayout.h"
#include "formats/psd/PSDParsedDocument.h"

#include <QByteArrayView>
#include <QString>

#include <expected>
#include <optional>
#include <vector>

// Turning a parsed PSD into an editable document: groups from the section
// records, fill, shape, text, smart object and pixel layers from the rest.
namespace nilt::PSDDocumentBuilder {

// How much of a pixel record a layer keeps: its whole rectangle, past the
// canvas too (where that is a place a layer may have), or only what the
// canvas shows.
enum class LayerExtent { whole, cutToCanvas };

// One non-group record as a layer; nothing when it covers no canvas pixel
// or its planes make no image.
std::optional<ImageEditorLayer> makeLayer(const PSDParsedLayer& layer, QSizeF canvasSize,
                                          const std::optional<QColorSpace>& colorSpace,
                                          LayerExtent extent = LayerExtent::whole);

// Every record as layers, the top-most first. Pixel records keep their
// whole rectangles while all the layers' pixels fit in `budgetBytes`, and
// are cut to the canvas otherwise; pixels beyond it even then fail with
// unsupportedDocument instead of exhausting memory.
std::expected<std::vector<ImageEditorLayer>, ImageEditorPSDCodecError>
makeLayers(const PSDParsedDocument& parsed, qint64 budgetBytes = PSDFileLayout::decodedBytesBudget);

// The document of the built layers (top-most first), or of the composite
// when no layer was built.
std::expected<ImageEditorDocument, ImageEditorPSDCodecError>
makeDocument(const PSDParsedDocument& parsed, std::vector<ImageEditorLayer> layers, const QString& sourceName);

// What the reader could not decode, as the built document loses it: the
// layers makeLayers leaves out for their pixels, and the layers and groups
// it builds without their raster mask.
ImageEditorPSDDecodingFindings decodingFindings(const PSDParsedDocument& parsed);

// A file as opened, with what the open found only by decoding it.
struct PSDOpenedDocument {
    ImageEditorDocument document;
    ImageEditorPSDDecodingFindings findings;
};

// Parse, build the layers and the document. Any thread. Memory refused on
// any of the threads that build it is thrown here (std::bad_alloc).
std::expected<PSDOpenedDocument, ImageEditorPSDCodecError> open(QByteArrayView bytes, const QString& sourceName);
// The document alone.
std::expected<ImageEditorDocument, ImageEditorPSDCodecError> openDocument(QByteArrayView bytes,
                                                                          const QString& sourceName);

} // namespace nilt::PSDDocumentBuilder
