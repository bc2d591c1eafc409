/*
 * Turns a local link file into the canonical text of the Figma link it holds. The URL and its
 * extension are checked first, then the file is read up to the size limit, parsed as a property
 * list and its "URL" text handed to the link parser. Any step that fails ends the chain with
 * nothing.
 */
#include "figma/NiltFigmaWebLocationPolicy.h"

#include "figma/NiltFigmaLinkParser.h"
#include "platform/PropertyList.h"
#include "platform/RegularFileReading.h"

#include <QFileInfo>

namespace nilt::NiltFigmaWebLocationPolicy {
namespace {

// What follows the last dot of the file name; ".webloc" alone has none.
bool hasWebLocationExtension(const QUrl& url)
{
    const QString name = QFileInfo(url.path(QUrl::FullyDecoded)).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // The last dot decides: "a.webloc.txt" compares "txt" and is refused, while "a.WEBLOC" passes.
    return dot > 0 && QStringView(name).sliced(dot + 1).compare(u"webloc", Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QString> figmaLinkFromFile(const QUrl& url)
{
    if (!url.isLocalFile() || !hasWebLocationExtension(url))
        return std::nullopt;
    // A FIFO named like a link file is refused unopened, an oversized file
    // without being read.
    const auto bytes = readRegularFile(url.toLocalFile(), maximumByteCount);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return figmaLink(*bytes);
}

std::optional<QString> figmaLink(QByteArrayView bytes)
{
    // Checked here as well because callers can pass bytes that did not come through
    // figmaLinkFromFile; 65536 bytes pass, 65537 do not.
    if (bytes.isEmpty() || bytes.size() > maximumByteCount)
        return std::nullopt;
    PropertyList::Limits limits;
    limits.maximumByteCount = maximumByteCount;
    const std::expected<PropertyListValue, QString> list = PropertyList::read(bytes, limits);
    if (!list)
        return std::nullopt;
    const PropertyListValue::Dictionary* dictionary = list->dictionary();
    if (!dictionary)
        return std::nullopt;
    const auto entry = dictionary->find(QStringLiteral("URL"));
    if (entry == dictionary->end() || !entry->second.string())
        return std::nullopt;
    const std::expected<NiltFigmaLinkPreview, NiltFigmaLinkParserError> preview =
        NiltFigmaLinkParser::parse(*entry->second.string());
    if (!preview)
        return std::nullopt;
    // The parser's canonical URL is returned, not the text found in the file.
    return absoluteText(preview->canonicalURL);
}

} // namespace nilt::NiltFigmaWebLocationPolicy
