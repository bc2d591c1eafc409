/*
 * Finds, updates, deletes and selects the document's slices and hotspots, and exports the hotspots
 * as an HTML page. An update is sanitized against the canvas before an ImageEditorEdit opens, so a
 * refused one changes nothing. A hotspot is selected through workspace.selectedHotspotID, while a
 * slice counts as selected when the export settings have slice scope and name it; where both are
 * set, the hotspot is asked first. The HTML export hands a copy of the document to background
 * work, which renders and writes it and reports back with a status.
 */
#include "export/ImageEditorDeliveryObjects.h"

#include "document/export/ImageEditorExportScope.h"
#include "document/import/ImagePNGData.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "export/ImageEditorExportPanelPresenter.h"
#include "export/ImageEditorHotspotHTMLExporter.h"
#include "platform/AtomicFileWriting.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <set>

namespace nilt {
namespace {

// Counting starts one past the number of items, and names are compared in lower case. If the
// format gives "Slice n" and the list holds "Slice 1" and "Slice 3", n starts at 3, finds that
// taken and returns "Slice 4"; the gap at 2 is not filled. The loop ends because the list can take
// only so many names, provided that the format gives a different text for each n.
template <typename T>
QString firstFreeName(const std::vector<T>& items, const char* key)
{
    std::set<QString> taken;
    for (const T& item : items)
        taken.insert(item.name.toLower());
    for (qint64 n = qint64(items.size()) + 1;; ++n) {
        QString candidate = L10n::format(QString::fromLatin1(key), n);
        if (!taken.contains(candidate.toLower()))
            return candidate;
    }
}

} // namespace

// The reference leads into the document's own list, so adding or erasing items can invalidate
// iterators and references taken from it. The editing functions below therefore copy the item or
// keep its index before they change the list.
const std::vector<ImageEditorSlice>& documentSlices(const ImageEditorViewModel& viewModel)
{
    return viewModel.document.get().slices;
}

const std::vector<ImageEditorHotspot>& hotspots(const ImageEditorViewModel& viewModel)
{
    return viewModel.document.get().hotspots;
}

// Returns a copy, which stays usable after the list changes but does not follow later edits.
std::optional<ImageEditorHotspot> hotspotWithID(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const auto& all = hotspots(viewModel);
    const auto found = std::ranges::find(all, id, &ImageEditorHotspot::id);
    return found == all.end() ? std::nullopt : std::optional(*found);
}

std::optional<ImageEditorSlice> sliceWithID(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const auto& all = documentSlices(viewModel);
    const auto found = std::ranges::find(all, id, &ImageEditorSlice::id);
    return found == all.end() ? std::nullopt : std::optional(*found);
}

QString defaultSliceName(const ImageEditorViewModel& viewModel)
{
    return firstFreeName(documentSlices(viewModel), "imageEditor.slice.defaultName");
}

QString defaultHotspotName(const ImageEditorViewModel& viewModel)
{
    return firstFreeName(hotspots(viewModel), "imageEditor.hotspot.defaultName");
}

std::optional<ImageEditorSlice> deleteSlice(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const auto& all = documentSlices(viewModel);
    const auto found = std::ranges::find(all, id, &ImageEditorSlice::id);
    if (found == all.end())
        return std::nullopt;
    // Copied before the erase, because the history text, the status and the return value still
    // need the slice afterwards.
    const ImageEditorSlice removed = *found;
    // Kept as a number, since the iterator belongs to the const list and the erase works on the
    // document that modify hands over.
    const auto index = found - all.begin();
    ImageEditorEdit edit(viewModel);
    viewModel.document.modify(
        [&](ImageEditorDocument& document) { document.slices.erase(document.slices.begin() + index); });
    // Deleting the export slice passes that role to the first slice left, read after the erase.
    // With slices A and B, deleting A makes B the export slice; deleting B as well clears the ID
    // and sets the scope to composited, so that the scope does not ask for a slice that is gone.
    // Deleting some other slice leaves the settings alone.
    if (viewModel.documentLevel.exportSettings.get().sliceID == id) {
        ImageEditorExportSettings settings = viewModel.documentLevel.exportSettings;
        const auto& left = documentSlices(viewModel);
        settings.sliceID = left.empty() ? std::nullopt : std::optional(left.front().id);
        if (!settings.sliceID)
            settings.scope = ImageEditorExportScope::composited;
        viewModel.documentLevel.exportSettings = std::move(settings);
    }
    edit.commit(L10n::format(QStringLiteral("imageEditor.history.sliceDeleted"), removed.name),
                L10n::format(QStringLiteral("imageEditor.status.sliceDeleted"), removed.name));
    return removed;
}

std::optional<ImageEditorHotspot> deleteHotspot(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const auto& all = hotspots(viewModel);
    const auto found = std::ranges::find(all, id, &ImageEditorHotspot::id);
    if (found == all.end())
        return std::nullopt;
    const ImageEditorHotspot removed = *found;
    const auto index = found - all.begin();
    ImageEditorEdit edit(viewModel);
    viewModel.document.modify(
        [&](ImageEditorDocument& document) { document.hotspots.erase(document.hotspots.begin() + index); });
    // Only the loss of the selected hotspot moves the selection, to the first one left or to none.
    if (viewModel.workspace.selectedHotspotID.get() == id) {
        const auto& left = hotspots(viewModel);
        viewModel.workspace.selectedHotspotID = left.empty() ? std::nullopt : std::optional(left.front().id);
    }
    edit.commit(L10n::format(QStringLiteral("imageEditor.history.hotspotDeleted"), removed.name),
                L10n::format(QStringLiteral("imageEditor.status.hotspotDeleted"), removed.name));
    return removed;
}

std::optional<ImageEditorHotspot> selectHotspot(ImageEditorViewModel& viewModel, const QUuid& id)
{
    std::optional<ImageEditorHotspot> hotspot = hotspotWithID(viewModel, id);
    if (!hotspot)
        return std::nullopt;
    viewModel.workspace.selectedHotspotID = id;
    viewModel.workspace.isHotspotsPanelVisible = true;
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.hotspotSelected"), hotspot->name));
    return hotspot;
}

// Takes the first preset that yields a scale for this slice's frame and ignores the ones after it.
// A slice without presets, or with none that yields a scale, keeps the present format and scales.
void applyFirstSliceExportPreset(ImageEditorViewModel& viewModel, const ImageEditorSlice& slice)
{
    ImageEditorExportSettings settings = viewModel.documentLevel.exportSettings;
    // Cleared before the search, so that a suffix set for another slice does not stay on when no
    // preset applies here.
    settings.filenameSuffix.clear();
    for (const ImageEditorSliceExportPreset& preset :
         slice.exportPresets.value_or(std::vector<ImageEditorSliceExportPreset>{})) {
        if (const std::optional<double> scale = preset.exportScale(slice.frame)) {
            settings.format = preset.format;
            settings.scale = *scale;
            // The preset's single scale replaces any batch of scales chosen earlier.
            settings.batchScales.clear();
            settings.filenameSuffix = preset.suffix;
            break;
        }
    }
    viewModel.documentLevel.exportSettings = std::move(settings);
}

std::optional<ImageEditorSlice> selectSlice(ImageEditorViewModel& viewModel, const QUuid& id)
{
    std::optional<ImageEditorSlice> slice = sliceWithID(viewModel, id);
    if (!slice)
        return std::nullopt;
    // A selected hotspot takes precedence when deleting or nudging, so it has to be let go for
    // those to reach the slice.
    viewModel.workspace.selectedHotspotID = std::nullopt;
    ImageEditorExportSettings settings = viewModel.documentLevel.exportSettings;
    settings.scope = ImageEditorExportScope::slice;
    settings.sliceID = id;
    // Must be assigned before the preset is applied: applyFirstSliceExportPreset reads the
    // settings back from the view model and would otherwise work from the old scope and ID.
    viewModel.documentLevel.exportSettings = std::move(settings);
    applyFirstSliceExportPreset(viewModel, *slice);
    viewModel.workspace.isSlicesPanelVisible = true;
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.sliceSelected"), slice->name));
    return slice;
}

// Shifts the frame and keeps it on the canvas, moving it back rather than cropping it at an edge.
// On a 100 x 80 canvas, a 20 x 20 frame at (90, 10) moved by (5, -15) would reach (95, -5); x is
// held to 100 - 20 = 80 and y to 0. A frame 120 wide is first cut to 100, which leaves 0 as its
// only x.
QRectF movedDeliveryFrame(const ImageEditorViewModel& viewModel, const QRectF& frame, QPointF offset)
{
    const QSizeF canvas = viewModel.document.get().canvasSize;
    const QRectF standard = RectMath::standardized(frame);
    const double width = std::min(standard.width(), canvas.width());
    const double height = std::min(standard.height(), canvas.height());
    // The farthest origin that still fits; NaN or a negative value becomes 0, so the upper bound
    // is never below the lower one.
    const auto largest = [](double value) { return std::isnan(value) || value < 0 ? 0.0 : value; };
    const auto origin = [](double value, double maximum) {
        // NaN is tested by itself because it fails every ordered comparison and would pass through
        // both bounds.
        const double atLeastZero = std::isnan(value) || value <= 0 ? 0.0 : value;
        return atLeastZero > maximum ? maximum : atLeastZero;
    };
    return {origin(standard.x() + offset.x(), largest(canvas.width() - width)),
            origin(standard.y() + offset.y(), largest(canvas.height() - height)), width, height};
}

// An absent argument keeps the present value. Nothing is returned both for an unknown ID and for a
// draft that sanitizing refuses; in either case no edit has been opened.
std::optional<ImageEditorHotspot> updateHotspot(ImageEditorViewModel& viewModel, const QUuid& id,
                                                const std::optional<QString>& name, const std::optional<QString>& url,
                                                const std::optional<QRectF>& frame)
{
    const auto& all = hotspots(viewModel);
    const auto found = std::ranges::find(all, id, &ImageEditorHotspot::id);
    if (found == all.end())
        return std::nullopt;
    const auto index = std::size_t(found - all.begin());
    ImageEditorHotspot draft = *found;
    if (name)
        draft.name = *name;
    if (url)
        draft.url = *url;
    if (frame)
        draft.frame = *frame;
    const std::optional<ImageEditorHotspot> sane = draft.sanitized(viewModel.document.get().canvasSize);
    if (!sane)
        return std::nullopt;
    // Compared after sanitizing, so a change that comes to nothing, such as a nudge against the
    // canvas edge, opens no edit and sets no status. It still returns the hotspot, which callers
    // count as success.
    if (*sane == *found)
        return *found;
    ImageEditorEdit edit(viewModel);
    // Written by index; the iterator and the list reference from above are not used once the edit
    // is open.
    edit.document().hotspots[index] = *sane;
    viewModel.workspace.selectedHotspotID = id;
    edit.commit(L10n::format(QStringLiteral("imageEditor.history.hotspotUpdated"), sane->name),
                L10n::format(QStringLiteral("imageEditor.status.hotspotUpdated"), sane->name));
    return sane;
}

std::optional<ImageEditorSlice> updateSlice(ImageEditorViewModel& viewModel, const QUuid& id,
                                            const std::optional<QString>& name, const std::optional<QRectF>& frame)
{
    const auto& all = documentSlices(viewModel);
    const auto found = std::ranges::find(all, id, &ImageEditorSlice::id);
    if (found == all.end())
        return std::nullopt;
    const auto index = std::size_t(found - all.begin());
    ImageEditorSlice draft = *found;
    if (name)
        draft.name = *name;
    if (frame)
        draft.frame = *frame;
    const std::optional<ImageEditorSlice> sane = draft.sanitized(viewModel.document.get().canvasSize);
    if (!sane)
        return std::nullopt;
    if (*sane == *found)
        return *found;
    ImageEditorEdit edit(viewModel);
    edit.document().slices[index] = *sane;
    // Updating the slice that the settings already name turns the export back to slice scope.
    // Another slice's update does not make it the export slice, whereas updateHotspot does select
    // the hotspot it changes.
    if (viewModel.documentLevel.exportSettings.get().sliceID == id) {
        ImageEditorExportSettings settings = viewModel.documentLevel.exportSettings;
        settings.scope = ImageEditorExportScope::slice;
        viewModel.documentLevel.exportSettings = std::move(settings);
    }
    edit.commit(L10n::format(QStringLiteral("imageEditor.history.sliceUpdated"), sane->name),
                L10n::format(QStringLiteral("imageEditor.status.sliceUpdated"), sane->name));
    return sane;
}

namespace {

// The settings may still hold a slice ID while their scope is something else; such a slice does
// not count as selected.
std::optional<QUuid> exportSliceID(const ImageEditorViewModel& viewModel)
{
    const ImageEditorExportSettings& settings = viewModel.documentLevel.exportSettings.get();
    if (settings.scope != ImageEditorExportScope::slice)
        return std::nullopt;
    return settings.sliceID;
}

} // namespace

bool hasSelectedDeliveryObject(const ImageEditorViewModel& viewModel)
{
    // A set hotspot ID settles the answer by itself: if no hotspot has it, the result is false and
    // the slice is not looked at.
    if (const std::optional<QUuid> hotspot = viewModel.workspace.selectedHotspotID.get())
        return hotspotWithID(viewModel, *hotspot).has_value();
    const std::optional<QUuid> slice = exportSliceID(viewModel);
    return slice && sliceWithID(viewModel, *slice).has_value();
}

bool deleteSelectedDeliveryObject(ImageEditorViewModel& viewModel)
{
    // Asks in the same order as hasSelectedDeliveryObject, so what that function reports is what
    // gets deleted.
    if (const std::optional<QUuid> hotspot = viewModel.workspace.selectedHotspotID.get())
        return deleteHotspot(viewModel, *hotspot).has_value();
    const std::optional<QUuid> slice = exportSliceID(viewModel);
    return slice && deleteSlice(viewModel, *slice).has_value();
}

// Movement on one axis of at least 0.1 is enough, and the other axis then moves by its own amount,
// however small: (0.05, 0.05) is refused, while (0.05, 3) moves by both. The result is true when
// the update returns an object, even if the canvas edge kept it in place.
bool nudgeSelectedDeliveryObject(ImageEditorViewModel& viewModel, double dx, double dy)
{
    // NaN fails both comparisons, so it counts as no movement.
    if (!(std::abs(dx) >= 0.1) && !(std::abs(dy) >= 0.1))
        return false;
    // One axis may be NaN while the other passed the test above; it becomes 0 so that the frame
    // keeps its place on that axis.
    const QPointF offset(std::isnan(dx) ? 0 : dx, std::isnan(dy) ? 0 : dy);
    if (const std::optional<QUuid> id = viewModel.workspace.selectedHotspotID.get()) {
        if (const std::optional<ImageEditorHotspot> hotspot = hotspotWithID(viewModel, *id))
            return updateHotspot(viewModel, *id, std::nullopt, std::nullopt,
                                 movedDeliveryFrame(viewModel, hotspot->frame, offset))
                .has_value();
    }
    // Reached also when the hotspot ID is set but finds no hotspot.
    if (const std::optional<QUuid> id = exportSliceID(viewModel)) {
        if (const std::optional<ImageEditorSlice> slice = sliceWithID(viewModel, *id))
            return updateSlice(viewModel, *id, std::nullopt, movedDeliveryFrame(viewModel, slice->frame, offset))
                .has_value();
    }
    return false;
}

bool canExportHotspotHTML(const ImageEditorViewModel& viewModel) { return !hotspots(viewModel).empty(); }

std::optional<QByteArray> hotspotHTML(const ImageEditorViewModel& viewModel)
{
    return hotspotHTML(viewModel.document.get());
}

// Needs only a document, not the view model, so that the background export can run it on its own
// copy. Nothing is returned without hotspots or when the rendered image cannot be encoded as PNG.
std::optional<QByteArray> hotspotHTML(const ImageEditorDocument& document)
{
    if (document.hotspots.empty())
        return std::nullopt;
    const std::optional<QByteArray> png = pngData(renderedImage(document));
    if (!png)
        return std::nullopt;
    return ImageEditorHotspotHTMLExporter::html(*png, document.hotspots, document.sourceName,
                                                document.canvasSize.width(), document.canvasSize.height());
}

// "photo.final.png" gives "photo.final.hotspots.html". In ".png" the dot is at 0 and the slash at
// -1, so 0 > 0 fails and the name is kept whole: ".png.hotspots.html". An empty name gives
// "nilt.hotspots.html".
QString hotspotHTMLSuggestedFilename(const QString& sourceName)
{
    QString base = sourceName;
    // One trailing extension: a dot after the last path separator that does
    // not start the name.
    const qsizetype slash = base.lastIndexOf(u'/');
    const qsizetype dot = base.lastIndexOf(u'.');
    if (dot > slash + 1)
        base.truncate(dot);
    if (base.isEmpty())
        base = QStringLiteral("nilt");
    return base + QStringLiteral(".hotspots.html");
}

bool finishHotspotHTMLExport(ImageEditorViewModel& viewModel, const QString& path)
{
    // Wraps the outcome and its text in a report whose function sets the status on the view model
    // it is given, so the work itself captures no view model.
    const auto report = [](bool succeeded, QString status) {
        return ImageEditorBackgroundWork::Report{
            succeeded, [status = std::move(status)](ImageEditorViewModel& target) { setStatusText(target, status); }};
    };
    const QString name = QFileInfo(path).fileName();
    // Where the page goes is decided as the user chose it, not once it is made.
    const QUrl url = QUrl::fromLocalFile(path);
    // The captures are made here, before the work runs: the document is copied, so edits made
    // during the export do not reach the page.
    return ImageEditorBackgroundWork::startReporting(
        viewModel, L10n::format(QStringLiteral("imageEditor.status.exporting"), name),
        [document = viewModel.document.get(), url, name, report, writer = fileWriterDecidedNow({url})] {
            const std::optional<QByteArray> page = hotspotHTML(document);
            if (!page)
                return report(false, L10n::string(QStringLiteral("imageEditor.status.hotspotHTMLExportFailed")));
            // Rendering and writing fail with different statuses; only a failed write has a reason
            // to show.
            if (const auto written = writer(*page, url); !written)
                return report(false,
                              L10n::format(QStringLiteral("imageEditor.status.hotspotHTMLExportFailedWithReason"),
                                           written.error()));
            return report(true, L10n::format(QStringLiteral("imageEditor.status.hotspotHTMLExported"), name));
        });
}

void exportHotspotHTML(ImageEditorViewModel& viewModel)
{
    if (!canExportHotspotHTML(viewModel))
        return;
    ImageEditorExportPanelPresenter* presenter = ImageEditorExportPanelPresenter::shared();
    if (!presenter)
        return;
    // The panel answers through a callback that may outlive the view model; the QPointer turns
    // null when the view model is destroyed, and the answer is then dropped.
    const QPointer<ImageEditorViewModel> weak(&viewModel);
    presenter->presentSavePanel({{QStringLiteral("HTML (*.html)")},
                                 QStringLiteral("html"),
                                 hotspotHTMLSuggestedFilename(viewModel.document.get().sourceName)},
                                [weak](std::optional<QUrl> url) {
                                    // No URL, or one that is not a local file, starts no export,
                                    // since the work is given a local path.
                                    if (weak && url && url->isLocalFile())
                                        finishHotspotHTMLExport(*weak, url->toLocalFile());
                                });
}

} // namespace nilt
