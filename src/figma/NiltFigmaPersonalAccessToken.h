#pragma once

#include "figma/NiltFigmaAuthorizedMetadataError.h"

#include <QString>

#include <expected>

namespace nilt {

// A Figma personal access token, valid by construction: 8 to 4096 visible
// ASCII characters once the white space and line breaks around it are
// trimmed. Never logged, shown or written anywhere but the request header
// and the keyring.
class NiltFigmaPersonalAccessToken {
public:
    static constexpr qsizetype minimumLength = 8;
    static constexpr qsizetype maximumLength = 4096;

    [[nodiscard]] static std::expected<NiltFigmaPersonalAccessToken, NiltFigmaAuthorizedMetadataError>
    validating(const QString& text);

    [[nodiscard]] const QString& rawValue() const { return rawValue_; }

    friend bool operator==(const NiltFigmaPersonalAccessToken&, const NiltFigmaPersonalAccessToken&) = default;

private:
    explicit NiltFigmaPersonalAccessToken(QString rawValue) : rawValue_(std::move(rawValue)) {}
    QString rawValue_;
};

} // namespace nilt
