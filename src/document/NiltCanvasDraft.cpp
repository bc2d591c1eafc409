/*
 * Supplies the measurements of the canvas presets and turns a draft into final sizes and metadata.
 * One table, metrics(), feeds the preset functions, select() and makeDesignCanvasMetadata(), so a
 * preset's numbers change in one place. The draft keeps its values as entered; limits apply only
 * when the clamped values or the metadata are asked for.
 */
#include "document/NiltCanvasDraft.h"

#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

struct PresetMetrics {
    double width;
    double height;
    double margin;
    qint64 exportScale;
};

PresetMetrics metrics(NiltCanvasPreset preset)
{
    // With no default case, compilers can warn when a new preset is missing here. The return after
    // the switch serves only values outside the enumeration and repeats the desktopWide numbers.
    switch (preset) {
    case NiltCanvasPreset::phonePortrait:
        return {390, 844, 20, 3};
    case NiltCanvasPreset::phoneLandscape:
        return {844, 390, 20, 3};
    case NiltCanvasPreset::tabletPortrait:
        return {834, 1194, 32, 3};
    case NiltCanvasPreset::tabletLandscape:
        return {1194, 834, 32, 3};
    case NiltCanvasPreset::webDesktop:
        return {1440, 1024, 48, 1};
    case NiltCanvasPreset::webLaptop:
        return {1280, 800, 48, 1};
    case NiltCanvasPreset::webWide:
        return {1920, 1080, 48, 1};
    case NiltCanvasPreset::desktopStandard:
        return {1280, 800, 48, 1};
    case NiltCanvasPreset::desktopWide:
        return {1440, 900, 48, 1};
    case NiltCanvasPreset::socialSquare:
        return {1080, 1080, 40, 1};
    case NiltCanvasPreset::socialPortrait:
        return {1080, 1350, 40, 1};
    case NiltCanvasPreset::socialBanner:
        return {1500, 500, 40, 1};
    }
    return {1440, 900, 48, 1};
}

double clampedDimension(double value)
{
    const double rounded = std::round(value);
    // std::clamp would hand a NaN back, so it is caught first. Infinities need no such test: they
    // clamp to 16 or 8192.
    if (std::isnan(rounded))
        return NiltCanvasDraft::minimumDimension;
    return std::clamp(rounded, NiltCanvasDraft::minimumDimension, NiltCanvasDraft::maximumDimension);
}

} // namespace

QSizeF size(NiltCanvasPreset preset)
{
    const PresetMetrics m = metrics(preset);
    return {m.width, m.height};
}

double suggestedMargin(NiltCanvasPreset preset) { return metrics(preset).margin; }

qint64 defaultExportScale(NiltCanvasPreset preset) { return metrics(preset).exportScale; }

NiltCanvasPresetCategory category(NiltCanvasPreset preset)
{
    using P = NiltCanvasPreset;
    using C = NiltCanvasPresetCategory;
    switch (preset) {
    case P::phonePortrait:
    case P::phoneLandscape:
        return C::phone;
    case P::tabletPortrait:
    case P::tabletLandscape:
        return C::tablet;
    case P::webDesktop:
    case P::webLaptop:
    case P::webWide:
        return C::web;
    case P::desktopStandard:
    case P::desktopWide:
        return C::desktop;
    case P::socialSquare:
    case P::socialPortrait:
    case P::socialBanner:
        return C::social;
    }
    return C::desktop;
}

QString titleKey(NiltCanvasPreset preset)
{
    // For webWide this gives "nilt.canvasPreset.webWide.title", so renaming a case in the names
    // table also changes its key.
    return QStringLiteral("nilt.canvasPreset.") + toString(preset) + QStringLiteral(".title");
}

QString title(NiltCanvasPreset preset) { return L10n::string(titleKey(preset)); }

NiltCanvasDraft NiltCanvasDraft::make(NiltCanvasPreset preset, NiltCanvasBackground background)
{
    NiltCanvasDraft draft;
    draft.background = background;
    // select() leaves the background alone, so the one set above survives.
    draft.select(preset);
    return draft;
}

void NiltCanvasDraft::select(NiltCanvasPreset preset)
{
    // Overwrites any size and export scale entered before.
    const PresetMetrics m = metrics(preset);
    selectedPreset = preset;
    width = m.width;
    height = m.height;
    exportScale = m.exportScale;
}

QSizeF NiltCanvasDraft::clampedSize() const { return {clampedDimension(width), clampedDimension(height)}; }

// A scale of 0 becomes 1, and 5 becomes 3.
qint64 NiltCanvasDraft::clampedExportScale() const { return std::clamp<qint64>(exportScale, 1, 3); }

NiltDesignCanvasMetadata NiltCanvasDraft::makeDesignCanvasMetadata() const
{
    const QSizeF clamped = clampedSize();
    // Read from the selected preset even when the size was edited since, because the margin is
    // taken from it in both cases.
    const PresetMetrics m = metrics(selectedPreset);
    NiltDesignCanvasMetadata metadata;
    // Both sides are whole numbers after rounding, so exact comparison works: with desktopWide
    // selected, 1440.3 x 900 still counts as the preset and 1441 x 900 does not. Only the selected
    // preset is compared, so 1280 x 800 under webLaptop is not taken for desktopStandard.
    if (clamped.width() == m.width && clamped.height() == m.height)
        metadata.preset = selectedPreset;
    metadata.exportScale = clampedExportScale();
    metadata.suggestedMargin = m.margin;
    metadata.background = background;
    return metadata;
}

} // namespace nilt
