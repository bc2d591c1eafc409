/*
 * Finds a Figma link in shared text by trying the whole text first and then the single link
 * detected inside it; both go through the same strict parser.
 */
#include "figma/NiltFigmaSharedTextInput.h"

#include "figma/NiltFigmaLinkParser.h"
#include "platform/LinkDetector.h"
#include "platform/TextRules.h"

namespace nilt::NiltFigmaSharedTextInput {

std::optional<NiltFigmaLinkPreview> preview(QStringView text)
{
    if (std::expected<NiltFigmaLinkPreview, NiltFigmaLinkParserError> strict = NiltFigmaLinkParser::parse(text))
        return std::move(*strict);
    // The limit is counted after trimming and checked before detection, so overlong text is never
    // scanned for links.
    const QString trimmed = TextRules::trimmedWhitespaceAndNewlines(text);
    if (trimmed.isEmpty() || TextRules::characterCount(trimmed) > NiltFigmaLinkParser::maximumInputLength)
        return std::nullopt;
    const std::vector<QString> links = LinkDetector::links(trimmed);
    if (links.size() != 1)
        return std::nullopt;
    std::expected<NiltFigmaLinkPreview, NiltFigmaLinkParserError> found = NiltFigmaLinkParser::parse(links.front());
    if (!found)
        return std::nullopt;
    return std::move(*found);
}

} // namespace nilt::NiltFigmaSharedTextInput
