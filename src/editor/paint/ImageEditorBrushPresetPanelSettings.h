#pragma once

#include "platform/EnumNames.h"

#include <QLatin1String>
#include <QString>

namespace nilt {

class UserDefaults;

// What the preset manager shows and how. Scope and collection start at `all`
// with every manager; layout, grid density and sort order are remembered in
// the user defaults.
enum class ImageEditorBrushPresetScope { all, builtIn, custom };
enum class ImageEditorBrushPresetCollection { all, favorites, recent };
enum class ImageEditorBrushPresetPanelLayout { list, grid };
enum class ImageEditorBrushPresetGridDensity { compact, regular, large };
enum class ImageEditorBrushPresetSortOrder { catalog, nameAscending, nameDescending };

template <>
struct EnumNames<ImageEditorBrushPresetScope> {
    static constexpr std::array<std::string_view, 3> names{"all", "builtIn", "custom"};
    static constexpr std::string_view titlePrefix = "imageEditor.brushPreset.scope.";
};
template <>
struct EnumNames<ImageEditorBrushPresetCollection> {
    static constexpr std::array<std::string_view, 3> names{"all", "favorites", "recent"};
    static constexpr std::string_view titlePrefix = "imageEditor.brushPreset.collection.";
};
template <>
struct EnumNames<ImageEditorBrushPresetPanelLayout> {
    static constexpr std::array<std::string_view, 2> names{"list", "grid"};
    static constexpr std::string_view titlePrefix = "imageEditor.brushPreset.layout.";
};
template <>
struct EnumNames<ImageEditorBrushPresetGridDensity> {
    static constexpr std::array<std::string_view, 3> names{"compact", "regular", "large"};
    static constexpr std::string_view titlePrefix = "imageEditor.brushPreset.gridDensity.";
};
template <>
struct EnumNames<ImageEditorBrushPresetSortOrder> {
    static constexpr std::array<std::string_view, 3> names{"catalog", "nameAscending", "nameDescending"};
    static constexpr std::string_view titlePrefix = "imageEditor.brushPreset.sort.";
};

// The system symbol names of the manager's pickers and menus (the scope has
// none).
[[nodiscard]] QString symbolName(ImageEditorBrushPresetCollection collection);
[[nodiscard]] QString symbolName(ImageEditorBrushPresetPanelLayout layout);
[[nodiscard]] QString symbolName(ImageEditorBrushPresetGridDensity density);
[[nodiscard]] QString symbolName(ImageEditorBrushPresetSortOrder order);

// Grid metrics in points: the denser the grid, the more columns and the
// smaller the tiles.
[[nodiscard]] int columnCount(ImageEditorBrushPresetGridDensity density);
[[nodiscard]] double thumbnailSize(ImageEditorBrushPresetGridDensity density);
[[nodiscard]] double tileMinimumHeight(ImageEditorBrushPresetGridDensity density);

// The three remembered settings. Loading falls back to the default on an
// absent or unknown stored text (exact, case-sensitive match); saving
// writes the case name and nothing else.
struct ImageEditorBrushPresetPanelSettings {
    ImageEditorBrushPresetPanelLayout layout = ImageEditorBrushPresetPanelLayout::list;
    ImageEditorBrushPresetGridDensity gridDensity = ImageEditorBrushPresetGridDensity::regular;
    ImageEditorBrushPresetSortOrder sortOrder = ImageEditorBrushPresetSortOrder::catalog;

    static constexpr QLatin1String layoutDefaultsKey{"trelm.nilt.imageEditor.brushPresetPanelLayout"};
    static constexpr QLatin1String gridDensityDefaultsKey{"trelm.nilt.imageEditor.brushPresetGridDensity"};
    static constexpr QLatin1String sortOrderDefaultsKey{"trelm.nilt.imageEditor.brushPresetSortOrder"};

    static ImageEditorBrushPresetPanelSettings load(const UserDefaults& defaults);
    static void save(UserDefaults& defaults, ImageEditorBrushPresetPanelLayout layout);
    static void save(UserDefaults& defaults, ImageEditorBrushPresetGridDensity density);
    static void save(UserDefaults& defaults, ImageEditorBrushPresetSortOrder order);

    friend bool operator==(const ImageEditorBrushPresetPanelSettings&,
                           const ImageEditorBrushPresetPanelSettings&) = default;
};

} // namespace nilt
