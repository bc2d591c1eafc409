// What another program put on the clipboard when the Figma link field's
// Paste is pressed: the same bytes read as HTML, as RTF and as the plain and
// URL entries, through the link extractor and the paste policy.

#include "figma/NiltFigmaClipboardPolicies.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList links = NiltFigmaRichClipboardLinkExtractor::extractLinks(bytes, bytes);
    const QString text = QString::fromUtf8(bytes);
    (void)NiltFigmaClipboardInputPolicy::route(text, std::nullopt, links);
    (void)NiltFigmaClipboardInputPolicy::route(text, text, {});
    return 0;
}
