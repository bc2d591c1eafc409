#pragma once

#include "figma/NiltFigmaLinkPreview.h"

#include <QStringView>

#include <optional>

namespace nilt {

// The lenient reading of shared text: the text itself when it is a Figma
// link, else the one link found inside a sentence when it is one.
namespace NiltFigmaSharedTextInput {

// Nothing when the text holds no link, more than one link, or a link that
// the strict parse refuses.
std::optional<NiltFigmaLinkPreview> preview(QStringView text);

} // namespace NiltFigmaSharedTextInput

} // namespace nilt
