#pragma once

#include "document/ImageEditorShapeContent.h"

#include <QSizeF>

namespace nilt {

// What the editable SVG importer makes of a file it accepts: one editable
// shape, and the drawing's size in pixels (the canvas size when the file is
// opened as a new document).
struct NiltEditableSVGImport {
    ImageEditorShapeContent content;
    QSizeF size;

    friend bool operator==(const NiltEditableSVGImport&, const NiltEditableSVGImport&) = default;
};

} // namespace nilt
