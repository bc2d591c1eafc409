#pragma once

#include "document/ImageEditorColorSwatch.h"
#include "document/ImageEditorSelectionMode.h"
#include "document/ImageEditorTool.h"
#include "platform/EnumNames.h"

#include <QString>

#include <array>
#include <string_view>

namespace nilt {

class ImageEditorViewModel;

// The panels of the Window menu that carry a visibility flag of their own.
enum class ImageEditorPanelFlag { tools, options, navigator, history, layers, properties, slices, hotspots };

template <>
struct EnumNames<ImageEditorPanelFlag> {
    static constexpr std::array<std::string_view, 8> names{"tools",  "options",    "navigator", "history",
                                                           "layers", "properties", "slices",    "hotspots"};
};

[[nodiscard]] bool isPanelVisible(const ImageEditorViewModel& viewModel, ImageEditorPanelFlag panel);
// Flips the panel's flag and says which way in the status line.
void togglePanel(ImageEditorViewModel& viewModel, ImageEditorPanelFlag panel);
// The visibility item's title for the flag's current state.
[[nodiscard]] QString panelVisibilityTitleKey(const ImageEditorViewModel& viewModel, ImageEditorPanelFlag panel);

// The standard panels shown, hotspots and slices hidden, the status bar back.
void restoreDefaultWorkspace(ImageEditorViewModel& viewModel);
void toggleStatusBar(ImageEditorViewModel& viewModel);

[[nodiscard]] QString toolsPanelSummary(const ImageEditorViewModel& viewModel);
[[nodiscard]] QString colorPanelSummary(const ImageEditorViewModel& viewModel);
[[nodiscard]] QString swatchesPanelSummary(const ImageEditorViewModel& viewModel);

void selectToolFromToolsPanel(ImageEditorViewModel& viewModel, ImageEditorTool tool);
void setSelectionModeFromMenu(ImageEditorViewModel& viewModel, ImageEditorSelectionMode mode);
// The size kept within 1...96; the brush settings persist themselves.
void setBrushSizePreset(ImageEditorViewModel& viewModel, int size);
void setOpacityPreset(ImageEditorViewModel& viewModel, int percent);
void setHardnessPreset(ImageEditorViewModel& viewModel, int percent);

// Reset and swap are resetColorsToDefault and swapColors (ImageEditorColorCommands).
void selectEyedropperTool(ImageEditorViewModel& viewModel);
void applyForegroundSwatch(ImageEditorViewModel& viewModel, const ImageEditorColorSwatch& swatch);
void applyBackgroundSwatch(ImageEditorViewModel& viewModel, const ImageEditorColorSwatch& swatch);

} // namespace nilt
