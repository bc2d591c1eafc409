// Rich text dropped on the canvas: the drop's data as a Qt drop carries it,
// taken into an item provider and loaded, HTML then RTF, into the one
// completion the canvas receives. The loader looks into none of the bytes,
// so what can go wrong here is the hand-over itself: the types matched, the
// order kept, the completion run once, on the event loop, with each type's
// bytes as dropped. A broken hand-over aborts, and is reported as a crash.
//
// Input: one byte of flags (bit 0 HTML, bits 1-3 RTF under each of its
// MIME names, bit 4 a second dropped item), then the HTML bytes, a NUL,
// and the RTF bytes.

#include "app/NiltCanvasRichLinkDropLoader.h"
#include "app/NiltItemProvider.h"

#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QMimeData>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "rich link drop: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    nilt::fuzz::startCoreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const QByteArray rest = QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const qsizetype split = rest.indexOf('\0');
    const QByteArray html = split < 0 ? rest : rest.first(split);
    const QByteArray rtf = split < 0 ? QByteArray() : rest.sliced(split + 1);

    QMimeData mimeData;
    if (flags & 1)
        mimeData.setData(NiltCanvasRichLinkDropLoader::htmlType, html);
    const char* rtfNames[] = {"text/rtf", "application/rtf", "text/richtext"};
    std::optional<QByteArray> expectedRTF;
    for (int i = 0; i < 3; ++i) {
        if (flags & (2 << i)) {
            // Each name holds its own copy; the first name in preference order wins.
            const QByteArray bytes = rtf + QByteArray(i, '\x01');
            mimeData.setData(QString::fromLatin1(rtfNames[i]), bytes);
            if (!expectedRTF)
                expectedRTF = bytes;
        }
    }
    const std::optional<QByteArray> expectedHTML = (flags & 1) ? std::optional(html) : std::nullopt;

    std::vector<std::shared_ptr<NiltItemProvider>> providers{std::make_shared<MimeDataItemProvider>(mimeData)};
    if (flags & 16)
        providers.push_back(std::make_shared<MimeDataItemProvider>(mimeData));

    int completions = 0;
    const bool taken = NiltCanvasRichLinkDropLoader::load(
        providers, [&](std::optional<QByteArray> loadedHTML, std::optional<QByteArray> loadedRTF) {
            ++completions;
            if (loadedHTML != expectedHTML)
                fail("the HTML arrived changed");
            if (loadedRTF != expectedRTF)
                fail("the RTF arrived changed");
        });
    if (completions != 0)
        fail("the completion ran inside load()");
    QCoreApplication::sendPostedEvents();
    const bool expectTaken = providers.size() == 1 && (expectedHTML || expectedRTF);
    if (taken != expectTaken)
        fail("the drop was taken or refused wrongly");
    if (completions != (taken ? 1 : 0))
        fail("the completion did not run exactly once");
    return 0;
}
