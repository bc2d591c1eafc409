#pragma once

#include "document/ImageEditorLayer.h"
#include "document/components/NiltComponentKind.h"

#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace nilt {

struct ImageEditorDocument;
class ImageEditorViewModel;

// The size of a kind's template on the current canvas. Only the canvas
// width enters it; the checkbox measures its label each time.
[[nodiscard]] QSizeF componentTemplateSize(const ImageEditorViewModel& viewModel, NiltComponentKind kind);

// The size a one-off text layer of `text` takes (its padding included).
[[nodiscard]] QSizeF measuredComponentTextSize(const QString& text, bool isBold, double fontSize);

// Keeps a component of `size` on the canvas where it fits; where it does not,
// it starts at 0 and runs over the far edge (nothing is scaled down).
[[nodiscard]] QPointF clampedComponentOrigin(const ImageEditorViewModel& viewModel, QPointF origin, QSizeF size);

// The origin that centres the kind's template on a canvas point, clamped.
[[nodiscard]] QPointF componentInsertionOrigin(const ImageEditorViewModel& viewModel, NiltComponentKind kind,
                                               QPointF point);

// The template's size as it shows on screen at the canvas's current scale
// (each side at least 1); the plain template size while the canvas has no
// viewport yet.
[[nodiscard]] QSizeF componentDisplaySize(const ImageEditorViewModel& viewModel, NiltComponentKind kind);

// Inserts the kind's template as a new top-level component group, centred
// on the canvas when no origin is given: one undo step, one history entry,
// the group selected. Layer locks and the selection's group do not matter.
void insertComponent(ImageEditorViewModel& viewModel, NiltComponentKind kind,
                     std::optional<QPointF> origin = std::nullopt);

// Inserts the current theme's sample: six components, each its own undo
// step and history entry, every one above the one before.
void insertThemeSample(ImageEditorViewModel& viewModel);

// The building blocks of every template, run inside the insertion's edit:
// makeComponentGroup makes the group; insertComponentLayers puts the
// children and then the group into the edit's document, directly above the
// selected layer (on top when none), and selects the group.
[[nodiscard]] ImageEditorLayer makeComponentGroup(const ImageEditorViewModel& viewModel, NiltComponentKind kind);
void insertComponentLayers(ImageEditorDocument& document, ImageEditorLayer group,
                           std::vector<ImageEditorLayer> children);

} // namespace nilt
