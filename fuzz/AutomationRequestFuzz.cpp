// What a client of the local automation server sends: bytes framed into a
// request line, decoded and checked against the token of the run.

#include "app/NiltAutomationRequestFraming.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt::NiltAutomationRequestFraming;
    const QByteArray bytes = nilt::fuzz::bytesOf(data, size);
    // The framing of the input split after every byte count up to 8, as reads
    // may split it, must agree with the framing of the whole.
    const Framing whole = frame(bytes);
    for (qsizetype split = 1; split <= 8 && split < bytes.size(); ++split) {
        const Framing resumed = frame(bytes, frame(bytes.left(split)).step == Framing::Step::readMore ? split : 0);
        if (resumed.step != whole.step || resumed.line != whole.line)
            __builtin_trap();
    }
    if (whole.step == Framing::Step::line)
        (void)authenticatedRequest(whole.line, QStringLiteral("0123456789abcdef0123456789abcdef"));
    return 0;
}
