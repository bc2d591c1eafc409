#pragma once

#include "document/styles/ImageEditorBlendMode.h"

#include <QUuid>

namespace nilt {

class ImageEditorViewModel;

// The history state a history fill and the history brush read from, as the
// history panel chooses it: an entry with a stored document, or a named
// snapshot. An unknown id changes nothing.
void setHistoryFillSourceEntry(ImageEditorViewModel& viewModel, const QUuid& id);
void setHistoryFillSourceSnapshot(ImageEditorViewModel& viewModel, const QUuid& id);
// Whether the source in use (the chosen one, or the oldest stored entry) is
// that entry or snapshot.
[[nodiscard]] bool isHistoryFillSourceEntry(const ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] bool isHistoryFillSourceSnapshot(const ImageEditorViewModel& viewModel, const QUuid& id);

[[nodiscard]] bool canFillSelectionFromHistory(const ImageEditorViewModel& viewModel);
// Puts back, inside the selection, each target layer's pixels as the same
// layer had them in the history source, by canvas position; one undo step
// for all the layers that changed.
void fillSelectionFromHistorySource(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode,
                                    bool preservesTransparency, double opacity);
void fillSelectionFromHistory(ImageEditorViewModel& viewModel);
void fillSelectionFromHistoryPreservingTransparency(ImageEditorViewModel& viewModel);

} // namespace nilt
