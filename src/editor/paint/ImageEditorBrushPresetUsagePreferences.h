#pragma once

#include "editor/paint/ImageEditorPresetUsagePolicy.h"

#include <QLatin1String>
#include <QString>

#include <set>
#include <vector>

namespace nilt {

class UserDefaults;

// The favourite and recent brush presets, stored together as one JSON record
// in the user defaults. Always built through `make`, so it is always clean.
struct ImageEditorBrushPresetUsagePreferences {
    std::vector<QString> favoriteIDs; // in the order they were marked
    std::vector<QString> recentIDs; // newest first, at most eight

    static constexpr QLatin1String defaultsKey{"trelm.nilt.imageEditor.brushPresetUsage"};

    // Trimmed, empty and repeated ids dropped, order kept.
    static std::vector<QString> normalizedIDs(const std::vector<QString>& ids)
    {
        return ImageEditorPresetUsagePolicy::normalizedIDs(ids);
    }
    // Both lists normalised, the recents cut to eight.
    static ImageEditorBrushPresetUsagePreferences make(const std::vector<QString>& favoriteIDs,
                                                       const std::vector<QString>& recentIDs);
    // As `make`, then only ids in `validIDs` kept, order kept.
    static ImageEditorBrushPresetUsagePreferences pruned(const std::set<QString>& validIDs,
                                                         const std::vector<QString>& favoriteIDs,
                                                         const std::vector<QString>& recentIDs);

    // The stored record made clean; two empty lists when nothing is stored
    // or it does not decode. Silent; the stored data stays.
    static ImageEditorBrushPresetUsagePreferences load(const UserDefaults& defaults);
    static void save(UserDefaults& defaults, const std::vector<QString>& favoriteIDs,
                     const std::vector<QString>& recentIDs);

    [[nodiscard]] ImageEditorPresetUsageLists lists() const { return {favoriteIDs, recentIDs}; }

    friend bool operator==(const ImageEditorBrushPresetUsagePreferences&,
                           const ImageEditorBrushPresetUsagePreferences&) = default;
};

} // namespace nilt
