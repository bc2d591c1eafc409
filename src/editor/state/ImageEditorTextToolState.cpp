/*
 * Lists the font families for the text tool and labels them. The list and the label take the
 * default family from the same function, so an entry added for it also gets the localised label.
 */
#include "editor/state/ImageEditorTextToolState.h"

#include "platform/L10n.h"

#include <QCollator>
#include <QFontDatabase>

#include <algorithm>

namespace nilt {

// Out of line: built inline, every file that includes the view model would
// instantiate each published member's machinery again.
ImageEditorTextToolState::ImageEditorTextToolState(ObservableObject* owner) : owner_(owner) {}

std::vector<QString> ImageEditorTextToolState::availableFontFamilyNames()
{
    // Qt needs a QGuiApplication to exist before the font database is read.
    const QStringList families = QFontDatabase::families();
    return orderedFontFamilyNames(std::vector<QString>(families.begin(), families.end()),
                                  ImageEditorTextContent::defaultFontFamilyName());
}

std::vector<QString> ImageEditorTextToolState::orderedFontFamilyNames(std::vector<QString> families,
                                                                      const QString& defaultFamily)
{
    QCollator collator; // the current locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that compare equal keep their input order. The search below is case-sensitive, unlike
    // this sort. From "b", "A", a default of "b" gives "A", "b", while "C" gives "C", "A", "b".
    std::ranges::stable_sort(families, [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    if (std::ranges::find(families, defaultFamily) == families.end())
        families.insert(families.begin(), defaultFamily);
    return families;
}

QString ImageEditorTextToolState::fontFamilyDisplayName(const QString& familyName)
{
    // The localised text is only a label, not a family name to look a font up by.
    if (familyName == ImageEditorTextContent::defaultFontFamilyName())
        return L10n::string(QStringLiteral("imageEditor.fontFamily.system"));
    return familyName;
}

} // namespace nilt
