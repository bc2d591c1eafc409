/*
 * Builds the link to a layer's source node, and copies it or opens it for the selected layer. Both
 * actions derive the link anew from the document, turn the outcome into a bool and pass it through
 * one helper that sets the status text, so success and failure alike are reported to the user.
 */
#include "figma/ImageEditorFigmaSourceLinkOperations.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "figma/NiltFigmaClipboardWriter.h"
#include "figma/NiltFigmaLinkParser.h"
#include "platform/L10n.h"

#include <QDesktopServices>

namespace nilt {
namespace {

// Hands `succeeded` back unchanged, so a caller can set the status and return its result in one
// statement.
bool report(ImageEditorViewModel& viewModel, bool succeeded, const char* success, const char* failure)
{
    setStatusText(viewModel, L10n::string(QString::fromLatin1(succeeded ? success : failure)));
    return succeeded;
}

} // namespace

std::optional<QUrl> niltFigmaSourceNodeURL(const ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    const ImageEditorLayer* layer = findLayer(viewModel.document.get().layers, layerID);
    // Only the stored link is required here; the source id goes to the parser as it is, even when
    // absent.
    if (!layer || !layer->niltFigma->niltFigmaSourceURL)
        return std::nullopt;
    return NiltFigmaLinkParser::linkSelectingNode(layer->niltFigma->niltFigmaSourceURL,
                                                  layer->niltFigma->niltFigmaSourceID);
}

std::optional<QUrl> selectedLayerNiltFigmaSourceNodeURL(const ImageEditorViewModel& viewModel)
{
    // Goes by id, not by index, so a selected id that matches no layer ends as no link in the
    // lookup.
    const std::optional<QUuid> selected = viewModel.document.get().selectedLayerID;
    return selected ? niltFigmaSourceNodeURL(viewModel, *selected) : std::nullopt;
}

bool copyNiltFigmaSourceURL(ImageEditorViewModel& viewModel, QClipboard* clipboard)
{
    const bool written = NiltFigmaClipboardWriter::write(selectedLayerNiltFigmaSourceNodeURL(viewModel), clipboard);
    return report(viewModel, written, "imageEditor.status.figmaSourceURLCopied",
                  "imageEditor.status.figmaSourceURLCopyFailed");
}

bool openNiltFigmaSourceURL(ImageEditorViewModel& viewModel, const NiltFigmaURLOpener& opener)
{
    const std::optional<QUrl> link = selectedLayerNiltFigmaSourceNodeURL(viewModel);
    // Stays false without a link, so no opener is called and a missing link gives the same status
    // as a failed opening.
    bool opened = false;
    if (link)
        opened = opener ? opener(*link) : QDesktopServices::openUrl(*link);
    return report(viewModel, opened, "imageEditor.status.figmaSourceOpened",
                  "imageEditor.status.figmaSourceOpenFailed");
}

} // namespace nilt
