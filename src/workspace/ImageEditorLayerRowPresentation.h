#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorLayerPanelFilter.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace nilt {

struct ImageEditorViewState;

// What a layers-panel row shows of its layer, decided without a widget.
namespace ImageEditorLayerRowPresentation {

// Indentation of a row per enclosing group, in points.
inline constexpr double indentationPerDepth = 14;

// The first kind badge of a row: the kind of the layer, then smart
// filters, then a blend mode other than normal (whose already localised
// title is shown in a lighter weight). Nothing for a plain pixel layer.
struct KindBadge {
    QString text;
    bool isBlendModeTitle = false;
    friend bool operator==(const KindBadge&, const KindBadge&) = default;
};
[[nodiscard]] std::optional<KindBadge> kindBadge(const ImageEditorLayer& layer);

// A fraction as a whole percentage, halves away from zero (0.375 → 38);
// values that are not finite numbers show 0.
[[nodiscard]] qint64 percent(double fraction);

// The accent opacity behind a row: a pending drop into the group, then
// selection, then the faint tint of every other row.
[[nodiscard]] double backgroundOpacity(bool isInsideGroupDropTarget, bool isSelected);

// The search text and filters the panel lists the layers with.
[[nodiscard]] ImageEditorLayerPanelFilter panelFilter(const ImageEditorViewState& state);

} // namespace ImageEditorLayerRowPresentation

} // namespace nilt
