#pragma once

#include "document/ImageEditorColorSamplerOptions.h"
#include "document/ImageEditorColorSamplerPoint.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorDocumentLayers.h"
#include "document/components/NiltComponentTheme.h"
#include "document/components/NiltComponentThemeTokenSnapshot.h"
#include "formats/project/ImageEditorProjectColorSamplerPoint.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentError.h"
#include "formats/project/ImageEditorProjectLayer.h"
#include "platform/PlatformImage.h"

#include <QByteArray>
#include <QUuid>

#include <expected>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

// Turns an image into the bytes a project stores, or nothing when it cannot.
// The writer may call it from several threads at once (bitmaps are encoded
// in parallel), so an encoder that keeps a cache must guard it.
using ImageEditorProjectImageEncoder = std::function<std::optional<QByteArray>(const PlatformImage&)>;

// PNG, the encoder of every file and baseline.
ImageEditorProjectImageEncoder defaultProjectImageEncoder();

// The project record of a document together with the editor settings that
// travel with it: component theme, local token snapshot and colour samplers.
// Each bitmap is encoded once: a smart-object image shared by several layers
// is stored once, as a source, and those layers carry no image of their own. Fails with the name of the first
// layer (sources first, then layers bottom up) whose image or mask does not
// encode.
std::expected<ImageEditorProjectDocument, ImageEditorProjectDocumentError>
makeProjectDocument(const ImageEditorDocument& document, NiltComponentTheme componentTheme,
                    const std::optional<NiltComponentThemeTokenSnapshot>& localThemeTokenSnapshot,
                    const std::vector<ImageEditorColorSamplerPoint>& colorSamplerPoints,
                    ImageEditorColorSamplerReadoutMode readoutMode, ImageEditorColorSamplerSampleSize sampleSize,
                    ImageEditorColorSamplerSource samplerSource, bool samplersIgnoreAdjustmentLayers,
                    const ImageEditorProjectImageEncoder& imageEncoder = defaultProjectImageEncoder());

// One source per smart-object source id, holding the image of the lowest
// layer that shows it; nothing when no layer is a smart object.
std::expected<std::optional<std::vector<ImageEditorProjectSmartObjectSource>>, ImageEditorProjectDocumentError>
collectSmartObjectSources(const ImageEditorDocumentLayers& layers,
                          const ImageEditorProjectImageEncoder& imageEncoder = defaultProjectImageEncoder());

// The file form of one layer. A smart object whose source id is among
// `storedSourceIDs` is written without an image; with no stored sources
// (the clipboard archive) every layer carries its own image.
std::expected<ImageEditorProjectLayer, ImageEditorProjectDocumentError>
makeProjectLayer(const ImageEditorLayer& layer, const std::set<QUuid>& storedSourceIDs = {},
                 const ImageEditorProjectImageEncoder& imageEncoder = defaultProjectImageEncoder());

// Where a marker is; its last sampled colour is not stored.
ImageEditorProjectColorSamplerPoint makeProjectColorSamplerPoint(const ImageEditorColorSamplerPoint& samplerPoint);

} // namespace nilt
