#pragma once

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/figma/NiltFigmaComponentProperty.h"

#include <QString>
#include <QUuid>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace nilt {

// The document-level steps behind resetting, pasting and setting the
// component properties of a Figma component layer. Checks, undo step,
// history entry and status belong to the operations that run them.
//
// Texts are compared as canonically equivalent Unicode (a precomposed
// letter equals its decomposed form), the way the imported values were
// compared where they came from.

// A pasted property is usable: a known type ("TEXT", "BOOLEAN", "VARIANT",
// "INSTANCE_SWAP", exactly so), preferred values with non-blank keys and
// names and no key twice, and a value that fits the type.
bool isValid(const NiltFigmaComponentProperty& property);

// Gives a text layer a new text: its content, size, mask, image, frame, kind
// and name follow. A mask of another size is redrawn to the new size, or
// removed when a side of the new size is 0. Layers that are not text layers
// are left alone.
void retextNiltFigmaTextLayer(ImageEditorLayer& layer, const QString& newText);

// Stores each property under its name in the component layer (at
// `componentIndex`), in list order. When a TEXT property changes its value,
// the text layers showing the old value are re-texted: the component layer
// itself and the layers in `memberIDs`, unless their pixels are locked.
void applyNiltFigmaComponentPropertyValues(
    ImageEditorDocument& document, const std::vector<std::pair<QString, NiltFigmaComponentProperty>>& properties,
    qsizetype componentIndex, const std::set<QUuid>& memberIDs);

// Stores every override in the component layer, then re-texts the layers of
// `textChanges` (layer index, new text) that have text content, in order. The
// caller has already chosen those layers; no lock or match test is made.
void applyNiltFigmaComponentPropertyOverrides(ImageEditorDocument& document,
                                              const std::map<QString, NiltFigmaComponentProperty>& overrides,
                                              qsizetype componentIndex,
                                              const std::vector<std::pair<qsizetype, QString>>& textChanges);

// True when the layer has no property under `name`, or one that differs from
// `pasted` (type, value, or the preferred values in their order).
bool isNiltFigmaComponentPropertyOverrideChange(const ImageEditorLayer& componentLayer, const QString& name,
                                                const NiltFigmaComponentProperty& pasted);

} // namespace nilt
