#pragma once

#include "figma/NiltFigmaAuthorizedMetadataError.h"

#include <QString>

#include <expected>

namespace nilt {

// A Figma personal access token that passed validation: 8 to 4096
// printable ASCII characters without blanks, trimmed of the white space and
// line breaks around it.
struct NiltFigmaPersonalAccessToken {
    QString rawValue;

    [[nodiscard]] static std::expected<NiltFigmaPersonalAccessToken, NiltFigmaAuthorizedMetadataError>
    make(const QString& text);

    friend bool operator==(const NiltFigmaPersonalAccessToken&, const NiltFigmaPersonalAccessToken&) = default;
};

} // namespace nilt
