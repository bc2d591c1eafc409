/*
 * Gives each sampler option its short title, looked up under the title key plus ".short", and
 * turns a sample size into a pixel width.
 */
#include "document/ImageEditorColorSamplerOptions.h"

namespace nilt {
namespace {

template <TitledEnum E>
QString shortTitleOf(E value)
{
    return L10n::string(titleKey(value) + QStringLiteral(".short"));
}

} // namespace

QString shortTitle(ImageEditorColorSamplerReadoutMode mode) { return shortTitleOf(mode); }

QString shortTitle(ImageEditorColorSamplerSampleSize size) { return shortTitleOf(size); }

QString shortTitle(ImageEditorColorSamplerSource source) { return shortTitleOf(source); }

int sideLength(ImageEditorColorSamplerSampleSize size)
{
    switch (size) {
    case ImageEditorColorSamplerSampleSize::oneByOne:
        return 1;
    case ImageEditorColorSamplerSampleSize::threeByThree:
        return 3;
    case ImageEditorColorSamplerSampleSize::fiveByFive:
        return 5;
    }
    // Reached only by a value outside the enumerators, which then counts as a single pixel.
    return 1;
}

} // namespace nilt
