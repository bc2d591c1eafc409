#pragma once

#include "editor/paint/ImageEditorBrushPreset.h"
#include "platform/EnumNames.h"

#include <QSet>
#include <QString>

#include <vector>

namespace nilt {

enum class ImageEditorBrushPresetScope { all, builtIn, custom };

template <>
struct EnumNames<ImageEditorBrushPresetScope> {
    static constexpr std::array<std::string_view, 3> names{"all", "builtIn", "custom"};
};

enum class ImageEditorBrushPresetCollection { all, favorites, recent };

template <>
struct EnumNames<ImageEditorBrushPresetCollection> {
    static constexpr std::array<std::string_view, 3> names{"all", "favorites", "recent"};
};

enum class ImageEditorBrushPresetSortOrder { catalog, nameAscending, nameDescending };

template <>
struct EnumNames<ImageEditorBrushPresetSortOrder> {
    static constexpr std::array<std::string_view, 3> names{"catalog", "nameAscending", "nameDescending"};
};

// A search of the brush presets: which ones, found how, in what order.
struct ImageEditorBrushPresetQuery {
    // Words that must all occur in the preset's title, ignoring case.
    QString searchText;
    ImageEditorBrushPresetScope scope = ImageEditorBrushPresetScope::all;
    ImageEditorBrushPresetCollection collection = ImageEditorBrushPresetCollection::all;
    ImageEditorBrushPresetSortOrder sortOrder = ImageEditorBrushPresetSortOrder::catalog;
    QSet<QString> favoriteIDs;
    std::vector<QString> recentIDs; // most recent first

    // The matching presets: in the given order for the catalogue order, or
    // by title (ties keep that order). The recent collection in catalogue
    // order keeps the order of use.
    [[nodiscard]] std::vector<ImageEditorBrushPreset> filteredPresets(
        const std::vector<ImageEditorBrushPreset>& presets) const;
};

} // namespace nilt
