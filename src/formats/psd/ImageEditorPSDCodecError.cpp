/*
 * Maps a codec error to localised text by a fixed string key per enumerator. The nesting error
 * alone carries a value as well: the depth limit is formatted into its text, so the message
 * follows the constant.
 */
#include "formats/psd/ImageEditorPSDCodecError.h"

#include "document/ImageEditorLayerNesting.h"
#include "platform/L10n.h"

namespace nilt {

QString errorDescription(ImageEditorPSDCodecError error)
{
    switch (error) {
    case ImageEditorPSDCodecError::invalidFile:
        return L10n::string(QStringLiteral("imageEditor.psd.error.invalid"));
    case ImageEditorPSDCodecError::unsupportedDocument:
        return L10n::string(QStringLiteral("imageEditor.psd.error.unsupportedDocument"));
    case ImageEditorPSDCodecError::unsupportedCompression:
        return L10n::string(QStringLiteral("imageEditor.psd.error.unsupportedCompression"));
    case ImageEditorPSDCodecError::imageEncodingFailed:
        return L10n::string(QStringLiteral("imageEditor.psd.error.imageEncodingFailed"));
    case ImageEditorPSDCodecError::nestingTooDeep:
        return L10n::format(QStringLiteral("imageEditor.psd.error.nestingTooDeep"),
                            qint64(ImageEditorLayerNesting::maximumDepth));
    }
    // Reached only by a value outside the enumerators. With no default label above, a compiler can
    // warn when a new error has no case.
    return {};
}

} // namespace nilt
