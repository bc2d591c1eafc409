#pragma once

#include "document/filters/ImageEditorSmartFilter.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDocument;

// Every smart filter operation that names a filter by id finds it on the
// active layer and then acts at that position on each selected layer that
// can take a filter and has an entry there, whatever that entry's id.

// The smart-filtered selected layers with an entry at `position`, in
// document order. The active layer need not be among them.
[[nodiscard]] std::vector<qsizetype> smartFilterTargetLayerIndices(const ImageEditorViewModel& viewModel,
                                                                   qsizetype position);

// The id's place on the active layer and the layers acted on there.
struct ImageEditorSmartFilterTargets {
    ImageEditorSmartFilterLocation location;
    std::vector<qsizetype> layerIndices;

    [[nodiscard]] bool includesActiveLayer() const;
};
// Nothing when the id is not on the active layer.
[[nodiscard]] std::optional<ImageEditorSmartFilterTargets> smartFilterTargets(const ImageEditorViewModel& viewModel,
                                                                              const QUuid& id);
// The active layer's entry at the id's place.
[[nodiscard]] const ImageEditorSmartFilter& activeSmartFilter(const ImageEditorViewModel& viewModel,
                                                              const ImageEditorSmartFilterTargets& targets);
[[nodiscard]] const ImageEditorSmartFilter& smartFilterAt(const ImageEditorViewModel& viewModel, qsizetype layerIndex,
                                                          qsizetype position);

// Changes one entry of a document copy; an operation edits all its layers in
// one copy and writes it back once, so observers see one publication.
void editSmartFilterAt(ImageEditorDocument& document, qsizetype layerIndex, qsizetype position,
                       const std::function<void(ImageEditorSmartFilter&)>& change);
// Changes one layer's whole list in a document copy.
void editSmartFilterList(ImageEditorDocument& document, qsizetype layerIndex,
                         const std::function<void(std::vector<ImageEditorSmartFilter>&)>& change);

// The shared failure of the smart filter operations: only the status.
void failSmartFilterOperation(ImageEditorViewModel& viewModel);
// The history entry of an operation: the single key below two, else the
// several key.
void appendSmartFilterHistory(ImageEditorViewModel& viewModel, std::size_t count, const char* singleKey,
                              const char* severalKey);

} // namespace nilt
