#pragma once

#include "document/ImageEditorHotspot.h"
#include "document/ImageEditorSlice.h"

#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// What the user is typing into one row of the slices panel, kept until it is
// saved. Preset texts are by preset index.
struct ImageEditorSliceDraft {
    QString name;
    QString x;
    QString y;
    QString width;
    QString height;
    std::vector<QString> exportPresetSuffixes;
    std::vector<QString> exportPresetValues;

    ImageEditorSliceDraft() = default;
    explicit ImageEditorSliceDraft(const ImageEditorSlice& slice);

    // The suffix and value texts of the slice's stored presets.
    void resetExportPresetTexts(const ImageEditorSlice& slice);

    friend bool operator==(const ImageEditorSliceDraft&, const ImageEditorSliceDraft&) = default;
};

// The same for one row of the hotspots panel.
struct ImageEditorHotspotDraft {
    QString name;
    QString url;
    QString x;
    QString y;
    QString width;
    QString height;

    ImageEditorHotspotDraft() = default;
    explicit ImageEditorHotspotDraft(const ImageEditorHotspot& hotspot);

    friend bool operator==(const ImageEditorHotspotDraft&, const ImageEditorHotspotDraft&) = default;
};

using ImageEditorSliceDrafts = std::map<QUuid, ImageEditorSliceDraft>;
using ImageEditorHotspotDrafts = std::map<QUuid, ImageEditorHotspotDraft>;

// The decisions of the slices and hotspots panels, apart from their widgets.
// The panels change the document only through the slice, hotspot and preset
// operations, which record history and set the status.
namespace ImageEditorDeliveryPanelDrafts {

// A frame value as a field shows it: "12" when whole, else "12.50".
[[nodiscard]] QString draftNumberText(double value);
// The whole text as a C-locale floating-point number (the forms strtod
// takes, "inf" and hexadecimal included); nothing for an empty text, white
// space at either end, a decimal comma or any other extra character.
[[nodiscard]] std::optional<double> parsedNumber(const QString& text);

// Drops the drafts of slices that are gone, keeps typed names and frames,
// refreshes every preset text from the stored presets, adds drafts for new
// slices, and points the export target at the first slice when its slice is
// gone (at none when no slice is left).
void syncSliceDrafts(ImageEditorViewModel& viewModel, ImageEditorSliceDrafts& drafts);
// The same for hotspots, which keep every typed text; repairs the selected
// hotspot.
void syncHotspotDrafts(ImageEditorViewModel& viewModel, ImageEditorHotspotDrafts& drafts);

// Hands the typed name and frame to the slice update, after checking only
// that the four frame texts are numbers; then synchronises.
void saveSliceDraft(ImageEditorViewModel& viewModel, ImageEditorSliceDrafts& drafts, const QUuid& id,
                    const ImageEditorSliceDraft& draft);
void saveHotspotDraft(ImageEditorViewModel& viewModel, ImageEditorHotspotDrafts& drafts, const QUuid& id,
                      const ImageEditorHotspotDraft& draft);

// The suffix and value texts of preset `index` as its fields show them: the
// typed text, else the stored preset's.
[[nodiscard]] QString pendingExportPresetSuffix(const ImageEditorSliceDraft& draft, const ImageEditorSlice& slice,
                                                int index);
[[nodiscard]] QString pendingExportPresetValue(const ImageEditorSliceDraft& draft, const ImageEditorSlice& slice,
                                               int index);
void applyExportPresetSuffix(ImageEditorViewModel& viewModel, ImageEditorSliceDrafts& drafts, const QUuid& id,
                             int index, const QString& text);
// A text that is no number is refused with the invalid-preset status; the
// value texts go back to the stored values either way.
void applyExportPresetValue(ImageEditorViewModel& viewModel, ImageEditorSliceDrafts& drafts, const QUuid& id, int index,
                            const QString& text);

// "PNG · 2x", "JPEG · 300 px wide · @2x": format, size and, when set, suffix.
[[nodiscard]] QString exportPresetSummary(const ImageEditorSliceExportPreset& preset);

} // namespace ImageEditorDeliveryPanelDrafts

} // namespace nilt
