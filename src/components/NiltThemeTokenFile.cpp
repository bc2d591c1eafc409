/*
 * Turns the raw bytes of a token file into a checked token snapshot, stopping at the first stage
 * that fails and reporting which one it was.
 */
#include "components/NiltThemeTokenFile.h"

#include "platform/JsonParsing.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace nilt {

NiltThemeTokenFileError oversizedNiltThemeTokenFileError()
{
    return {
        NiltThemeTokenFileError::Case::invalidTokens, QString(),
        NiltComponentThemeTokenError{NiltComponentThemeTokenError::Case::invalidMetric, 0, QStringLiteral("fileSize")}};
}

std::expected<NiltComponentThemeTokenSnapshot, NiltThemeTokenFileError> readNiltThemeTokenFile(QByteArrayView bytes)
{
    using Error = NiltThemeTokenFileError;
    // Checked before toByteArray copies the bytes; exactly 65536 bytes still pass, 65537 do not.
    if (bytes.size() > maximumTokenFileBytes)
        return std::unexpected(oversizedNiltThemeTokenFileError());
    QJsonParseError parseError;
    const QJsonDocument json = JsonParsing::parse(bytes.toByteArray(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return std::unexpected(Error{Error::Case::decoding, parseError.errorString(), std::nullopt});
    // A top-level array goes on as a null value, so the snapshot reader decides what to report for
    // it.
    auto snapshot =
        fromJson<NiltComponentThemeTokenSnapshot>(json.isObject() ? QJsonValue(json.object()) : QJsonValue());
    if (!snapshot)
        return std::unexpected(Error{Error::Case::decoding, snapshot.error(), std::nullopt});
    // The tokens are built only to run their checks and are then dropped; the caller gets the
    // snapshot itself.
    if (const auto tokens = makeTokens(*snapshot); !tokens)
        return std::unexpected(Error{Error::Case::invalidTokens, QString(), tokens.error()});
    return std::move(*snapshot);
}

} // namespace nilt
