#include "paint/ImageEditorBrushPresetQuery.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace nilt {

std::vector<ImageEditorBrushPreset> ImageEditorBrushPresetQuery::filteredPresets(
    const std::vector<ImageEditorBrushPreset>& presets) const
{
    const QStringList terms = searchText.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const auto matches = [&](const ImageEditorBrushPreset& preset) {
        if (scope == ImageEditorBrushPresetScope::builtIn && !preset.isBuiltIn)
            return false;
        if (scope == ImageEditorBrushPresetScope::custom && preset.isBuiltIn)
            return false;
        if (collection == ImageEditorBrushPresetCollection::favorites && !favoriteIDs.contains(preset.id))
            return false;
        const QString title = preset.displayName();
        return std::ranges::all_of(terms, [&](const QString& term) { return title.contains(term, Qt::CaseInsensitive); });
    };

    std::vector<ImageEditorBrushPreset> found;
    if (collection == ImageEditorBrushPresetCollection::recent) {
        for (const QString& id : recentIDs) {
            const auto it = std::ranges::find(presets, id, &ImageEditorBrushPreset::id);
            if (it != presets.end() && matches(*it))
                found.push_back(*it);
        }
    } else {
        std::ranges::copy_if(presets, std::back_inserter(found), matches);
    }
    if (sortOrder == ImageEditorBrushPresetSortOrder::catalog)
        return found;
    const bool ascending = sortOrder == ImageEditorBrushPresetSortOrder::nameAscending;
    std::ranges::stable_sort(found, [&](const ImageEditorBrushPreset& a, const ImageEditorBrushPreset& b) {
        const int order = QString::localeAwareCompare(a.displayName(), b.displayName());
        return ascending ? order < 0 : order > 0;
    });
    return found;
}

} // namespace nilt
