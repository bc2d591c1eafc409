#pragma once

#include "app/NiltDocumentWindowMetadata.h"

class QWidget;

namespace nilt {

// The title bar of a top-level window in the record's terms: the title, the
// file the window represents (QWidget::windowFilePath) and the edited mark
// (QWidget::isWindowModified, shown where the title holds "[*]").
[[nodiscard]] NiltDocumentWindowMetadata windowMetadata(const QWidget& window);
// Writes the title, then the represented file (none clears it), then the mark.
void applyWindowMetadata(const NiltDocumentWindowMetadata& metadata, QWidget& window);

} // namespace nilt
