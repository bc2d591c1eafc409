/*
 * Keeps the text of a link field and its parsed state together, and offers the edits that rewrite
 * the text as a link. updateInput tries the strict parser, then the search in shared text, and
 * stores one state that the accessors read. selectNode goes back through updateInput after
 * rewriting the link, while useCanonicalURL sets text and state itself, so the two must be kept in
 * step there.
 */
#include "figma/NiltFigmaLinkImportDraft.h"

#include "figma/NiltFigmaLinkParser.h"
#include "figma/NiltFigmaSharedTextInput.h"

namespace nilt {

NiltFigmaLinkImportDraft NiltFigmaLinkImportDraft::make(const QString& text)
{
    NiltFigmaLinkImportDraft draft;
    draft.updateInput(text);
    return draft;
}

void NiltFigmaLinkImportDraft::updateInput(const QString& text)
{
    input = text;
    if (text.trimmed().isEmpty()) {
        state = NiltFigmaLinkImportState::Empty{};
        return;
    }
    const auto parsed = NiltFigmaLinkParser::parse(text);
    if (parsed) {
        state = NiltFigmaLinkImportState::Valid{*parsed};
        return;
    }
    if (const std::optional<NiltFigmaLinkPreview> shared = NiltFigmaSharedTextInput::preview(text))
        state = NiltFigmaLinkImportState::Valid{*shared};
    else
        state = NiltFigmaLinkImportState::Invalid{parsed.error()};
}

const NiltFigmaLinkPreview* NiltFigmaLinkImportDraft::preview() const
{
    const auto* valid = state.get<NiltFigmaLinkImportState::Valid>();
    return valid ? &valid->preview : nullptr;
}

std::optional<NiltFigmaLinkParserError> NiltFigmaLinkImportDraft::error() const
{
    if (const auto* invalid = state.get<NiltFigmaLinkImportState::Invalid>())
        return invalid->error;
    return std::nullopt;
}

std::optional<QUrl> NiltFigmaLinkImportDraft::openableCanonicalURL() const
{
    const NiltFigmaLinkPreview* current = preview();
    if (!current)
        return std::nullopt;
    // A canonical link that the parser does not accept again gives nothing instead of a URL.
    const auto reparsed = NiltFigmaLinkParser::parse(absoluteText(current->canonicalURL));
    if (!reparsed)
        return std::nullopt;
    return reparsed->canonicalURL;
}

bool NiltFigmaLinkImportDraft::canUseCanonicalURL() const
{
    const NiltFigmaLinkPreview* current = preview();
    // The untrimmed input is compared, so a canonical link followed by a space still counts as
    // different.
    return current && input != absoluteText(current->canonicalURL);
}

bool NiltFigmaLinkImportDraft::useCanonicalURL()
{
    if (!canUseCanonicalURL())
        return false;
    // preview() points into state, so a copy is taken before state is replaced.
    NiltFigmaLinkPreview canonical = *preview();
    canonical.discardedQueryItemCount = 0;
    input = absoluteText(canonical.canonicalURL);
    state = NiltFigmaLinkImportState::Valid{std::move(canonical)};
    return true;
}

bool NiltFigmaLinkImportDraft::selectNode(const QString& nodeFieldText)
{
    const NiltFigmaLinkPreview* current = preview();
    if (!current)
        return false;
    const std::optional<QString> node = NiltFigmaNodeSelectionInput::nodeID(nodeFieldText, current->fileKey);
    if (!node)
        return false;
    // A typed node id is checked here, because the rewritten link is parsed; on failure the draft
    // stays as it was.
    const std::optional<QUrl> rewritten = NiltFigmaLinkParser::linkSelectingNode(current->canonicalURL, node);
    if (!rewritten)
        return false;
    updateInput(absoluteText(*rewritten));
    return true;
}

std::optional<QString> NiltFigmaNodeSelectionInput::nodeID(const QString& text, const QString& fileKey)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (!trimmed.contains(QLatin1String("://")))
        return trimmed;
    const auto link = NiltFigmaLinkParser::parse(trimmed);
    if (!link || link->fileKey != fileKey)
        return std::nullopt;
    // A link to the right file but without a node gives nothing, and selectNode then returns
    // false.
    return link->nodeID;
}

} // namespace nilt
