#pragma once

#include "platform/EnumNames.h"

#include <array>
#include <string_view>

namespace nilt {

// Why connecting to Figma or reading a file's metadata (or its variables)
// failed. It carries no text: each case has its message under
// "nilt.figma.metadata.error.<case>".
enum class NiltFigmaAuthorizedMetadataError {
    invalidCredential,
    secureStorageUnavailable,
    credentialMissing,
    invalidResponse,
    authorizationDenied,
    fileNotFound,
    rateLimited,
    serviceUnavailable,
    responseTooLarge,
    transportFailed,
};

template <>
struct EnumNames<NiltFigmaAuthorizedMetadataError> {
    static constexpr std::array<std::string_view, 10> names{"invalidCredential",   "secureStorageUnavailable",
                                                            "credentialMissing",   "invalidResponse",
                                                            "authorizationDenied", "fileNotFound",
                                                            "rateLimited",         "serviceUnavailable",
                                                            "responseTooLarge",    "transportFailed"};
    static constexpr std::string_view titlePrefix = "nilt.figma.metadata.error.";
};

} // namespace nilt
