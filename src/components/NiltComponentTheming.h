#pragma once

#include "components/NiltComponentThemeTokens.h"
#include "document/ImageEditorLayer.h"
#include "document/components/NiltComponentKind.h"
#include "document/components/NiltComponentTheme.h"
#include "document/components/NiltComponentThemeTokenSnapshot.h"

#include <QUuid>

#include <optional>

namespace nilt {

struct ImageEditorDocument;
class ImageEditorViewModel;

// The kind a layer stands for: its component record's kind, else the first
// kind whose localised title equals the layer's name. The layer's own kind
// is not looked at.
[[nodiscard]] std::optional<NiltComponentKind> componentKind(const ImageEditorLayer& layer);

// Recolours one direct child of a component of `kind`: shapes get a fill
// and a stroke, texts a colour; everything else stays.
void applyComponentThemeTokens(ImageEditorLayer& layer, const NiltComponentThemeTokens& tokens, NiltComponentKind kind);

// The tokens of `theme`, or of `snapshot` when one is given and valid.
[[nodiscard]] NiltComponentThemeTokens
resolvedComponentTokens(NiltComponentTheme theme, const std::optional<NiltComponentThemeTokenSnapshot>& snapshot);

// The component group the selection stands for: the selected layer when it
// is a component group, or a selected non-group's direct parent when that
// is one. Nothing else (no search further up).
[[nodiscard]] std::optional<qsizetype> selectedComponentGroupIndex(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canApplyThemeToSelectedComponent(const ImageEditorViewModel& viewModel);

[[nodiscard]] bool isLocalTokenComponent(const ImageEditorViewModel& viewModel, qsizetype index);
[[nodiscard]] int localTokenComponentCount(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canRefreshComponentTokens(const ImageEditorViewModel& viewModel);

[[nodiscard]] bool isComponentChildLayer(const ImageEditorViewModel& viewModel, qsizetype index);
[[nodiscard]] bool isComponentChildLayerID(const ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] bool hasSelectedComponentChildLayer(const ImageEditorViewModel& viewModel);

// Restyles the direct, non-kept children of the group at `index` and gives
// it a record of `kind`, `theme` and `snapshot`, keeping its master link.
// Writes `document`, an edit's: its callers record the step.
void restyleComponent(ImageEditorDocument& document, qsizetype index, NiltComponentKind kind, NiltComponentTheme theme,
                      const std::optional<NiltComponentThemeTokenSnapshot>& snapshot);

// Restyles the selected component with the tokens to draw with and records
// the current theme and local token set in it.
void applyThemeToSelectedComponent(ImageEditorViewModel& viewModel);

// Restyles every component that carries a token set with the editor's
// local set; each keeps its own theme and master.
void refreshComponentTokens(ImageEditorViewModel& viewModel);

// Marks the selected component children as keeping their look, or clears
// the mark when all of them carry it already.
void toggleThemeOverrideOfSelectedLayers(ImageEditorViewModel& viewModel);

} // namespace nilt
