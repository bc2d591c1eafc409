/*
 * Turns theme tokens into their stored and exported forms and supplies the texts that name a theme
 * and its source. The built-in path runs from builtInTokens through makeTokenSnapshot, and
 * tokenSnapshotJsonString writes a snapshot as text. The keys and colour format used here are the
 * ones makeTokens reads back.
 */
#include "components/NiltComponentThemeSnapshots.h"

#include "components/NiltComponentThemeBuiltInTokens.h"
#include "platform/L10n.h"

#include <QJsonDocument>

#include <cmath>

namespace nilt {

NiltComponentLibrarySource librarySource(NiltComponentTheme theme)
{
    switch (theme) {
    case NiltComponentTheme::chakraUI:
        return NiltComponentLibrarySource::chakraUI;
    case NiltComponentTheme::radixThemes:
        return NiltComponentLibrarySource::radixThemes;
    // A theme added to the enum without a case here is credited to niltOriginal.
    default:
        return NiltComponentLibrarySource::niltOriginal;
    }
}

QString attribution(NiltComponentLibrarySource source)
{
    return L10n::string(titleKey(source) + QStringLiteral(".attribution"));
}

QString libraryTitle(NiltComponentTheme theme)
{
    return L10n::format(QStringLiteral("nilt.theme.libraryTitle"), title(librarySource(theme)), title(theme));
}

QString componentColorHexString(const RGBAColor& color)
{
    // The native accent 0.20, 0.48, 0.95 gives 51, 122, 242 and so #337AF2FF. Reading it back
    // yields 122 / 255, about 0.478, so a round trip can shift a component slightly. Components
    // must lie within 0 to 1 to fit two digits.
    const auto byte = [](double component) { return int(std::lround(component * 255.0)); };
    return QString::asprintf("#%02X%02X%02X%02X", byte(color.red), byte(color.green), byte(color.blue),
                             byte(color.alpha));
}

NiltComponentThemeTokenSnapshot makeTokenSnapshot(NiltComponentTheme theme, const NiltComponentThemeTokens& tokens)
{
    NiltComponentThemeTokenSnapshot snapshot;
    // makeTokens accepts no other version, so the two have to change together.
    snapshot.schemaVersion = 1;
    snapshot.theme = toString(theme);
    snapshot.librarySource = toString(librarySource(theme));
    const auto put = [&](const char* key, const RGBAColor& color) {
        snapshot.colors.emplace(QString::fromLatin1(key), componentColorHexString(color));
    };
    put("accent", tokens.accent);
    put("accentBorder", tokens.accentBorder);
    put("surface", tokens.surface);
    put("subtleSurface", tokens.subtleSurface);
    put("border", tokens.border);
    put("primaryText", tokens.primaryText);
    put("secondaryText", tokens.secondaryText);
    put("onAccent", tokens.onAccent);
    snapshot.metrics.emplace(QStringLiteral("cornerRadius"), tokens.cornerRadius);
    snapshot.metrics.emplace(QStringLiteral("spacing"), tokens.spacing);
    return snapshot;
}

NiltComponentThemeTokenSnapshot builtInTokenSnapshot(NiltComponentTheme theme)
{
    return makeTokenSnapshot(theme, builtInTokens(theme));
}

std::expected<QString, QString> tokenSnapshotJsonString(const NiltComponentThemeTokenSnapshot& snapshot)
{
    // QJsonObject keeps its keys sorted, so the text comes out in key order.
    const QByteArray bytes = QJsonDocument(toJson(snapshot)).toJson(QJsonDocument::Indented);
    const QString text = QString::fromUtf8(bytes);
    // fromUtf8 puts a replacement character in place of malformed bytes, so encoding again and
    // comparing reveals a lossy decode.
    if (text.toUtf8() != bytes)
        return std::unexpected(QStringLiteral("Token JSON is not UTF-8"));
    return text;
}

QString defaultTokenFileName(NiltComponentTheme theme) { return toString(theme) + QStringLiteral(".nilttokens.json"); }

} // namespace nilt
