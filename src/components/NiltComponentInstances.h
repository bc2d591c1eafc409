#pragma once

#include "document/components/NiltComponentKind.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Masters pass their theme and token set, and through them the colours of
// their instances' direct children, to the linked instances of their kind.
// Structure, texts and geometry of an instance are its own.

// Component groups the selection points at: selected groups and the direct
// parents of selected non-groups, in layer order, each once.
[[nodiscard]] std::vector<qsizetype> selectedComponentTargetIndices(const ImageEditorViewModel& viewModel);
// The targets' common kind; nothing when there are none or they differ.
[[nodiscard]] std::optional<NiltComponentKind> selectedComponentTargetKind(const ImageEditorViewModel& viewModel);
// The active master when it is a master of `kind`, else the bottom-most one.
[[nodiscard]] std::optional<qsizetype> componentMasterIndex(const ImageEditorViewModel& viewModel,
                                                            NiltComponentKind kind);
// The master of the component at `index`: itself for a master, the layer its
// record names when that still is a master.
[[nodiscard]] std::optional<qsizetype> masterIndexOfComponent(const ImageEditorViewModel& viewModel, qsizetype index);
[[nodiscard]] bool isLinkedComponentInstance(const ImageEditorViewModel& viewModel, qsizetype index,
                                             const QUuid& masterID);

[[nodiscard]] bool canMakeComponentMaster(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canLinkComponentInstances(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canSyncComponentInstances(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canDetachComponentInstances(const ImageEditorViewModel& viewModel);

void makeSelectedComponentMaster(ImageEditorViewModel& viewModel);
void linkSelectedComponentsToMaster(ImageEditorViewModel& viewModel);
void syncComponentInstances(ImageEditorViewModel& viewModel);
void detachSelectedComponentInstances(ImageEditorViewModel& viewModel);

} // namespace nilt
