#pragma once

#include "document/ImageEditorTextContent.h"
#include "figma/NiltFigmaNodeImportPlan.h"

#include <QSizeF>

#include <optional>

// The text of a planned Figma text node, as the mapper judges it and the
// layer builder lays it out.
namespace nilt::NiltFigmaNodeMaterializer {

// Figma weights from 600 up are drawn bold.
[[nodiscard]] bool isBoldFontWeight(std::optional<double> weight);

struct NiltFigmaTextBox {
    ImageEditorTextContent content;
    // The box was too short for the text at the fonts here and was grown.
    bool enlarged = false;
};

// The text of a text item, its box the Figma box `placed` (already
// scaled by `scale`), grown where a fixed box is too short to show its
// lines. Nothing without a text record.
[[nodiscard]] std::optional<NiltFigmaTextBox> makeTextContent(const NiltFigmaNodeImportItem& item, QSizeF placed,
                                                              double scale);

} // namespace nilt::NiltFigmaNodeMaterializer
