// A layer style preset library file as imported: decoded, planned next to a
// small custom list as the import preview does, and the planned presets
// written again, which must read back to as many presets.

#include "editor/styles/ImageEditorLayerStylePresetLibraryFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto presets = decodeLayerStylePresetLibrary(bytes);
    if (!presets)
        return 0;
    const std::vector<ImageEditorLayerStylePreset> existing(presets->begin(), presets->begin() + 1);
    const ImageEditorLayerStylePresetImportPreview preview = planLayerStylePresetImport(existing, *presets, 3);
    if (preview.totalCount() != qsizetype(presets->size()) || preview.importableCount() > 2)
        std::abort();
    if (preview.plannedPresets.empty())
        return 0;
    const auto again = decodeLayerStylePresetLibrary(encodeLayerStylePresetLibrary(preview.plannedPresets));
    if (!again || again->size() != preview.plannedPresets.size())
        std::abort();
    return 0;
}
