#include "editor/ImageEditorStatus.h"

#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <QString>

#include <string_view>

namespace nilt {

void setStatus(ImageEditorViewModel& viewModel, const char* key)
{
    viewModel.workspace.statusText = L10n::string(QString::fromLatin1(key));
    // Each memory message of the string table is named so: an action that
    // says one changed nothing for want of memory, whatever its own words.
    constexpr std::string_view shortage = "OutOfMemory";
    if (std::string_view(key).ends_with(shortage))
        ImageEditorMemoryShortage::note(viewModel);
}

void setStatusText(ImageEditorViewModel& viewModel, const QString& text) { viewModel.workspace.statusText = text; }

// Here, not beside the view model's other members, so that the view model
// writes its status through the helpers without including them.
void ImageEditorViewModel::resetStatusToReady()
{
    setStatusText(*this, L10n::format(QStringLiteral("imageEditor.status.ready"), canvasSizeText(), zoomPercentText()));
}

} // namespace nilt
