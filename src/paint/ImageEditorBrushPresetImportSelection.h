#pragma once

#include "editor/paint/ImageEditorBrushPreset.h"
#include "editor/paint/ImageEditorBrushPresetPanelSettings.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <set>
#include <vector>

namespace nilt {

// Which presets of a library file the user takes. A selection is a set of
// positions in the file; every rule first cuts it to the file (n presets)
// and to the first `capacity` positions, so no rule can pick more than fits.
namespace ImageEditorBrushPresetImportSelectionPolicy {

using IndexSet = std::set<qint64>;

[[nodiscard]] IndexSet sanitizedSelection(const IndexSet& selection, qint64 count, qint64 capacity);
// The first presets that fit.
[[nodiscard]] IndexSet defaultSelection(qint64 count, qint64 capacity);
// Out when in; in only while there is room.
[[nodiscard]] IndexSet toggling(qint64 index, const IndexSet& selection, qint64 count, qint64 capacity);
// Every position for a blank search, else the titles holding the trimmed
// search text, ignoring case and accents.
[[nodiscard]] IndexSet visibleIndexes(const std::vector<QString>& titles, const QString& searchText);
// Visible positions added in ascending order until the room is used up.
[[nodiscard]] IndexSet selectingVisible(const IndexSet& visible, const IndexSet& selection, qint64 count,
                                        qint64 capacity);
[[nodiscard]] IndexSet deselectingVisible(const IndexSet& visible, const IndexSet& selection, qint64 count,
                                          qint64 capacity);
// The visible positions flipped; hidden ones stay as they are, and newly
// chosen ones are taken in ascending order while there is room.
[[nodiscard]] IndexSet invertingVisible(const IndexSet& visible, const IndexSet& selection, qint64 count,
                                        qint64 capacity);
// The visible positions in list order: file order, or a stable name sort in
// the user's locale ignoring case and accents.
[[nodiscard]] std::vector<qint64> orderedIndexes(const std::vector<QString>& titles, const IndexSet& visible,
                                                 ImageEditorBrushPresetSortOrder order);

} // namespace ImageEditorBrushPresetImportSelectionPolicy

// The two lines that summarise a sanitised preset in lists: size, hardness,
// flow and spacing; roundness, angle and smoothing (whole numbers).
[[nodiscard]] QString brushPresetPrimarySummary(const ImageEditorBrushPreset& preset);
[[nodiscard]] QString brushPresetTipSummary(const ImageEditorBrushPreset& preset);

// The small picture of a library preset in the import list: a dark rounded
// backdrop and the tip as a radial gradient at its angle and roundness.
namespace ImageEditorBrushPresetLibraryThumbnailRenderer {

inline constexpr double thumbnailSide = 36;
// Width and height of the tip drawn in a box.
[[nodiscard]] QSizeF tipSize(const ImageEditorBrushPreset& preset, QSizeF box);
[[nodiscard]] QImage image(const ImageEditorBrushPreset& preset, qreal devicePixelRatio = 1);

} // namespace ImageEditorBrushPresetLibraryThumbnailRenderer

} // namespace nilt
