#pragma once

#include "document/filters/ImageEditorSmartFilter.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "platform/L10n.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorEdit;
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
// Those of `layers` whose entry at `position` passes `test`, in their order.
[[nodiscard]] std::vector<qsizetype>
smartFilterLayersWhere(const ImageEditorViewModel& viewModel, const std::vector<qsizetype>& layers, qsizetype position,
                       const std::function<bool(const ImageEditorSmartFilter&)>& test);

// The shared course of a smart filter edit once its layers are known, inside
// the caller's edit: `change` on the edit's document for each of `layers`
// (the entry at `position`, or the whole list), published once, so
// observers see one publication however many layers changed and the rest of
// the edit reads the result back from the view model.
void commitSmartFilterEntries(ImageEditorEdit& edit, const std::vector<qsizetype>& layers, qsizetype position,
                              const std::function<void(qsizetype layerIndex, ImageEditorSmartFilter&)>& change);
void commitSmartFilterLists(
    ImageEditorEdit& edit, const std::vector<qsizetype>& layers,
    const std::function<void(qsizetype layerIndex, std::vector<ImageEditorSmartFilter>&)>& change);
// Why the selected layer takes no smart filter command, as the key of the
// status text that tells the user: none selected, a kind that takes no
// smart filters, or the lock; nothing when it takes them.
[[nodiscard]] const char* smartFilterLayerRefusalKey(const ImageEditorViewModel& viewModel);
// The shared failure of the smart filter operations: only the status, which
// says why where the selected layer tells.
void failSmartFilterOperation(ImageEditorViewModel& viewModel);
// A smart filter command that found its filters already as it would leave
// them.
void reportSmartFilterUnchanged(ImageEditorViewModel& viewModel);
// Commits the edit with what it leaves in the history and the status: the
// single key below two layers, else the several key and, when given, the
// status key filled with its arguments (else the ready text).
void recordSmartFilterEdit(ImageEditorEdit& edit, std::size_t count, const char* singleKey, const char* severalKey,
                           const char* severalStatusKey = nullptr,
                           const std::vector<L10n::Argument>& statusArguments = {});

} // namespace nilt
