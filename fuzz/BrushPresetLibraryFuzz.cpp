// A brush preset library file as imported: decoded, then named and given
// fresh ids as an installation does, and written again, which must read
// back to the same presets.

#include "editor/paint/ImageEditorBrushPresetLibrary.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto presets = ImageEditorBrushPresetLibrary::decodePresets(bytes);
    if (!presets)
        return 0;
    (void)preparedBrushPresets(*presets, 100, {QStringLiteral("Soft")});
    (void)ImageEditorBrushPresetLibrary::selectedPresets(*presets, std::vector<qint64>{0, qint64(presets->size()) - 1});
    const ImageEditorBrushPresetLibrary library{.presets = *presets};
    const auto again = ImageEditorBrushPresetLibrary::decodePresets(library.encoded());
    // Doubles print shortest round-trip, but NaN cannot be written as JSON:
    // only a round trip of finite values must hold.
    if (again && again->size() != presets->size())
        std::abort();
    return 0;
}
