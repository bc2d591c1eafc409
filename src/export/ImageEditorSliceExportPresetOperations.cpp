/*
 * Edits the list of export presets on a document slice: add, remove, reorder, and change suffix,
 * format or size. Each edit finds the slice, builds a changed preset or list on a copy, checks it,
 * and hands it to commit, the one place that writes to the document. A refusal comes before that,
 * so it sets at most a status and leaves document and history alone. Constraint and value changes
 * both go through updateSliceExportPresetDelivery. When the export settings target the slice,
 * commit may also reapply its first preset to them.
 */
#include "export/ImageEditorSliceExportPresetOperations.h"

#include "document/export/ImageEditorExportSettings.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"

#include <algorithm>
#include <vector>

namespace nilt {
namespace {

using Presets = std::vector<ImageEditorSliceExportPreset>;

// The slice with the id and its position in the document's list.
struct Found {
    // Valid only while the slice list keeps its order, because commit writes back by position.
    // Look the slice up and commit within one operation.
    std::size_t index;
    // A copy, so callers can read the old presets while they build the new list.
    ImageEditorSlice slice;
};

std::optional<Found> findSlice(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const auto& slices = documentSlices(viewModel);
    const auto found = std::ranges::find(slices, id, &ImageEditorSlice::id);
    if (found == slices.end())
        return std::nullopt;
    return Found{std::size_t(found - slices.begin()), *found};
}

// The slice when it has a preset at `index`.
std::optional<Found> findPreset(const ImageEditorViewModel& viewModel, const QUuid& id, int index)
{
    std::optional<Found> found = findSlice(viewModel, id);
    // The order matters: the preset list must be known to exist before its size is read, and a
    // negative index is rejected before the unsigned cast. Callers may then dereference
    // exportPresets and index it without further checks.
    if (!found || !found->slice.exportPresets || index < 0 || std::size_t(index) >= found->slice.exportPresets->size())
        return std::nullopt;
    return found;
}

bool refuse(ImageEditorViewModel& viewModel, const char* statusKey)
{
    // Always returns false, so a caller can set the status and leave in one statement.
    setStatus(viewModel, statusKey);
    return false;
}

bool equalsAnotherPreset(const Presets& presets, int index, const ImageEditorSliceExportPreset& candidate)
{
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // The preset's own position is skipped, otherwise an edit would be compared with the entry
        // it is about to replace.
        if (int(i) != index && presets[i] == candidate)
            return true;
    }
    return false;
}

bool isRasterFormat(ImageEditorExportFormat format)
{
    return format == ImageEditorExportFormat::png || format == ImageEditorExportFormat::jpeg
           || format == ImageEditorExportFormat::webp;
}

// Says when commit reapplies the first preset to export settings that target the slice: not at
// all, after any change, or only when the preset at index 0 changed. Removing and moving use
// whenTarget because they can put another preset first. Replacing one in place matters only at
// index 0.
enum class Resync { never, whenTarget, whenTargetAndFirst };

// Stores the changed slice as one undo step, brings the export settings in
// line when they target it, then writes history and status.
bool commit(ImageEditorViewModel& viewModel, const Found& found, Presets presets, Resync resync, int index,
            const char* key)
{
    ImageEditorSlice slice = found.slice;
    // An empty list is stored as no list, so removing the last preset leaves the optional unset.
    if (presets.empty())
        slice.exportPresets.reset();
    else
        slice.exportPresets = std::move(presets);
    ImageEditorEdit edit(viewModel);
    edit.document().slices[found.index] = slice;
    const bool targeted = viewModel.documentLevel.exportSettings.get().sliceID == slice.id;
    // Runs between the document change and edit.commit, and is given the changed slice, so the
    // settings follow the new first preset and not the old one. The index is used only with
    // whenTargetAndFirst.
    if (targeted && (resync == Resync::whenTarget || (resync == Resync::whenTargetAndFirst && index == 0)))
        applyFirstSliceExportPreset(viewModel, slice);
    // One key serves two texts: "sliceExportPresetMoved" is looked up under both
    // "imageEditor.history." and "imageEditor.status.", so a new key needs an entry in each. Both
    // are given the slice name.
    const QString name = key;
    edit.commit(L10n::format(QStringLiteral("imageEditor.history.") + name, slice.name),
                L10n::format(QStringLiteral("imageEditor.status.") + name, slice.name));
    return true;
}

bool replacePreset(ImageEditorViewModel& viewModel, const Found& found, int index,
                   const ImageEditorSliceExportPreset& candidate, const char* key)
{
    // Needs a slice that came from findPreset with this same index, since neither the list nor the
    // position is checked again.
    Presets presets = *found.slice.exportPresets;
    presets[std::size_t(index)] = candidate;
    return commit(viewModel, found, std::move(presets), Resync::whenTargetAndFirst, index, key);
}

} // namespace

bool addSliceExportPreset(ImageEditorViewModel& viewModel, const QUuid& sliceID)
{
    const std::optional<Found> found = findSlice(viewModel, sliceID);
    if (!found)
        return false;
    const ImageEditorExportSettings& settings = viewModel.documentLevel.exportSettings.get();
    if (!isSupportedFormat(settings.format))
        return refuse(viewModel, "imageEditor.status.sliceExportPresetUnsupported");
    const Presets presets = found->slice.exportPresets.value_or(Presets{});
    if (presets.size() >= ImageEditorSlice::maximumExportPresetCount)
        return refuse(viewModel, "imageEditor.status.sliceExportPresetLimitReached");
    // The new preset copies the current export format. PNG, JPEG and WebP also take the current
    // scale, so PNG at scale 2 gives a preset with value 2. Other supported formats start at 1.
    const double value = isRasterFormat(settings.format) ? settings.scale : 1.0;
    const ImageEditorSliceExportPreset candidate(ImageEditorSliceExportPreset::scaleSuffix(value), settings.format,
                                                 ImageEditorSliceExportConstraint::scale, value);
    // A preset that yields no scale for this slice's frame could not be exported, so it is not
    // stored.
    if (!candidate.exportScale(found->slice.frame))
        return refuse(viewModel, "imageEditor.status.sliceExportPresetInvalid");
    // Adding twice with the same settings ends here, and the list does not grow.
    if (std::ranges::find(presets, candidate) != presets.end())
        return refuse(viewModel, "imageEditor.status.sliceExportPresetUnchanged");
    Presets changed = presets;
    changed.push_back(candidate);
    return commit(viewModel, *found, std::move(changed), Resync::never, 0, "sliceExportPresetAdded");
}

bool removeSliceExportPreset(ImageEditorViewModel& viewModel, const QUuid& sliceID, int index)
{
    const std::optional<Found> found = findPreset(viewModel, sliceID, index);
    if (!found)
        return false;
    Presets presets = *found->slice.exportPresets;
    // findPreset has already shown that the index is in range, which erase requires.
    presets.erase(presets.begin() + index);
    return commit(viewModel, *found, std::move(presets), Resync::whenTarget, index, "sliceExportPresetRemoved");
}

bool moveSliceExportPreset(ImageEditorViewModel& viewModel, const QUuid& sliceID, int index,
                           ImageEditorSliceExportPresetMoveDirection direction)
{
    const std::optional<Found> found = findPreset(viewModel, sliceID, index);
    if (!found)
        return false;
    Presets presets = *found->slice.exportPresets;
    const int target = direction == ImageEditorSliceExportPresetMoveDirection::up ? index - 1 : index + 1;
    // Moving the first preset up gives target -1, and moving the last of three down gives target
    // 3. Both return false without a status, and the negative case is tested before the unsigned
    // cast.
    if (target < 0 || std::size_t(target) >= presets.size())
        return false;
    // Neighbours trade places, so the other presets keep their positions.
    std::swap(presets[std::size_t(index)], presets[std::size_t(target)]);
    return commit(viewModel, *found, std::move(presets), Resync::whenTarget, index, "sliceExportPresetMoved");
}

bool updateSliceExportPresetSuffix(ImageEditorViewModel& viewModel, const QUuid& sliceID, int index,
                                   const QString& suffix)
{
    const std::optional<Found> found = findPreset(viewModel, sliceID, index);
    if (!found)
        return false;
    const Presets& presets = *found->slice.exportPresets;
    const ImageEditorSliceExportPreset& old = presets[std::size_t(index)];
    // Format, constraint and value carry over, so the export scale is not checked again here.
    const ImageEditorSliceExportPreset candidate(suffix, old.format, old.constraint, old.value);
    // Tested before the duplicate check, so a suffix that changes nothing is reported as
    // unchanged.
    if (candidate == old)
        return refuse(viewModel, "imageEditor.status.sliceExportPresetUnchanged");
    if (equalsAnotherPreset(presets, index, candidate))
        return refuse(viewModel, "imageEditor.status.sliceExportPresetDuplicate");
    return replacePreset(viewModel, *found, index, candidate, "sliceExportPresetSuffixUpdated");
}

bool updateSliceExportPresetFormat(ImageEditorViewModel& viewModel, const QUuid& sliceID, int index,
                                   ImageEditorExportFormat format)
{
    const std::optional<Found> found = findPreset(viewModel, sliceID, index);
    if (!found)
        return false;
    if (!isSupportedFormat(format))
        return refuse(viewModel, "imageEditor.status.sliceExportPresetUnsupported");
    const Presets& presets = *found->slice.exportPresets;
    const ImageEditorSliceExportPreset& old = presets[std::size_t(index)];
    const bool isPDF = format == ImageEditorExportFormat::pdf;
    // PDF is held to a scale of 1, which discards the old constraint and value. A PNG preset with
    // a width of 300 switched to PDF and back to PNG therefore returns with scale 1, not width
    // 300.
    const ImageEditorSliceExportPreset candidate(
        old.suffix, format, isPDF ? ImageEditorSliceExportConstraint::scale : old.constraint, isPDF ? 1.0 : old.value);
    if (candidate == old)
        return refuse(viewModel, "imageEditor.status.sliceExportPresetUnchanged");
    if (!candidate.exportScale(found->slice.frame))
        return refuse(viewModel, "imageEditor.status.sliceExportPresetInvalid");
    if (equalsAnotherPreset(presets, index, candidate))
        return refuse(viewModel, "imageEditor.status.sliceExportPresetDuplicate");
    return replacePreset(viewModel, *found, index, candidate, "sliceExportPresetFormatUpdated");
}

bool updateSliceExportPresetConstraint(ImageEditorViewModel& viewModel, const QUuid& sliceID, int index,
                                       ImageEditorSliceExportConstraint constraint)
{
    const std::optional<Found> found = findPreset(viewModel, sliceID, index);
    // The lookup and the scale share one result, so a missing slice or preset is refused with the
    // same status as a preset without a usable scale. The other edits return false silently when
    // nothing is found.
    const std::optional<double> scale =
        found ? (*found->slice.exportPresets)[std::size_t(index)].exportScale(found->slice.frame) : std::nullopt;
    if (!scale)
        return refuse(viewModel, "imageEditor.status.sliceExportPresetInvalid");
    // Standardizing makes the sides positive, so a frame stored with a negative width or height
    // does not turn the value negative.
    const QRectF frame = RectMath::standardized(found->slice.frame);
    // Restates the present scale in terms of the new constraint, so the output keeps its size.
    // With a frame of 200 by 100 and a scale of 2, width gives 400, height gives 200, and scale
    // keeps 2.
    double value = *scale;
    if (constraint == ImageEditorSliceExportConstraint::width)
        value = *scale * frame.width();
    else if (constraint == ImageEditorSliceExportConstraint::height)
        value = *scale * frame.height();
    return updateSliceExportPresetDelivery(viewModel, sliceID, index, constraint, value);
}

bool updateSliceExportPresetValue(ImageEditorViewModel& viewModel, const QUuid& sliceID, int index, double value)
{
    const std::optional<Found> found = findPreset(viewModel, sliceID, index);
    if (!found)
        return false;
    // Only the number changes. The preset's current constraint is passed along, and the checks are
    // left to the shared function.
    return updateSliceExportPresetDelivery(viewModel, sliceID, index,
                                           (*found->slice.exportPresets)[std::size_t(index)].constraint, value);
}

bool updateSliceExportPresetDelivery(ImageEditorViewModel& viewModel, const QUuid& sliceID, int index,
                                     ImageEditorSliceExportConstraint constraint, double value)
{
    const std::optional<Found> found = findPreset(viewModel, sliceID, index);
    if (!found)
        return false;
    const Presets& presets = *found->slice.exportPresets;
    const ImageEditorSliceExportPreset& old = presets[std::size_t(index)];
    const bool isPDF = old.format == ImageEditorExportFormat::pdf;
    // For a PDF preset the requested constraint and value are ignored in favour of scale 1, so a
    // preset already in that form ends as unchanged.
    const ImageEditorSliceExportPreset candidate(
        old.suffix, old.format, isPDF ? ImageEditorSliceExportConstraint::scale : constraint, isPDF ? 1.0 : value);
    // Validity is tested first, so a value that gives no scale for the frame is reported as
    // invalid before any comparison with other presets.
    if (!candidate.exportScale(found->slice.frame))
        return refuse(viewModel, "imageEditor.status.sliceExportPresetInvalid");
    if (candidate == old)
        return refuse(viewModel, "imageEditor.status.sliceExportPresetUnchanged");
    if (equalsAnotherPreset(presets, index, candidate))
        return refuse(viewModel, "imageEditor.status.sliceExportPresetDuplicate");
    return replacePreset(viewModel, *found, index, candidate, "sliceExportPresetDeliveryUpdated");
}

} // namespace nilt
