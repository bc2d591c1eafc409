/*
 * Picks a localised message by the error's kind; the two image failures also pass the layer name
 * to the formatter.
 */
#include "formats/project/ImageEditorProjectDocumentError.h"

#include "platform/L10n.h"

namespace nilt {

QString ImageEditorProjectDocumentError::errorDescription() const
{
    switch (kind) {
    case Kind::imageEncodingFailed:
        return L10n::format(QStringLiteral("imageEditor.project.error.imageEncoding"), layerName);
    case Kind::imageDecodingFailed:
        return L10n::format(QStringLiteral("imageEditor.project.error.imageDecoding"), layerName);
    case Kind::emptyDocument:
        // Breaks to the final return, so a value outside the enumerators gets that text too.
        break;
    }
    return L10n::string(QStringLiteral("imageEditor.project.error.emptyDocument"));
}

} // namespace nilt
