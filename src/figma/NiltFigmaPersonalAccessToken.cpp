#include "figma/NiltFigmaPersonalAccessToken.h"

#include <algorithm>

namespace nilt {

std::expected<NiltFigmaPersonalAccessToken, NiltFigmaAuthorizedMetadataError>
NiltFigmaPersonalAccessToken::validating(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype length = trimmed.size();
    if (length < minimumLength || length > maximumLength)
        return std::unexpected(NiltFigmaAuthorizedMetadataError::invalidCredential);
    // Visible ASCII only: one UTF-16 unit per character, so the length
    // above counted characters.
    if (!std::ranges::all_of(trimmed, [](QChar c) { return c.unicode() >= 0x21 && c.unicode() <= 0x7E; }))
        return std::unexpected(NiltFigmaAuthorizedMetadataError::invalidCredential);
    return NiltFigmaPersonalAccessToken(trimmed);
}

} // namespace nilt
