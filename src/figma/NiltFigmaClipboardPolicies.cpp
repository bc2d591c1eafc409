#include "figma/NiltFigmaClipboardPolicies.h"

#include "figma/NiltFigmaSharedTextInput.h"

#include <QUrl>

namespace nilt {

std::optional<QString> NiltFigmaClipboardLinkPolicy::link(const std::optional<QString>& plainText,
                                                          const std::optional<QString>& urlText,
                                                          const QStringList& richTextLinks)
{
    const std::optional<NiltFigmaLinkPreview> plain =
        plainText ? NiltFigmaSharedTextInput::preview(*plainText) : std::nullopt;
    QStringList candidates;
    const auto add = [&](const QString& text) {
        const std::optional<NiltFigmaLinkPreview> preview = NiltFigmaSharedTextInput::preview(text);
        if (!preview)
            return false;
        const QString canonical = absoluteText(preview->canonicalURL);
        if (!candidates.contains(canonical))
            candidates.append(canonical);
        return true;
    };
    if (urlText && !urlText->trimmed().isEmpty() && !add(*urlText))
        return std::nullopt;
    for (const QString& link : richTextLinks)
        if (!add(link))
            return std::nullopt;
    if (candidates.size() > 1)
        return std::nullopt;
    if (candidates.size() == 1) {
        if (plain && absoluteText(plain->canonicalURL) != candidates.front())
            return std::nullopt;
        return candidates.front();
    }
    if (plain)
        return absoluteText(plain->canonicalURL);
    return std::nullopt;
}

NiltFigmaClipboardInputRoute NiltFigmaClipboardInputPolicy::route(const std::optional<QString>& plainText,
                                                                  const std::optional<QString>& urlText,
                                                                  const QStringList& richTextLinks)
{
    using Route = NiltFigmaClipboardInputRoute;
    if ((urlText && !urlText->trimmed().isEmpty()) || !richTextLinks.isEmpty()) {
        if (const std::optional<QString> link = NiltFigmaClipboardLinkPolicy::link(plainText, urlText, richTextLinks))
            return {Route::Case::input, *link};
        return {Route::Case::rejected, {}};
    }
    if (plainText && !plainText->isEmpty())
        return {Route::Case::input, *plainText};
    return {};
}

} // namespace nilt
