// Typed, pasted or shared text that may hold a Figma link: the strict parse
// of the whole text, the lenient reading that looks for one link inside a
// sentence, and selecting a node on the link as given and as parsed.

#include "figma/NiltFigmaLinkParser.h"
#include "figma/NiltFigmaSharedTextInput.h"

#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // A first line, when there are two, is the node id to select.
    const qsizetype lineBreak = text.indexOf(u'\n');
    const QString link = lineBreak < 0 ? text : text.sliced(lineBreak + 1);
    const std::optional<QString> nodeID = lineBreak < 0 ? std::nullopt : std::optional(text.first(lineBreak));

    (void)NiltFigmaSharedTextInput::preview(text);
    (void)NiltFigmaLinkParser::linkSelectingNode(QUrl(link), nodeID);
    if (const auto parsed = NiltFigmaLinkParser::parse(link))
        (void)NiltFigmaLinkParser::linkSelectingNode(parsed->canonicalURL, nodeID);
    return 0;
}
