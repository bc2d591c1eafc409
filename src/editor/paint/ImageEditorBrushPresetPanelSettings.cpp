/*
 * Maps the preset manager's display choices to symbol names and grid metrics, and keeps three of
 * them in the user defaults. Loading reads the three keys together through one template that
 * replaces missing or unknown text with a default, while saving writes one setting at a time. The
 * symbol and metric functions depend on nothing but their argument.
 */
#include "editor/paint/ImageEditorBrushPresetPanelSettings.h"

#include "platform/UserDefaults.h"

#include <utility>

namespace nilt {
namespace {

// The stored text is matched against the case names of E, so renaming a case in EnumNames makes
// text saved under the old name load as the fallback.
template <NamedEnum E>
E loaded(const UserDefaults& defaults, QLatin1String key, E fallback)
{
    const std::optional<QString> stored = defaults.stringValue(key);
    if (!stored)
        return fallback;
    return fromString<E>(*stored).value_or(fallback);
}

} // namespace

QString symbolName(ImageEditorBrushPresetCollection collection)
{
    switch (collection) {
    case ImageEditorBrushPresetCollection::all:
        return QStringLiteral("square.grid.2x2");
    case ImageEditorBrushPresetCollection::favorites:
        return QStringLiteral("star.fill");
    case ImageEditorBrushPresetCollection::recent:
        return QStringLiteral("clock.fill");
    }
    return {};
}

QString symbolName(ImageEditorBrushPresetPanelLayout layout)
{
    return layout == ImageEditorBrushPresetPanelLayout::list ? QStringLiteral("list.bullet")
                                                             : QStringLiteral("square.grid.2x2");
}

QString symbolName(ImageEditorBrushPresetGridDensity density)
{
    switch (density) {
    case ImageEditorBrushPresetGridDensity::compact:
        return QStringLiteral("square.grid.3x3");
    case ImageEditorBrushPresetGridDensity::regular:
        return QStringLiteral("square.grid.2x2");
    case ImageEditorBrushPresetGridDensity::large:
        return QStringLiteral("rectangle.grid.1x2");
    }
    return {};
}

QString symbolName(ImageEditorBrushPresetSortOrder order)
{
    switch (order) {
    case ImageEditorBrushPresetSortOrder::catalog:
        return QStringLiteral("list.bullet");
    case ImageEditorBrushPresetSortOrder::nameAscending:
        return QStringLiteral("arrow.up");
    case ImageEditorBrushPresetSortOrder::nameDescending:
        return QStringLiteral("arrow.down");
    }
    return {};
}

// Relies on the declaration order compact, regular, large: 3 - 0 = 3 columns, 3 - 1 = 2 and 3 - 2
// = 1. Reordering the cases would change the counts, and a fourth case would get 0 columns.
int columnCount(ImageEditorBrushPresetGridDensity density) { return 3 - int(std::to_underlying(density)); }

double thumbnailSize(ImageEditorBrushPresetGridDensity density)
{
    switch (density) {
    case ImageEditorBrushPresetGridDensity::compact:
        return 36;
    case ImageEditorBrushPresetGridDensity::regular:
        return 58;
    case ImageEditorBrushPresetGridDensity::large:
        return 80;
    }
    // A value outside the enumerators gets the regular size, as in tileMinimumHeight().
    return 58;
}

double tileMinimumHeight(ImageEditorBrushPresetGridDensity density)
{
    switch (density) {
    case ImageEditorBrushPresetGridDensity::compact:
        return 72;
    case ImageEditorBrushPresetGridDensity::regular:
        return 92;
    case ImageEditorBrushPresetGridDensity::large:
        return 118;
    }
    return 92;
}

ImageEditorBrushPresetPanelSettings ImageEditorBrushPresetPanelSettings::load(const UserDefaults& defaults)
{
    // A default-constructed record supplies the fallbacks, so the member initialisers are the one
    // place that sets the defaults.
    const ImageEditorBrushPresetPanelSettings fallback;
    // Filled by position, so the order must follow the member declarations.
    return {loaded(defaults, layoutDefaultsKey, fallback.layout),
            loaded(defaults, gridDensityDefaultsKey, fallback.gridDensity),
            loaded(defaults, sortOrderDefaultsKey, fallback.sortOrder)};
}

void ImageEditorBrushPresetPanelSettings::save(UserDefaults& defaults, ImageEditorBrushPresetPanelLayout layout)
{
    // The argument type picks the overload and with it the key, so the other two settings stay as
    // stored.
    defaults.setString(layoutDefaultsKey, toString(layout));
}

void ImageEditorBrushPresetPanelSettings::save(UserDefaults& defaults, ImageEditorBrushPresetGridDensity density)
{
    defaults.setString(gridDensityDefaultsKey, toString(density));
}

void ImageEditorBrushPresetPanelSettings::save(UserDefaults& defaults, ImageEditorBrushPresetSortOrder order)
{
    defaults.setString(sortOrderDefaultsKey, toString(order));
}

} // namespace nilt
