#pragma once

#include "platform/EnumNames.h"

#include <QImage>
#include <QString>

namespace nilt {

// The stage of an open, in the order an open passes them.
enum class NiltDocumentLoadingStage {
    preparing,
    reading,
    decoding,
    decodingImage,
    decodingVector,
    decodingProject,
    rendering,
    finishing
};

template <>
struct EnumNames<NiltDocumentLoadingStage> {
    static constexpr std::array<std::string_view, 8> names{"preparing",     "reading",        "decoding",
                                                           "decodingImage", "decodingVector", "decodingProject",
                                                           "rendering",     "finishing"};
};

// What the loading view shows for an open in progress.
struct NiltDocumentLoadingPresentation {
    QString fileName; // last path component, extension included
    NiltDocumentLoadingStage stage = NiltDocumentLoadingStage::preparing;
    // The file's merged image, once decoded and while the rest still
    // decodes (a PSD's layers), at most screen-sized; null before.
    QImage preview;

    // The text under the progress indicator.
    [[nodiscard]] QString message() const;

    friend bool operator==(const NiltDocumentLoadingPresentation&, const NiltDocumentLoadingPresentation&) = default;
};

} // namespace nilt
