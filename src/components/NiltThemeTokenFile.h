#pragma once

#include "components/NiltComponentThemeBuiltInTokens.h"
#include "document/components/NiltComponentThemeTokenSnapshot.h"

#include <QByteArrayView>
#include <QString>

#include <expected>
#include <optional>

namespace nilt {

// Token files are refused above this size, before they are parsed.
inline constexpr qint64 maximumTokenFileBytes = 65536;

// Why a token file could not be written or taken in.
struct NiltThemeTokenFileError {
    enum class Case { encoding, write, read, decoding, invalidTokens };
    Case kind = Case::read;
    QString message;
    // For `invalidTokens`: the first failing check (a file over the size
    // limit reports `invalidMetric` with the key "fileSize").
    std::optional<NiltComponentThemeTokenError> tokenError;
};

// The error of a file over the size limit.
[[nodiscard]] NiltThemeTokenFileError oversizedNiltThemeTokenFileError();

// The token set a file's bytes hold, as stored (extra keys included), once
// it has passed the size limit, the JSON reading and the token checks.
[[nodiscard]] std::expected<NiltComponentThemeTokenSnapshot, NiltThemeTokenFileError>
readNiltThemeTokenFile(QByteArrayView bytes);

} // namespace nilt
