#pragma once

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorLayerComp.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentError.h"
#include "formats/project/ImageEditorProjectLayer.h"

#include <QByteArray>
#include <QUuid>

#include <expected>
#include <map>
#include <set>
#include <vector>

namespace nilt {

// The shared smart-object images of a project by source id.
using ImageEditorProjectSourceTable = std::map<QUuid, QByteArray>;

// The document a project record describes, with every default, limit and
// repair applied: invalid selections fall back, values out of range are
// limited, objects beyond the limits or outside the canvas are dropped and
// repeated identifiers renewed. Fails with the first layer (bottom up)
// whose image, mask or cutout mask does not read, or when there are no
// layers. The editor settings the record carries (theme, samplers) are not
// part of the document; the open operation applies them.
std::expected<ImageEditorDocument, ImageEditorProjectDocumentError>
documentFromProject(const ImageEditorProjectDocument& project);

// The same, taking each payload out of `project` (its image, mask and
// source bytes) as soon as its bitmap is decoded, also when opening fails,
// so that a large document is not held encoded and decoded at once. Every
// other field of the record stays for the caller.
std::expected<ImageEditorDocument, ImageEditorProjectDocumentError>
documentFromProjectReleasingPayloads(ImageEditorProjectDocument& project);

// One layer from its record, a smart object without its own image taking
// the image of its source. The clipboard archive passes no sources.
std::expected<ImageEditorLayer, ImageEditorProjectDocumentError>
layerFromProject(const ImageEditorProjectLayer& projectLayer, const ImageEditorProjectSourceTable& sources = {});

// A comp with every reference to a layer outside `validLayerIDs` pruned;
// an order left empty is rebuilt from the kept states.
[[nodiscard]] ImageEditorLayerComp sanitized(const ImageEditorLayerComp& comp, const std::set<QUuid>& validLayerIDs);

} // namespace nilt
