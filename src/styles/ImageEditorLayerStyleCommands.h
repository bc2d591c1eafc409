#pragma once

#include "editor/styles/ImageEditorLayerStylePreset.h"
#include "styles/ImageEditorLayerStyleTargets.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Whole-style commands: effect switches, the style clipboard, presets,
// clearing, effect visibility, light angles, the global light and effect
// scaling. Each settles its layers first; with none it only sets a status.
// Otherwise it records one undo step, writes the changed styles, appends one
// history entry and then sets its own status. Counts are of layers written.

// On everywhere unless on everywhere already; switching on seeds the
// effect's colours from the current colours.
void toggleLayerStyleEffect(ImageEditorViewModel& viewModel, ImageEditorLayerStyleEffect effect);
void showLayerStyleControls(ImageEditorViewModel& viewModel);

bool copyLayerStyle(ImageEditorViewModel& viewModel);
int pasteLayerStyle(ImageEditorViewModel& viewModel);
int clearLayerStyle(ImageEditorViewModel& viewModel);

// The steps the layer-row variants share with the selection's commands.
// Fills the style clipboard from a layer; status "layerStyleCopied".
void storeCopiedLayerStyle(ImageEditorViewModel& viewModel, const ImageEditorLayer& layer);
// The clipboard style onto the given layers, as one undo step.
int pasteCopiedLayerStyle(ImageEditorViewModel& viewModel, const std::vector<qsizetype>& targets);
// The default style onto the given layers, as one undo step.
int clearLayerStyles(ImageEditorViewModel& viewModel, const std::vector<qsizetype>& targets);
// Those of the given layers whose style has an enabled effect.
[[nodiscard]] std::vector<qsizetype> styledLayerIndices(const ImageEditorViewModel& viewModel,
                                                        const std::vector<qsizetype>& indices);

std::optional<ImageEditorLayerStylePreset> createLayerStylePreset(ImageEditorViewModel& viewModel,
                                                                  const std::optional<QString>& name);
void applyLayerStylePreset(ImageEditorViewModel& viewModel, const ImageEditorLayerStylePreset& preset);
void deleteLayerStylePreset(ImageEditorViewModel& viewModel, const QString& id);

int toggleSelectedLayerEffectsVisibility(ImageEditorViewModel& viewModel);
int showSelectedLayerEffects(ImageEditorViewModel& viewModel);
int hideSelectedLayerEffects(ImageEditorViewModel& viewModel);
int showAllLayerEffects(ImageEditorViewModel& viewModel);
int hideAllLayerEffects(ImageEditorViewModel& viewModel);

// Degrees folded into −180...180 (remainder by 360 first).
double normalizedLightAngle(double degrees);

// Non-finite angles are refused ("valueNotFinite", 0 or the no-change
// result) rather than stored.
int setLayerStyleLightAngle(ImageEditorViewModel& viewModel, double degrees, ImageEditorLayerLightEffect effect);
ImageEditorGlobalLightUpdateResult setGlobalLightAngle(ImageEditorViewModel& viewModel, double degrees);
int toggleLayerStyleUsesGlobalLight(ImageEditorViewModel& viewModel, ImageEditorLayerLightEffect effect);
int setLayerStyleGradientOverlayAngle(ImageEditorViewModel& viewModel, double degrees);
void beginLayerEffectsScale(ImageEditorViewModel& viewModel);
int scaleLayerEffects(ImageEditorViewModel& viewModel, double percent);

} // namespace nilt
