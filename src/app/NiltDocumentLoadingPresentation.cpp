/*
 * Picks the localized text for the current stage afresh on each call, passing the file name along
 * for the preparing, reading, project-decoding and finishing texts only.
 */
#include "app/NiltDocumentLoadingPresentation.h"

#include "platform/L10n.h"

namespace nilt {

QString NiltDocumentLoadingPresentation::message() const
{
    // There is no default case, so a compiler that checks switches over enums can point out a
    // stage added without a text.
    switch (stage) {
    case NiltDocumentLoadingStage::preparing:
        return L10n::format(QStringLiteral("startup.loading.preparing"), fileName);
    case NiltDocumentLoadingStage::reading:
        return L10n::format(QStringLiteral("startup.loading.reading"), fileName);
    case NiltDocumentLoadingStage::decoding:
        return L10n::string(QStringLiteral("startup.loading.decodingPSD"));
    case NiltDocumentLoadingStage::decodingImage:
        return L10n::string(QStringLiteral("startup.loading.decodingImage"));
    case NiltDocumentLoadingStage::decodingVector:
        return L10n::string(QStringLiteral("startup.loading.decodingSVG"));
    case NiltDocumentLoadingStage::decodingProject:
        return L10n::format(QStringLiteral("startup.loading.decodingProject"), fileName);
    case NiltDocumentLoadingStage::rendering:
        return L10n::string(QStringLiteral("startup.loading.rendering"));
    case NiltDocumentLoadingStage::finishing:
        return L10n::format(QStringLiteral("startup.loading.finishing"), fileName);
    }
    // Reached only if the stage holds a value outside the enumerators; the text is then a null
    // string.
    return {};
}

} // namespace nilt
