/*
 * Puts the brush presets' favourite and recent ids through ImageEditorPresetUsagePolicy, which
 * does the actual work, and converts its lists back to this type. load() and save() pass the same
 * defaultsKey, so they address the same stored entry.
 */
#include "editor/paint/ImageEditorBrushPresetUsagePreferences.h"

namespace nilt {
namespace {

// Takes the lists by value so that their contents can be moved out.
ImageEditorBrushPresetUsagePreferences fromLists(ImageEditorPresetUsageLists lists)
{
    return {std::move(lists.favoriteIDs), std::move(lists.recentIDs)};
}

} // namespace

ImageEditorBrushPresetUsagePreferences
ImageEditorBrushPresetUsagePreferences::make(const std::vector<QString>& favoriteIDs,
                                             const std::vector<QString>& recentIDs)
{
    // The lists are passed by position, favourites before recents. Both have the same type here,
    // so the compiler would not notice a swap.
    return fromLists(ImageEditorPresetUsagePolicy::normalized({favoriteIDs, recentIDs}));
}

ImageEditorBrushPresetUsagePreferences ImageEditorBrushPresetUsagePreferences::pruned(
    const std::set<QString>& validIDs, const std::vector<QString>& favoriteIDs, const std::vector<QString>& recentIDs)
{
    return fromLists(ImageEditorPresetUsagePolicy::retainingKnownIDs({favoriteIDs, recentIDs}, validIDs));
}

ImageEditorBrushPresetUsagePreferences ImageEditorBrushPresetUsagePreferences::load(const UserDefaults& defaults)
{
    return fromLists(ImageEditorPresetUsagePolicy::load(defaults, defaultsKey));
}

void ImageEditorBrushPresetUsagePreferences::save(UserDefaults& defaults, const std::vector<QString>& favoriteIDs,
                                                  const std::vector<QString>& recentIDs)
{
    ImageEditorPresetUsagePolicy::save(defaults, defaultsKey, {favoriteIDs, recentIDs});
}

} // namespace nilt
