/*
 * Names the reasons a Figma link text can be refused and gives each one a text name through the
 * EnumNames specialisation, next to a shared title prefix.
 */
#pragma once

#include "platform/EnumNames.h"

#include <array>
#include <string_view>

namespace nilt {

// Why a link text was refused. The parser reports the first failing check
// of its fixed order.
enum class NiltFigmaLinkParserError {
    emptyInput,
    inputTooLong,
    malformedURL,
    insecureScheme,
    untrustedHost,
    credentialsNotAllowed,
    customPortNotAllowed,
    fragmentNotAllowed,
    unsupportedResourceType,
    invalidFileKey,
    invalidFileName,
    duplicateSelector,
    invalidNodeID,
    invalidVersionID,
};

template <>
struct EnumNames<NiltFigmaLinkParserError> {
    // Same order as the enumerators, so a new reason needs its name at the matching place and a
    // larger size. A list shorter than the size still compiles, and the missing names are then
    // empty.
    static constexpr std::array<std::string_view, 14> names{
        "emptyInput",           "inputTooLong",       "malformedURL",
        "insecureScheme",       "untrustedHost",      "credentialsNotAllowed",
        "customPortNotAllowed", "fragmentNotAllowed", "unsupportedResourceType",
        "invalidFileKey",       "invalidFileName",    "duplicateSelector",
        "invalidNodeID",        "invalidVersionID"};
    static constexpr std::string_view titlePrefix = "nilt.figma.error.";
};

} // namespace nilt
