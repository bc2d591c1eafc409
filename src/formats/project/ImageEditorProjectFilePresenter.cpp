/*
 * Holds one process-wide presenter pointer, null until setShared is given one, and supplies a base
 * presentOpenFailure that ignores its arguments and does nothing.
 */
#include "formats/project/ImageEditorProjectFilePresenter.h"

namespace nilt {
namespace {

ImageEditorProjectFilePresenter* sharedPresenter = nullptr;

} // namespace

ImageEditorProjectFilePresenter* ImageEditorProjectFilePresenter::shared() { return sharedPresenter; }

void ImageEditorProjectFilePresenter::presentOpenFailure(ImageEditorViewModel&, const QString&) {}

void ImageEditorProjectFilePresenter::setShared(ImageEditorProjectFilePresenter* presenter)
{
    // Only the pointer changes; the previous presenter is not deleted, and null clears it.
    sharedPresenter = presenter;
}

} // namespace nilt
