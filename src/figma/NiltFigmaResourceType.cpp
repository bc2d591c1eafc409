/*
 * Maps resource kinds to their link text and back through one table indexed by enum value, and
 * picks how far an import of each kind goes.
 */
#include "figma/NiltFigmaResourceType.h"

namespace nilt {
namespace {

// Indexed by the enum's numeric value, so the order must follow the enumerators: "file" at 1
// belongs to legacyFile. The assert below checks the count, not the order.
constexpr std::array<std::string_view, 10> rawValues{"design", "file", "proto", "board", "slides",
                                                     "deck",   "site", "buzz",  "make",  "community/file"};
static_assert(rawValues.size() == caseCount<NiltFigmaResourceType>());

} // namespace

QString rawValue(NiltFigmaResourceType type)
{
    const auto index = std::size_t(std::to_underlying(type));
    // A value cast from outside the enumerators gives a null string instead of reading past the
    // table.
    if (index >= rawValues.size())
        return {};
    return QString::fromLatin1(rawValues[index].data(), qsizetype(rawValues[index].size()));
}

std::optional<NiltFigmaResourceType> resourceTypeFromRawValue(QStringView text)
{
    for (std::size_t i = 0; i < rawValues.size(); ++i) {
        if (text == QLatin1String(rawValues[i].data(), qsizetype(rawValues[i].size())))
            return static_cast<NiltFigmaResourceType>(i);
    }
    return std::nullopt;
}

NiltFigmaPlannedImportScope plannedImportScope(NiltFigmaResourceType type)
{
    switch (type) {
    case NiltFigmaResourceType::design:
    case NiltFigmaResourceType::legacyFile:
    case NiltFigmaResourceType::prototype:
        return NiltFigmaPlannedImportScope::designDocument;
    case NiltFigmaResourceType::figJam:
        return NiltFigmaPlannedImportScope::figJamBoard;
    case NiltFigmaResourceType::slides:
    case NiltFigmaResourceType::slideDeck:
    case NiltFigmaResourceType::site:
    case NiltFigmaResourceType::buzz:
    case NiltFigmaResourceType::make:
    case NiltFigmaResourceType::communityFile:
        return NiltFigmaPlannedImportScope::previewOnly;
    }
    // Reached only by a value that is none of the enumerators.
    return NiltFigmaPlannedImportScope::previewOnly;
}

} // namespace nilt
