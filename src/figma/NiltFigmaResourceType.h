#pragma once

#include "platform/EnumNames.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>

namespace nilt {

// The kind of Figma resource a link names. Its raw value is the path segment
// that names the kind in a link, and is its stored form; its title key is
// built from the case name.
enum class NiltFigmaResourceType {
    design,
    legacyFile,
    prototype,
    figJam,
    slides,
    slideDeck,
    site,
    buzz,
    make,
    communityFile,
};

template <>
struct EnumNames<NiltFigmaResourceType> {
    static constexpr std::array<std::string_view, 10> names{
        "design", "legacyFile", "prototype", "figJam", "slides", "slideDeck", "site", "buzz", "make", "communityFile"};
    static constexpr std::string_view titlePrefix = "nilt.figma.resource.";
};

// "community/file" spans two path segments.
QString rawValue(NiltFigmaResourceType type);
// Exact and case-sensitive; nothing for any other text.
std::optional<NiltFigmaResourceType> resourceTypeFromRawValue(QStringView rawValue);

// What an import of a link will do. The raw value is the case name.
enum class NiltFigmaPlannedImportScope { designDocument, figJamBoard, previewOnly };

template <>
struct EnumNames<NiltFigmaPlannedImportScope> {
    static constexpr std::array<std::string_view, 3> names{"designDocument", "figJamBoard", "previewOnly"};
    static constexpr std::string_view titlePrefix = "nilt.figma.scope.";
};

NiltFigmaPlannedImportScope plannedImportScope(NiltFigmaResourceType type);

// The authorization state shown for a link. The raw value is the case name.
enum class NiltFigmaAuthorizationState { notChecked };

template <>
struct EnumNames<NiltFigmaAuthorizationState> {
    static constexpr std::array<std::string_view, 1> names{"notChecked"};
    static constexpr std::string_view titlePrefix = "nilt.figma.authorization.";
};

} // namespace nilt
