// A `.cube` colour table as loaded: the text read into a table, and a table
// that reads applied to a few pixels, which indexes its lattice.

#include "document/ImageEditorColorLookupCube.h"
#include "document/adjustments/ImageEditorAdjustmentSettings.h"
#include "render/ImageEditorColorLookupKernels.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace nilt;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<ImageEditorColorLookupCube> cube =
        ImageEditorColorLookupCube::parse(text, QStringLiteral("fuzz"));
    if (!cube)
        return 0;
    ImageEditorAdjustmentSettings settings;
    settings.colorLookupPreset = ImageEditorColorLookupPreset::customCube;
    settings.colorLookupCube = *cube;
    // Corners and a half-tone of the unit cube, translucent and opaque.
    QImage pixels(4, 2, QImage::Format_RGBA8888_Premultiplied);
    const uchar values[] = {0, 0, 0, 255, 255, 255, 255, 255, 128, 64,  200, 255, 255, 0, 0,   255,
                            0, 0, 0, 0,   64,  64,  64,  128, 0,   255, 0,   255, 1,   2, 254, 255};
    for (int y = 0; y < 2; ++y)
        std::copy_n(values + y * 16, 16, pixels.scanLine(y));
    (void)colorLookupMapped(pixels, normalized(settings));
    return 0;
}
