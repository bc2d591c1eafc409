#pragma once

#include "document/ImageEditorLayer.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <set>

namespace nilt {

class ImageEditorViewModel;

// Turning layers into smart objects and looking after smart objects already
// in the document. Each operation that changes the document is one undo step
// and one history entry; a refused one only sets a status that says why. The
// targets are the selected layers, else the active layer alone.

// The layers one conversion takes: the roots of the set (with everything in
// a root group), all under one parent, none locked in pixels or position, a
// clipping mask only with its base. A single root must hold pixels of its
// own (not a smart object, adjustment, filter or fill layer).
struct ImageEditorSmartObjectConversionCandidate {
    std::set<QUuid> removedLayerIDs;
    qsizetype insertionIndex = 0; // of the lowest removed layer
    std::optional<QUuid> parentGroupID;
    QString sourceName;
};

struct ImageEditorSmartObjectConversionPlan {
    ImageEditorLayer replacementLayer;
    std::set<QUuid> removedLayerIDs;
    qsizetype insertionIndex = 0;
};

[[nodiscard]] std::optional<ImageEditorSmartObjectConversionCandidate>
smartObjectConversionCandidate(const ImageEditorViewModel& viewModel, const std::set<QUuid>& layerIDs);
// Why smartObjectConversionCandidate has none, as the key of the status text
// that tells the user; nothing when there is one.
[[nodiscard]] const char* smartObjectConversionRefusalKey(const ImageEditorViewModel& viewModel,
                                                          const std::set<QUuid>& layerIDs);
// The selected layers' composite, cropped to its visible pixels, as a new
// smart object standing where the lowest of them stood.
[[nodiscard]] std::optional<ImageEditorSmartObjectConversionPlan>
smartObjectConversionPlan(const ImageEditorViewModel& viewModel);

[[nodiscard]] bool canConvertToSmartObject(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canConvertToSmartObject(const ImageEditorViewModel& viewModel, const QUuid& contextLayerID);
// Destructive: the converted layers leave the document (undo brings them
// back). The new layer is the only selection.
bool convertToSmartObject(ImageEditorViewModel& viewModel);
// From a layer row: false, and no status, when its layers cannot convert.
bool convertToSmartObject(ImageEditorViewModel& viewModel, const QUuid& contextLayerID);

[[nodiscard]] bool canNewSmartObjectViaCopy(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canNewSmartObjectViaCopy(const ImageEditorViewModel& viewModel, const std::set<QUuid>& layerIDs);
// A duplicate of the one targeted smart object with a source of its own.
bool newSmartObjectViaCopy(ImageEditorViewModel& viewModel);

[[nodiscard]] bool canMakeSmartObjectUnique(const ImageEditorViewModel& viewModel);
// Every targeted smart object sharing its source gets a new source id.
void makeSmartObjectUnique(ImageEditorViewModel& viewModel);

[[nodiscard]] bool canResetSmartObjectTransform(const ImageEditorViewModel& viewModel);
// Back to the placed size around the current centre.
void resetSmartObjectTransform(ImageEditorViewModel& viewModel);

// The sources of the targeted smart objects whose pixels are not locked.
[[nodiscard]] std::set<QUuid> selectedSmartObjectReplacementSourceIDs(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canReplaceSmartObjectContents(const ImageEditorViewModel& viewModel);

} // namespace nilt
