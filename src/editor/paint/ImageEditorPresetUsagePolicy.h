#pragma once

#include <QJsonObject>
#include <QLatin1String>
#include <QString>

#include <cstddef>
#include <expected>
#include <set>
#include <utility>
#include <vector>

namespace nilt {

class UserDefaults;

// The favourites and recents of one kind of preset (brushes or layer
// styles): ids in the order marked, and ids newest first.
struct ImageEditorPresetUsageLists {
    std::vector<QString> favoriteIDs;
    std::vector<QString> recentIDs;

    friend bool operator==(const ImageEditorPresetUsageLists&, const ImageEditorPresetUsageLists&) = default;
};

// The cleaning shared by brush and layer style preset usage.
namespace ImageEditorPresetUsagePolicy {

inline constexpr std::size_t recentLimit = 8;

// Each id trimmed of white space and line breaks at both ends; empty ids and
// repeats (exact text, the first wins) dropped; order kept.
std::vector<QString> normalizedIDs(const std::vector<QString>& ids);

// Both lists normalised, then the recents cut to their first eight.
// Favourites have no limit.
ImageEditorPresetUsageLists normalized(const ImageEditorPresetUsageLists& usage);

// Normalised as above (so the recents are cut before filtering), then only
// the ids of existing presets kept, in their order.
ImageEditorPresetUsageLists retainingKnownIDs(const ImageEditorPresetUsageLists& usage,
                                              const std::set<QString>& knownIDs);

// The stored form {"favoriteIDs": [...], "recentIDs": [...]}: both keys
// written, both required, each an array of strings.
QJsonObject toJson(const ImageEditorPresetUsageLists& usage);
std::expected<ImageEditorPresetUsageLists, QString> usageFromJson(const QJsonValue& value);

// The record stored under `key`, normalised; two empty lists when nothing is
// stored or it does not decode. Silent; the stored data stays.
ImageEditorPresetUsageLists load(const UserDefaults& defaults, QLatin1String key);
// Stores the lists normalised under `key`.
void save(UserDefaults& defaults, QLatin1String key, const ImageEditorPresetUsageLists& usage);

} // namespace ImageEditorPresetUsagePolicy

// The favourite and recent presets of one kind, stored together as one JSON
// record under `Kind::defaultsKey` in the user defaults. Always built
// through `make`, so it is always clean.
template <typename Kind>
struct ImageEditorPresetUsagePreferences {
    std::vector<QString> favoriteIDs; // in the order they were marked
    std::vector<QString> recentIDs; // newest first, at most eight

    static constexpr QLatin1String defaultsKey = Kind::defaultsKey;
    static constexpr std::size_t recentLimit = ImageEditorPresetUsagePolicy::recentLimit;

    // Trimmed, empty and repeated ids dropped, order kept.
    static std::vector<QString> normalizedIDs(const std::vector<QString>& ids)
    {
        return ImageEditorPresetUsagePolicy::normalizedIDs(ids);
    }
    // Both lists normalised, the recents cut to eight.
    static ImageEditorPresetUsagePreferences make(const std::vector<QString>& favoriteIDs,
                                                  const std::vector<QString>& recentIDs)
    {
        return fromLists(ImageEditorPresetUsagePolicy::normalized({favoriteIDs, recentIDs}));
    }
    // As `make`, then only ids in `validIDs` kept, order kept.
    static ImageEditorPresetUsagePreferences pruned(const std::set<QString>& validIDs,
                                                    const std::vector<QString>& favoriteIDs,
                                                    const std::vector<QString>& recentIDs)
    {
        return fromLists(ImageEditorPresetUsagePolicy::retainingKnownIDs({favoriteIDs, recentIDs}, validIDs));
    }

    // The stored record made clean; two empty lists when nothing is stored
    // or it does not decode. Silent; the stored data stays.
    static ImageEditorPresetUsagePreferences load(const UserDefaults& defaults)
    {
        return fromLists(ImageEditorPresetUsagePolicy::load(defaults, defaultsKey));
    }
    static void save(UserDefaults& defaults, const std::vector<QString>& favoriteIDs,
                     const std::vector<QString>& recentIDs)
    {
        ImageEditorPresetUsagePolicy::save(defaults, defaultsKey, {favoriteIDs, recentIDs});
    }

    [[nodiscard]] ImageEditorPresetUsageLists lists() const { return {favoriteIDs, recentIDs}; }

    friend bool operator==(const ImageEditorPresetUsagePreferences&,
                           const ImageEditorPresetUsagePreferences&) = default;

private:
    static ImageEditorPresetUsagePreferences fromLists(ImageEditorPresetUsageLists lists)
    {
        return {std::move(lists.favoriteIDs), std::move(lists.recentIDs)};
    }
};

} // namespace nilt
