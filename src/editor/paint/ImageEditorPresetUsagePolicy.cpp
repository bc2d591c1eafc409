/*
 * Cleans, stores and reads back the favourite and recent preset ids. Saving normalizes the lists
 * before turning them into JSON; loading parses the record strictly and then normalizes what it
 * held, so both directions apply the same rules. Parsing reports what is wrong as an error text,
 * but load drops that text and falls back to empty lists.
 */
#include "editor/paint/ImageEditorPresetUsagePolicy.h"

#include "platform/StoredJsonRecord.h"
#include "platform/TextRules.h"

#include <QJsonArray>

#include <unordered_set>

namespace nilt::ImageEditorPresetUsagePolicy {
namespace {

// Reads one list, all or nothing: a single element that is not a string rejects the whole list,
// with an error that names the key.
std::expected<std::vector<QString>, QString> stringList(const QJsonObject& object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    // A missing key gives an undefined value, which is no array, so it fails here as well.
    if (!value.isArray())
        return std::unexpected(QStringLiteral("%1: expected an array of strings").arg(key));
    const QJsonArray array = value.toArray();
    std::vector<QString> ids;
    ids.reserve(std::size_t(array.size()));
    for (const QJsonValue& element : array) {
        if (!element.isString())
            return std::unexpected(QStringLiteral("%1: expected an array of strings").arg(key));
        ids.push_back(element.toString());
    }
    return ids;
}

QJsonArray toArray(const std::vector<QString>& ids)
{
    QJsonArray array;
    for (const QString& id : ids)
        array.append(id);
    return array;
}

} // namespace

// Trims the ids, drops blank ones and keeps the first of each duplicate in the original order: " a
// ", "b", "" and "a" give "a" and "b".
std::vector<QString> normalizedIDs(const std::vector<QString>& ids)
{
    std::vector<QString> result;
    std::unordered_set<QString> seen;
    for (const QString& id : ids) {
        QString trimmed = TextRules::trimmedWhitespaceAndNewlines(id);
        // The set is given the trimmed text, so ids that differ only in outer whitespace count as
        // one. It takes a copy, which leaves the string free to be moved into the result.
        if (trimmed.isEmpty() || !seen.insert(trimmed).second)
            continue;
        result.push_back(std::move(trimmed));
    }
    return result;
}

ImageEditorPresetUsageLists normalized(const ImageEditorPresetUsageLists& usage)
{
    ImageEditorPresetUsageLists result{normalizedIDs(usage.favoriteIDs), normalizedIDs(usage.recentIDs)};
    // Cut only after duplicates are gone, so that they use up no places. The ids at the end of the
    // list are the ones lost; favourites have no limit.
    if (result.recentIDs.size() > recentLimit)
        result.recentIDs.resize(recentLimit);
    return result;
}

ImageEditorPresetUsageLists retainingKnownIDs(const ImageEditorPresetUsageLists& usage,
                                              const std::set<QString>& knownIDs)
{
    // Normalized first, so that the lookup sees trimmed ids. The recent list is therefore already
    // cut when unknown ids go, and later ones do not move up to fill the gaps.
    ImageEditorPresetUsageLists result = normalized(usage);
    const auto unknown = [&](const QString& id) { return !knownIDs.contains(id); };
    std::erase_if(result.favoriteIDs, unknown);
    std::erase_if(result.recentIDs, unknown);
    return result;
}

// The two key names must stay the same as those read in usageFromJson, which requires both.
QJsonObject toJson(const ImageEditorPresetUsageLists& usage)
{
    return {
        {QStringLiteral("favoriteIDs"), toArray(usage.favoriteIDs)},
        {QStringLiteral("recentIDs"), toArray(usage.recentIDs)},
    };
}

// Returns the ids as they were stored, neither trimmed nor limited; load does that afterwards.
std::expected<ImageEditorPresetUsageLists, QString> usageFromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a preset usage object"));
    const QJsonObject object = value.toObject();
    auto favorites = stringList(object, QLatin1String("favoriteIDs"));
    if (!favorites)
        return std::unexpected(favorites.error());
    auto recents = stringList(object, QLatin1String("recentIDs"));
    if (!recents)
        return std::unexpected(recents.error());
    return ImageEditorPresetUsageLists{std::move(*favorites), std::move(*recents)};
}

ImageEditorPresetUsageLists load(const UserDefaults& defaults, QLatin1String key)
{
    const std::optional<QJsonObject> object = storedJsonObject(defaults, key);
    // An absent record and one that fails to parse both end as empty lists, so the caller cannot
    // tell them apart.
    if (!object)
        return {};
    const auto usage = usageFromJson(*object);
    if (!usage)
        return {};
    return normalized(*usage);
}

void save(UserDefaults& defaults, QLatin1String key, const ImageEditorPresetUsageLists& usage)
{
    storeJsonRecord(defaults, key, toJson(normalized(usage)));
}

} // namespace nilt::ImageEditorPresetUsagePolicy
