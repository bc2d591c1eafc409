/*
 * Holds the favourite and recent preset ids as one stored preferences record. The rules for the
 * lists belong to ImageEditorPresetUsagePolicy; the code here passes them through it on the way in
 * and on the way out.
 */
#include "styles/ImageEditorLayerStylePresetUsagePreferences.h"

#include "platform/StoredJsonRecord.h"

namespace nilt {
namespace {

ImageEditorLayerStylePresetUsagePreferences fromLists(ImageEditorPresetUsageLists lists)
{
    return {std::move(lists.favoriteIDs), std::move(lists.recentIDs)};
}

} // namespace

ImageEditorLayerStylePresetUsagePreferences ImageEditorLayerStylePresetUsagePreferences::make(
    const std::vector<QString>& favoriteIDs, const std::vector<QString>& recentIDs)
{
    return fromLists(ImageEditorPresetUsagePolicy::normalized({favoriteIDs, recentIDs}));
}

ImageEditorLayerStylePresetUsagePreferences ImageEditorLayerStylePresetUsagePreferences::pruned(
    const std::set<QString>& validIDs, const std::vector<QString>& favoriteIDs,
    const std::vector<QString>& recentIDs)
{
    // Only returns the reduced lists; a caller that wants them stored has to save them.
    return fromLists(ImageEditorPresetUsagePolicy::retainingKnownIDs({favoriteIDs, recentIDs}, validIDs));
}

ImageEditorLayerStylePresetUsagePreferences
ImageEditorLayerStylePresetUsagePreferences::load(const UserDefaults& defaults)
{
    const std::optional<QJsonObject> object = storedJsonObject(defaults, defaultsKey);
    // A missing record and one the policy cannot read both give empty lists, so loading has no
    // failure to handle.
    if (!object)
        return {};
    auto usage = ImageEditorPresetUsagePolicy::usageFromJson(*object);
    if (!usage)
        return {};
    // Normalised again on loading, so the result does not depend on how the record was written.
    return fromLists(ImageEditorPresetUsagePolicy::normalized(*usage));
}

void ImageEditorLayerStylePresetUsagePreferences::save(UserDefaults& defaults,
                                                       const std::vector<QString>& favoriteIDs,
                                                       const std::vector<QString>& recentIDs)
{
    // Goes through make, so lists passed in raw are normalised before they are stored.
    storeJsonRecord(defaults, defaultsKey, ImageEditorPresetUsagePolicy::toJson(make(favoriteIDs, recentIDs).lists()));
}

} // namespace nilt
