/*
 * Works out which presets of a library file are picked, listed and previewed. The selection rules
 * are pure functions: those that take an old selection pass it through sanitizedSelection first,
 * then change the copy, so their results stay within the file and the capacity. A search gives the
 * visible positions, which the bulk rules act on and orderedIndexes sorts for display. The
 * summaries and the thumbnail depend only on the preset they are given, apart from the localised
 * wording and the pixel ratio.
 */
#include "paint/ImageEditorBrushPresetImportSelection.h"

#include "editor/paint/ImageEditorBrushPresetQuery.h"
#include "platform/L10n.h"
#include "platform/TextRules.h"

#include <QCollator>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace nilt {

namespace ImageEditorBrushPresetImportSelectionPolicy {

IndexSet sanitizedSelection(const IndexSet& selection, qint64 count, qint64 capacity)
{
    IndexSet result;
    for (const qint64 index : selection) {
        if (qint64(result.size()) >= capacity)
            break;
        // Positions outside the file are skipped without using up room: {−1, 2, 5} with count 6
        // and capacity 1 gives {2}. The set is ordered, so the lowest valid positions win.
        if (index >= 0 && index < count)
            result.insert(index);
    }
    return result;
}

IndexSet defaultSelection(qint64 count, qint64 capacity)
{
    IndexSet result;
    for (qint64 index = 0; index < std::max<qint64>(0, std::min(capacity, count)); ++index)
        result.insert(index);
    return result;
}

IndexSet toggling(qint64 index, const IndexSet& selection, qint64 count, qint64 capacity)
{
    IndexSet result = sanitizedSelection(selection, count, capacity);
    if (index < 0 || index >= count)
        return result;
    // A position that was in is erased, and the test stops there, so it is not put back. At full
    // capacity a new position leaves the selection unchanged.
    if (result.erase(index) == 0 && qint64(result.size()) < capacity)
        result.insert(index);
    return result;
}

IndexSet visibleIndexes(const std::vector<QString>& titles, const QString& searchText)
{
    const QString needle = brushPresetSearchFolded(TextRules::trimmedWhitespaceAndNewlines(searchText));
    IndexSet result;
    for (qint64 index = 0; index < qint64(titles.size()); ++index) {
        if (needle.isEmpty() || brushPresetSearchFolded(titles[std::size_t(index)]).contains(needle))
            result.insert(index);
    }
    return result;
}

IndexSet selectingVisible(const IndexSet& visible, const IndexSet& selection, qint64 count, qint64 capacity)
{
    IndexSet result = sanitizedSelection(selection, count, capacity);
    for (const qint64 index : visible) {
        if (qint64(result.size()) >= capacity)
            break;
        if (index >= 0 && index < count)
            result.insert(index);
    }
    return result;
}

IndexSet deselectingVisible(const IndexSet& visible, const IndexSet& selection, qint64 count, qint64 capacity)
{
    IndexSet result = sanitizedSelection(selection, count, capacity);
    for (const qint64 index : visible)
        result.erase(index);
    return result;
}

IndexSet invertingVisible(const IndexSet& visible, const IndexSet& selection, qint64 count, qint64 capacity)
{
    const IndexSet before = sanitizedSelection(selection, count, capacity);
    IndexSet result = before;
    // Erase all visible positions before adding any, so the room they free can be reused. With
    // count 4, capacity 2, selection {0, 1} and visible {1, 2, 3}, this leaves {0}; then 2 is
    // added and 3 no longer fits.
    for (const qint64 index : visible)
        result.erase(index);
    for (const qint64 index : visible) {
        if (qint64(result.size()) >= capacity)
            break;
        // The copy taken before erasing tells what was chosen, so a position just removed is not
        // added again.
        if (index >= 0 && index < count && !before.contains(index))
            result.insert(index);
    }
    return result;
}

std::vector<qint64> orderedIndexes(const std::vector<QString>& titles, const IndexSet& visible,
                                   ImageEditorBrushPresetSortOrder order)
{
    std::vector<qint64> result;
    for (const qint64 index : visible) {
        // The sort below indexes the keys by position, so a position without a title must not get
        // through.
        if (index >= 0 && index < qint64(titles.size()))
            result.push_back(index);
    }
    if (order == ImageEditorBrushPresetSortOrder::catalog)
        return result;
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QString> keys;
    // One key for every title, visible or not, so a file position indexes the list directly and
    // folding is done once per title rather than at each comparison.
    keys.reserve(titles.size());
    for (const QString& title : titles)
        keys.push_back(brushPresetSearchFolded(title));
    const bool descending = order == ImageEditorBrushPresetSortOrder::nameDescending;
    // Stable, so equal titles keep file order in both directions.
    std::ranges::stable_sort(result, [&](qint64 a, qint64 b) {
        const int comparison = collator.compare(keys[std::size_t(a)], keys[std::size_t(b)]);
        // Descending flips the comparison instead of reversing the sorted list, which would also
        // reverse equal titles.
        return descending ? comparison > 0 : comparison < 0;
    });
    return result;
}

} // namespace ImageEditorBrushPresetImportSelectionPolicy

QString brushPresetPrimarySummary(const ImageEditorBrushPreset& preset)
{
    // Hardness is stored as a fraction and shown as a percentage; the other three are only
    // rounded.
    return L10n::format(QStringLiteral("imageEditor.brushPreset.summaryPrimary"), qint64(std::round(preset.size)),
                        qint64(std::round(preset.hardness * 100)), qint64(std::round(preset.flow)),
                        qint64(std::round(preset.spacing)));
}

QString brushPresetTipSummary(const ImageEditorBrushPreset& preset)
{
    return L10n::format(QStringLiteral("imageEditor.brushPreset.summaryTip"), qint64(std::round(preset.tipRoundness)),
                        qint64(std::round(preset.tipAngleDegrees)), qint64(std::round(preset.smoothing)));
}

namespace ImageEditorBrushPresetLibraryThumbnailRenderer {

QSizeF tipSize(const ImageEditorBrushPreset& preset, QSizeF box)
{
    const double diameter = std::max(std::min(box.width(), box.height()) * 0.68, 1.0);
    // Roundness is a percentage here. In a box of 36 the diameter is 24.48, so roundness 50 gives
    // a height of 12.24, while 10 would give 2.448 and is raised to 4 to stay visible.
    return {diameter, std::max(preset.tipRoundness * diameter / 100, 4.0)};
}

QImage image(const ImageEditorBrushPreset& preset, qreal devicePixelRatio)
{
    // Rounded up so a fractional ratio still covers the whole side: 36 × 1.1 = 39.6 becomes 40
    // pixels. With the ratio set on the image, the drawing below stays in units of the 36 side.
    const int pixels = int(std::ceil(thumbnailSide * devicePixelRatio));
    QImage result(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds uninitialised pixels, and the corners outside the backdrop are never
    // painted.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(0, 0, thumbnailSide, thumbnailSide);
    QPainterPath backdrop;
    backdrop.addRoundedRect(bounds.adjusted(1, 1, -1, -1), 5, 5);
    painter.fillPath(backdrop, QColor::fromRgbF(0.12f, 0.12f, 0.12f));
    const QSizeF tip = tipSize(preset, bounds.size());
    // The same turn as the manager's thumbnails, so a tip looks alike in both.
    painter.translate(bounds.center());
    painter.rotate(preset.tipAngleDegrees);
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(-tip.width() / 2, -tip.height() / 2, tip.width(), tip.height()));
    // The gradient is circular; the clip gives it the tip's height. It is set after the rotation,
    // so it turns with the tip.
    painter.setClipPath(ellipse);
    QRadialGradient gradient(QPointF(0, 0), tip.width() * 0.5);
    // Held below 1 because a second stop at the same position replaces the first: hardness 1 would
    // lose its white core and leave the whole tip at 0.12 alpha.
    gradient.setColorAt(std::clamp(preset.hardness, 0.0, 0.98), QColor(255, 255, 255));
    gradient.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.12f));
    gradient.setSpread(QGradient::PadSpread);
    painter.fillRect(QRectF(-tip.width(), -tip.width(), tip.width() * 2, tip.width() * 2), gradient);
    return result;
}

} // namespace ImageEditorBrushPresetLibraryThumbnailRenderer

} // namespace nilt
