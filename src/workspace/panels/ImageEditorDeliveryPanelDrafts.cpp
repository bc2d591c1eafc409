/*
 * Converts between stored slices or hotspots and the texts typed for them. The draft maps belong
 * to the caller and are keyed by element id. A save parses the frame texts, hands the numbers to a
 * document operation and then synchronises, which rebuilds the map from the document as that
 * operation left it. A frame that does not parse ends the save before either step, so the typed
 * texts stay. Preset edits synchronise in every case, so their fields go back to what is stored.
 */
#include "workspace/panels/ImageEditorDeliveryPanelDrafts.h"

#include "document/export/ImageEditorExportScaleFormatter.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "export/ImageEditorSliceExportPresetOperations.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/Numeric.h"
#include "platform/RectMath.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <set>

namespace nilt {
namespace {

// strtod follows the process locale, which the application sets from the
// environment; typed numbers are read in the C locale whatever it is.
locale_t cLocale()
{
    // Built on the first call and kept until the process ends; it is never freed, so callers may
    // use the handle at any time.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// A fixed list does not depend on the process locale and, unlike isspace, accepts the negative
// char values that UTF-8 bytes can have.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

template <typename Record>
std::set<QUuid> idsOf(const std::vector<Record>& records)
{
    std::set<QUuid> ids;
    for (const Record& record : records)
        ids.insert(record.id);
    return ids;
}

// All four texts must parse or there is no frame. Only the number form is checked, so a negative
// width or an infinity passes on to the update operation.
std::optional<QRectF> parsedFrame(const QString& x, const QString& y, const QString& width, const QString& height)
{
    using ImageEditorDeliveryPanelDrafts::parsedNumber;
    const std::optional<double> left = parsedNumber(x);
    const std::optional<double> top = parsedNumber(y);
    const std::optional<double> w = parsedNumber(width);
    const std::optional<double> h = parsedNumber(height);
    if (!left || !top || !w || !h)
        return std::nullopt;
    return QRectF(*left, *top, *w, *h);
}

} // namespace

ImageEditorSliceDraft::ImageEditorSliceDraft(const ImageEditorSlice& slice)
{
    using ImageEditorDeliveryPanelDrafts::draftNumberText;
    // The texts come from the standardized frame, so they can differ from the stored numbers when
    // the stored frame is not in that form.
    const QRectF frame = RectMath::standardized(slice.frame);
    name = slice.name;
    x = draftNumberText(frame.x());
    y = draftNumberText(frame.y());
    width = draftNumberText(frame.width());
    height = draftNumberText(frame.height());
    resetExportPresetTexts(slice);
}

void ImageEditorSliceDraft::resetExportPresetTexts(const ImageEditorSlice& slice)
{
    // Clearing comes before the early return so that a slice without presets ends with empty
    // lists. Both lists are then filled in step, and the same index means the same preset in each.
    exportPresetSuffixes.clear();
    exportPresetValues.clear();
    if (!slice.exportPresets)
        return;
    for (const ImageEditorSliceExportPreset& preset : *slice.exportPresets) {
        exportPresetSuffixes.push_back(preset.suffix);
        exportPresetValues.push_back(ImageEditorExportScaleFormatter::text(preset.value));
    }
}

ImageEditorHotspotDraft::ImageEditorHotspotDraft(const ImageEditorHotspot& hotspot)
{
    using ImageEditorDeliveryPanelDrafts::draftNumberText;
    const QRectF frame = RectMath::standardized(hotspot.frame);
    name = hotspot.name;
    url = hotspot.url;
    x = draftNumberText(frame.x());
    y = draftNumberText(frame.y());
    width = draftNumberText(frame.width());
    height = draftNumberText(frame.height());
}

namespace ImageEditorDeliveryPanelDrafts {

QString draftNumberText(double value)
{
    // 12.0 shows as "12", 12.5 as "12.50" and 0.333 as "0.33". The text is all a draft keeps, so a
    // later save hands on 0.33. NaN is unequal to everything and falls through to the last line.
    if (value == roundHalfAwayFromZero(value)) {
        // A whole value beyond qint64, such as 1e20, has no checked integer and is printed by the
        // next return, still without decimals. The integer path also shows -0.0 as "0".
        if (const auto whole = checkedIntegral<qint64>(value))
            return QString::number(*whole);
        return QString::number(value, 'f', 0);
    }
    return QString::number(value, 'f', 2);
}

std::optional<double> parsedNumber(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // strtod skips leading white space, and for an empty text it returns 0 with `end` at the
    // start, which the comparison below would accept. Both are therefore refused first. The empty
    // test also has to precede front() and back(), which need at least one byte.
    if (bytes.isEmpty() || isSpace(bytes.front()) || isSpace(bytes.back()))
        return std::nullopt;
    char* end = nullptr;
    // `end` receives the first byte not used: "12,5" stops at the comma, 2 bytes into 4, and is
    // refused. An overflowing text such as "1e999" is used up completely and comes back as
    // infinity.
    const double value = strtod_l(bytes.constData(), &end, cLocale());
    // A NUL inside the text ends the C string early; it counts as an extra
    // character too.
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

void syncSliceDrafts(ImageEditorViewModel& viewModel, ImageEditorSliceDrafts& drafts)
{
    const std::vector<ImageEditorSlice>& slices = documentSlices(viewModel);
    const std::set<QUuid> ids = idsOf(slices);
    // Filling a fresh map from the document's slices does the dropping: an entry whose slice is
    // gone is never looked up and disappears with the old map.
    ImageEditorSliceDrafts synced;
    for (const ImageEditorSlice& slice : slices) {
        if (const auto kept = drafts.find(slice.id); kept != drafts.end()) {
            ImageEditorSliceDraft draft = kept->second;
            // Preset texts are matched by index alone, so after a preset is added or removed an
            // old text could sit beside a different preset. Reloading them all avoids that.
            draft.resetExportPresetTexts(slice);
            synced[slice.id] = std::move(draft);
        } else {
            synced[slice.id] = ImageEditorSliceDraft(slice);
        }
    }
    drafts = std::move(synced);
    const std::optional<QUuid> target = viewModel.documentLevel.exportSettings.get().sliceID;
    // An unset target stays unset; only one that names a vanished slice is moved.
    if (target && !ids.contains(*target)) {
        ImageEditorExportSettings settings = viewModel.documentLevel.exportSettings;
        settings.sliceID = slices.empty() ? std::nullopt : std::optional(slices.front().id);
        viewModel.documentLevel.exportSettings = std::move(settings);
    }
}

void syncHotspotDrafts(ImageEditorViewModel& viewModel, ImageEditorHotspotDrafts& drafts)
{
    const std::vector<ImageEditorHotspot>& all = hotspots(viewModel);
    const std::set<QUuid> ids = idsOf(all);
    ImageEditorHotspotDrafts synced;
    for (const ImageEditorHotspot& hotspot : all) {
        const auto kept = drafts.find(hotspot.id);
        // A known id keeps its draft whole, so a change made to the stored hotspot by other means
        // does not show in a draft that already exists.
        synced[hotspot.id] = kept != drafts.end() ? kept->second : ImageEditorHotspotDraft(hotspot);
    }
    drafts = std::move(synced);
    const std::optional<QUuid> selected = viewModel.workspace.selectedHotspotID.get();
    if (selected && !ids.contains(*selected))
        viewModel.workspace.selectedHotspotID = all.empty() ? std::nullopt : std::optional(all.front().id);
}

void saveSliceDraft(ImageEditorViewModel& viewModel, ImageEditorSliceDrafts& drafts, const QUuid& id,
                    const ImageEditorSliceDraft& draft)
{
    const std::optional<QRectF> frame = parsedFrame(draft.x, draft.y, draft.width, draft.height);
    // Returning before the synchronisation leaves every draft as it was, so the user can correct
    // the text.
    if (!frame) {
        setStatus(viewModel, "imageEditor.status.sliceInvalidFrame");
        return;
    }
    // Name and frame are cleaned by the operation; a refusal leaves the
    // status to it.
    updateSlice(viewModel, id, draft.name, *frame);
    // Runs last because `draft` may be an entry of the very map that is replaced here; it must not
    // be read afterwards.
    syncSliceDrafts(viewModel, drafts);
}

void saveHotspotDraft(ImageEditorViewModel& viewModel, ImageEditorHotspotDrafts& drafts, const QUuid& id,
                      const ImageEditorHotspotDraft& draft)
{
    const std::optional<QRectF> frame = parsedFrame(draft.x, draft.y, draft.width, draft.height);
    if (!frame) {
        setStatus(viewModel, "imageEditor.status.hotspotInvalidFrame");
        return;
    }
    // The url is passed on as typed, without a check at this point. As with slices, the
    // synchronisation must stay after the last use of `draft`.
    updateHotspot(viewModel, id, draft.name, draft.url, *frame);
    syncHotspotDrafts(viewModel, drafts);
}

QString pendingExportPresetSuffix(const ImageEditorSliceDraft& draft, const ImageEditorSlice& slice, int index)
{
    // The sign is tested before the conversion, since -1 as size_t would be a huge index. The
    // stored preset steps in when the draft has fewer texts than the slice has presets, and an
    // index beyond both gives an empty text.
    if (index >= 0 && std::size_t(index) < draft.exportPresetSuffixes.size())
        return draft.exportPresetSuffixes[std::size_t(index)];
    if (slice.exportPresets && index >= 0 && std::size_t(index) < slice.exportPresets->size())
        return (*slice.exportPresets)[std::size_t(index)].suffix;
    return {};
}

QString pendingExportPresetValue(const ImageEditorSliceDraft& draft, const ImageEditorSlice& slice, int index)
{
    if (index >= 0 && std::size_t(index) < draft.exportPresetValues.size())
        return draft.exportPresetValues[std::size_t(index)];
    // The stored value goes through the same formatter as resetExportPresetTexts(), so the field
    // looks alike whichever source answers.
    if (slice.exportPresets && index >= 0 && std::size_t(index) < slice.exportPresets->size())
        return ImageEditorExportScaleFormatter::text((*slice.exportPresets)[std::size_t(index)].value);
    return {};
}

void applyExportPresetSuffix(ImageEditorViewModel& viewModel, ImageEditorSliceDrafts& drafts, const QUuid& id,
                             int index, const QString& text)
{
    // A suffix needs no parsing, so any text is handed over; the synchronisation then shows what
    // was really stored.
    updateSliceExportPresetSuffix(viewModel, id, index, text);
    syncSliceDrafts(viewModel, drafts);
}

void applyExportPresetValue(ImageEditorViewModel& viewModel, ImageEditorSliceDrafts& drafts, const QUuid& id, int index,
                            const QString& text)
{
    // The whole text has to be a number: "1.5" is applied, while "2x" stops at the x and only sets
    // the status. Whether the number suits the preset is left to the operation.
    if (const std::optional<double> value = parsedNumber(text))
        updateSliceExportPresetValue(viewModel, id, index, *value);
    else
        setStatus(viewModel, "imageEditor.status.sliceExportPresetInvalid");
    syncSliceDrafts(viewModel, drafts);
}

QString exportPresetSummary(const ImageEditorSliceExportPreset& preset)
{
    // Indexed by the numeric value of the constraint, so the order must match the enum, and a new
    // constraint needs its own entry to avoid a read past the end.
    static constexpr const char* sizeKeys[] = {"imageEditor.slices.exportPreset.scale",
                                               "imageEditor.slices.exportPreset.width",
                                               "imageEditor.slices.exportPreset.height"};
    const QString separator = QStringLiteral(" \u00B7 ");
    QString summary = title(preset.format) + separator
                      + L10n::format(QLatin1String(sizeKeys[int(preset.constraint)]),
                                     ImageEditorExportScaleFormatter::text(preset.value));
    if (!preset.suffix.isEmpty())
        summary += separator + preset.suffix;
    return summary;
}

} // namespace ImageEditorDeliveryPanelDrafts

} // namespace nilt
