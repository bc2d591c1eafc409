#pragma once

#include "document/ImageEditorLayer.h"

#include <QUuid>

#include <optional>
#include <set>

namespace nilt {

class ImageEditorViewModel;

// Layer links: layers linked to each other travel together in transforms.
// Links live in `linkedLayerIDs`; between normalisations a set may hold
// entries naming missing layers or the layer itself, which every test here
// ignores.

[[nodiscard]] std::optional<ImageEditorLayer> layerWithID(const ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] bool canLinkLayers(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids);
[[nodiscard]] bool canLinkSelectedLayers(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool layerHasLinks(const ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] bool selectedLayersHaveLinks(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool documentHasLinks(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canLinkContextActionLayers(const ImageEditorViewModel& viewModel, const QUuid& clickedID);
[[nodiscard]] bool contextActionLayersHaveLinks(const ImageEditorViewModel& viewModel, const QUuid& clickedID);
// The given layers and every layer reachable from them through links.
[[nodiscard]] std::set<QUuid> linkedLayerClosure(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids);

bool linkLayers(ImageEditorViewModel& viewModel, const std::set<QUuid>& ids);
void linkSelectedLayers(ImageEditorViewModel& viewModel);
bool linkContextActionLayers(ImageEditorViewModel& viewModel, const QUuid& clickedID);
bool unlinkLayers(ImageEditorViewModel& viewModel, const std::set<QUuid>& ids);
void unlinkSelectedLayers(ImageEditorViewModel& viewModel);
bool unlinkContextActionLayers(ImageEditorViewModel& viewModel, const QUuid& clickedID);
void unlinkAllLayers(ImageEditorViewModel& viewModel);
// Selection only: no undo step, no history entry.
bool selectLayersLinkedTo(ImageEditorViewModel& viewModel, const std::set<QUuid>& ids);
void selectLinkedLayers(ImageEditorViewModel& viewModel);
bool selectLinkedLayersOfContextLayer(ImageEditorViewModel& viewModel, const QUuid& clickedID);
// Restores the link invariants (other existing layers only, mutual). Records
// nothing: its callers do.
void normalizeLayerLinks(ImageEditorViewModel& viewModel);

} // namespace nilt
