#pragma once

#include "platform/EnumNames.h"

#include <QString>

namespace nilt {

// The stage of an open, in the order an open passes them.
enum class NiltDocumentLoadingStage { preparing, reading, decoding, decodingImage, decodingVector, rendering, finishing };

template <>
struct EnumNames<NiltDocumentLoadingStage> {
    static constexpr std::array<std::string_view, 7> names{"preparing",      "reading",   "decoding", "decodingImage",
                                                           "decodingVector", "rendering", "finishing"};
};

// What the loading view shows for an open in progress.
struct NiltDocumentLoadingPresentation {
    QString fileName; // last path component, extension included
    NiltDocumentLoadingStage stage = NiltDocumentLoadingStage::preparing;

    // The text under the progress indicator.
    [[nodiscard]] QString message() const;

    friend bool operator==(const NiltDocumentLoadingPresentation&, const NiltDocumentLoadingPresentation&) = default;
};

} // namespace nilt
