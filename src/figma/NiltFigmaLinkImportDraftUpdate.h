#pragma once

#include "figma/NiltFigmaLinkImportDraft.h"

namespace nilt {

// The draft for a text as typed: empty for white space only; valid when the
// text is a Figma link, or a sentence holding exactly one; invalid with the
// strict parser's reason otherwise.
[[nodiscard]] NiltFigmaLinkImportDraft makeNiltFigmaLinkImportDraft(const QString& input);
// The preview of a valid draft; nothing otherwise.
[[nodiscard]] std::optional<NiltFigmaLinkPreview> previewOf(const NiltFigmaLinkImportDraft& draft);

} // namespace nilt
