/*
 * Holds one presenter pointer for the whole process in a function-local static, null until set;
 * reader and setter share its reference, and nothing here deletes it.
 */
#include "export/ImageEditorExportPanelPresenter.h"

namespace nilt {
namespace {

ImageEditorExportPanelPresenter*& sharedPresenter()
{
    static ImageEditorExportPanelPresenter* presenter = nullptr;
    return presenter;
}

} // namespace

ImageEditorExportPanelPresenter* ImageEditorExportPanelPresenter::shared() { return sharedPresenter(); }

void ImageEditorExportPanelPresenter::setShared(ImageEditorExportPanelPresenter* presenter)
{
    sharedPresenter() = presenter;
}

} // namespace nilt
