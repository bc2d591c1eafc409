/*
 * Names a text layer by setting a short excerpt of its text into a localised pattern.
 */
#include "editor/ImageEditorTextLayerNames.h"

#include "platform/L10n.h"
#include "platform/TextRules.h"

namespace nilt {

QString textLayerNameExcerpt(QStringView text)
{
    // Trimmed before the cut, so leading blanks use up none of the 18.
    const QString excerpt = TextRules::firstCharacters(TextRules::trimmedWhitespaceAndNewlines(text), 18);
    if (excerpt.isEmpty())
        return L10n::string(QStringLiteral("imageEditor.layer.textFallbackName"));
    return excerpt;
}

QString textLayerName(QStringView text)
{
    return L10n::format(QStringLiteral("imageEditor.layer.textName"), textLayerNameExcerpt(text));
}

} // namespace nilt
