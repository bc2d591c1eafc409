/*
 * Turns the current selection into a new slice or hotspot of the document. Both creators take the
 * same path: creationRect vets the selection and the count, a blank name gets a default, and the
 * draft is sanitized against the canvas. Only then is an ImageEditorEdit opened, the object
 * appended and the edit committed, so a refusal on the way leaves the document's lists as they
 * were.
 */
#include "export/ImageEditorDeliveryObjectCreation.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "export/ImageEditorExportSource.h"
#include "document/export/ImageEditorExportScope.h"
#include "platform/L10n.h"

namespace nilt {
namespace {

// The selection's rectangle when an object may be made from it; at the
// limit, the limit status and nothing.
std::optional<QRectF> creationRect(ImageEditorViewModel& viewModel, std::size_t count, int limit, const char* limitKey)
{
    const std::optional<QRectF> rect = selectionExportRect(viewModel);
    if (!rect || rect->width() <= 0 || rect->height() <= 0)
        return std::nullopt;
    // The count is taken before the new object is added: with a limit of 3, two objects still
    // admit a third, and three are refused. The selection was tested first, so the limit status is
    // not shown when there is nothing to create from.
    if (count >= std::size_t(limit)) {
        setStatus(viewModel, limitKey);
        return std::nullopt;
    }
    return rect;
}

QString trimmedOrEmpty(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }

} // namespace

// Tests the count without setting a status, unlike creationRect, so asking has no visible effect.
bool canCreateSliceFromSelection(const ImageEditorViewModel& viewModel)
{
    return documentSlices(viewModel).size() < std::size_t(ImageEditorSlice::maximumCount)
           && selectionExportRect(viewModel).has_value();
}

bool canCreateHotspotFromSelection(const ImageEditorViewModel& viewModel)
{
    return hotspots(viewModel).size() < std::size_t(ImageEditorHotspot::maximumCount)
           && selectionExportRect(viewModel).has_value();
}

std::optional<ImageEditorSlice> createSliceFromSelection(ImageEditorViewModel& viewModel,
                                                         const std::optional<QString>& name)
{
    const std::optional<QRectF> rect =
        creationRect(viewModel, documentSlices(viewModel).size(), ImageEditorSlice::maximumCount,
                     "imageEditor.status.sliceLimitReached");
    if (!rect)
        return std::nullopt;
    // Trimming comes before the emptiness test, so a name of spaces alone gets the default too.
    QString chosen = trimmedOrEmpty(name);
    if (chosen.isEmpty())
        chosen = defaultSliceName(viewModel);
    // The sanitiser cuts the name by user-perceived characters.
    const std::optional<ImageEditorSlice> slice = ImageEditorSlice(QUuid::createUuid(), chosen, *rect, std::nullopt)
                                                      .sanitized(viewModel.document.get().canvasSize);
    if (!slice)
        return std::nullopt;

    ImageEditorEdit edit(viewModel);
    edit.document().slices.push_back(*slice);
    // The settings are changed in a copy and assigned back once, so that the slice scope and the
    // new slice's ID arrive together.
    ImageEditorExportSettings settings = viewModel.documentLevel.exportSettings;
    settings.scope = ImageEditorExportScope::slice;
    settings.sliceID = slice->id;
    viewModel.documentLevel.exportSettings = std::move(settings);
    viewModel.workspace.isSlicesPanelVisible = true;
    edit.commit(L10n::format(QStringLiteral("imageEditor.history.sliceCreated"), slice->name),
                L10n::format(QStringLiteral("imageEditor.status.sliceCreated"), slice->name));
    return slice;
}

std::optional<ImageEditorHotspot> createHotspotFromSelection(ImageEditorViewModel& viewModel,
                                                             const std::optional<QString>& name,
                                                             const std::optional<QString>& url)
{
    const std::optional<QRectF> rect =
        creationRect(viewModel, hotspots(viewModel).size(), ImageEditorHotspot::maximumCount,
                     "imageEditor.status.hotspotLimitReached");
    if (!rect)
        return std::nullopt;
    ImageEditorHotspot draft;
    draft.name = trimmedOrEmpty(name);
    if (draft.name.isEmpty())
        draft.name = defaultHotspotName(viewModel);
    draft.url = trimmedOrEmpty(url);
    draft.frame = *rect;
    // From here on the sanitized object is used, not the draft: its name and ID may be relied on
    // to match what the document holds.
    const std::optional<ImageEditorHotspot> hotspot = draft.sanitized(viewModel.document.get().canvasSize);
    if (!hotspot)
        return std::nullopt;

    ImageEditorEdit edit(viewModel);
    edit.document().hotspots.push_back(*hotspot);
    viewModel.workspace.selectedHotspotID = hotspot->id;
    viewModel.workspace.isHotspotsPanelVisible = true;
    edit.commit(L10n::format(QStringLiteral("imageEditor.history.hotspotCreated"), hotspot->name),
                L10n::format(QStringLiteral("imageEditor.status.hotspotCreated"), hotspot->name));
    return hotspot;
}

} // namespace nilt
