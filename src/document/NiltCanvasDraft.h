#pragma once

#include "document/NiltCanvasPreset.h"
#include "document/NiltCanvasPresetCategory.h"
#include "document/NiltDesignCanvasMetadata.h"
#include "pixels/NiltCanvasBackground.h"

#include <QSizeF>
#include <QString>

namespace nilt {

// The size, suggested margin and default export scale of a canvas preset.
[[nodiscard]] QSizeF size(NiltCanvasPreset preset);
[[nodiscard]] double suggestedMargin(NiltCanvasPreset preset);
[[nodiscard]] qint64 defaultExportScale(NiltCanvasPreset preset);
[[nodiscard]] NiltCanvasPresetCategory category(NiltCanvasPreset preset);

// "nilt.canvasPreset.<case name>.title" and its localised text. Unlike the
// enumerations with a title prefix, the key ends in ".title".
[[nodiscard]] QString titleKey(NiltCanvasPreset preset);
[[nodiscard]] QString title(NiltCanvasPreset preset);

// A new-canvas choice while it is being made: sizes and the export scale as
// asked, not yet rounded or clamped.
struct NiltCanvasDraft {
    NiltCanvasPreset selectedPreset = NiltCanvasPreset::desktopWide;
    double width = 0;
    double height = 0;
    qint64 exportScale = 1;
    NiltCanvasBackground background = NiltCanvasBackground::white;

    static constexpr double minimumDimension = 16;
    static constexpr double maximumDimension = 8192;
    static constexpr double gridSpacing = 8;

    // A draft of the preset's size and default export scale.
    static NiltCanvasDraft make(NiltCanvasPreset preset, NiltCanvasBackground background);
    // Chooses a preset, keeping the background.
    void select(NiltCanvasPreset preset);

    // Each side rounded half away from zero, then limited to 16...8192 (a
    // side that is not a number becomes 16).
    [[nodiscard]] QSizeF clampedSize() const;
    [[nodiscard]] qint64 clampedExportScale() const;
    // The preset only when the clamped size is exactly the preset's; the
    // preset's margin either way.
    [[nodiscard]] NiltDesignCanvasMetadata makeDesignCanvasMetadata() const;

    friend bool operator==(const NiltCanvasDraft&, const NiltCanvasDraft&) = default;
};

} // namespace nilt
