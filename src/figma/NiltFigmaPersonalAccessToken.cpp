#include "figma/NiltFigmaPersonalAccessToken.h"

#include <algorithm>

namespace nilt {

std::expected<NiltFigmaPersonalAccessToken, NiltFigmaAuthorizedMetadataError>
NiltFigmaPersonalAccessToken::make(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Every accepted character is ASCII, so characters and scalars agree.
    const bool printable = std::ranges::all_of(trimmed, [](QChar c) { return c.unicode() >= 0x21 && c.unicode() <= 0x7E; });
    if (!printable || trimmed.size() < 8 || trimmed.size() > 4096)
        return std::unexpected(NiltFigmaAuthorizedMetadataError::invalidCredential);
    return NiltFigmaPersonalAccessToken{trimmed};
}

} // namespace nilt
