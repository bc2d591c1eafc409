/*
 * Computes a draft's state from the field's text in one pass and hands out its preview by value.
 * The strict parse comes first, and the search in shared text runs only when that parse fails.
 */
#include "figma/NiltFigmaLinkImportDraftUpdate.h"

#include "figma/NiltFigmaLinkParser.h"
#include "figma/NiltFigmaSharedTextInput.h"

namespace nilt {

NiltFigmaLinkImportDraft makeNiltFigmaLinkImportDraft(const QString& input)
{
    NiltFigmaLinkImportDraft draft{input, NiltFigmaLinkImportState::Empty{}};
    if (input.trimmed().isEmpty())
        return draft;
    auto parsed = NiltFigmaLinkParser::parse(input);
    if (parsed) {
        draft.state = NiltFigmaLinkImportState::Valid{std::move(*parsed)};
    } else if (auto shared = NiltFigmaSharedTextInput::preview(input)) {
        draft.state = NiltFigmaLinkImportState::Valid{std::move(*shared)};
    } else {
        draft.state = NiltFigmaLinkImportState::Invalid{parsed.error()};
    }
    return draft;
}

// The returned copy stays usable after the draft is changed or destroyed.
std::optional<NiltFigmaLinkPreview> previewOf(const NiltFigmaLinkImportDraft& draft)
{
    const auto* valid = draft.state.get<NiltFigmaLinkImportState::Valid>();
    return valid ? std::optional(valid->preview) : std::nullopt;
}

} // namespace nilt
