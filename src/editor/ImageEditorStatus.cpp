#include "editor/ImageEditorStatus.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <QString>

namespace nilt {

void setStatus(ImageEditorViewModel& viewModel, const char* key)
{
    viewModel.workspace.statusText = L10n::string(QString::fromLatin1(key));
}

void setStatusText(ImageEditorViewModel& viewModel, const QString& text) { viewModel.workspace.statusText = text; }

// Here, not beside the view model's other members, so that the view model
// writes its status through the helpers without including them.
void ImageEditorViewModel::resetStatusToReady()
{
    setStatusText(*this, L10n::format(QStringLiteral("imageEditor.status.ready"), canvasSizeText(), zoomPercentText()));
}

} // namespace nilt
