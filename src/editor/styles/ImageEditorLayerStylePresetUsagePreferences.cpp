/*
 * Binds the shared preset usage policy to layer style presets: each function hands its two id
 * lists to the policy, and those that return something convert its lists back through fromLists.
 * The braces are positional and both parameters have the same type, so swapping favourites and
 * recents would still compile.
 */
#include "editor/styles/ImageEditorLayerStylePresetUsagePreferences.h"

namespace nilt {
namespace {

ImageEditorLayerStylePresetUsagePreferences fromLists(ImageEditorPresetUsageLists lists)
{
    // The lists arrive by value, so their ids can be moved on rather than copied.
    return {std::move(lists.favoriteIDs), std::move(lists.recentIDs)};
}

} // namespace

ImageEditorLayerStylePresetUsagePreferences
ImageEditorLayerStylePresetUsagePreferences::make(const std::vector<QString>& favoriteIDs,
                                                  const std::vector<QString>& recentIDs)
{
    return fromLists(ImageEditorPresetUsagePolicy::normalized({favoriteIDs, recentIDs}));
}

ImageEditorLayerStylePresetUsagePreferences ImageEditorLayerStylePresetUsagePreferences::pruned(
    const std::set<QString>& validIDs, const std::vector<QString>& favoriteIDs, const std::vector<QString>& recentIDs)
{
    // validIDs has to cover the built-in presets as well as the custom ones, since the lists may
    // name either.
    return fromLists(ImageEditorPresetUsagePolicy::retainingKnownIDs({favoriteIDs, recentIDs}, validIDs));
}

ImageEditorLayerStylePresetUsagePreferences
ImageEditorLayerStylePresetUsagePreferences::load(const UserDefaults& defaults)
{
    return fromLists(ImageEditorPresetUsagePolicy::load(defaults, defaultsKey));
}

void ImageEditorLayerStylePresetUsagePreferences::save(UserDefaults& defaults, const std::vector<QString>& favoriteIDs,
                                                       const std::vector<QString>& recentIDs)
{
    ImageEditorPresetUsagePolicy::save(defaults, defaultsKey, {favoriteIDs, recentIDs});
}

} // namespace nilt
