#pragma once

#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "platform/RGBAColor.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// A colour stop of the edited Gradient Overlay where it lies on the canvas
// (document coordinates); the first and the last are its endpoints.
struct ImageEditorGradientOverlayStopHandlePoint {
    int index = 0;
    QPointF canvasPoint;
    ImageEditorGradientColorStop stop;
    bool isEndpoint = false;

    friend bool operator==(const ImageEditorGradientOverlayStopHandlePoint&,
                           const ImageEditorGradientOverlayStopHandlePoint&) = default;
};

struct ImageEditorGradientOverlayMidpointHandlePoint {
    int lowerStopIndex = 0;
    QPointF canvasPoint;
    double midpoint = ImageEditorGradientColorStop::neutralMidpoint;

    friend bool operator==(const ImageEditorGradientOverlayMidpointHandlePoint&,
                           const ImageEditorGradientOverlayMidpointHandlePoint&) = default;
};

struct ImageEditorGradientOverlayStopRemovalResult {
    int removedIndex = 0;
    std::optional<int> nextSelectedIndex;

    friend bool operator==(const ImageEditorGradientOverlayStopRemovalResult&,
                           const ImageEditorGradientOverlayStopRemovalResult&) = default;
};

// --- the overlay edited on the canvas --------------------------------------
// Why the overlay cannot be edited on the canvas now, as the status key
// that tells the user (no overlay to edit; the layer or a group around it
// locked); nothing when it can.
[[nodiscard]] const char* gradientOverlayCanvasEditRefusal(const ImageEditorViewModel& viewModel);
// The target layer exists and is not locked, itself or through a group.
[[nodiscard]] bool canEditGradientOverlayOnCanvas(const ImageEditorViewModel& viewModel);
// Its stops sorted by position, or two stops of its start and end colours.
[[nodiscard]] std::vector<ImageEditorGradientColorStop>
activeGradientOverlayStops(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool gradientOverlayCanvasReverse(const ImageEditorViewModel& viewModel);
// Every stop on the axis at its position (mirrored when reversed).
[[nodiscard]] std::vector<ImageEditorGradientOverlayStopHandlePoint>
gradientOverlayStopHandlePoints(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::vector<ImageEditorGradientOverlayMidpointHandlePoint>
gradientOverlayMidpointHandlePoints(const ImageEditorViewModel& viewModel);

// --- drags: a begin opens one undo step, updates store the layer at once,
// the finish keeps the step with its history entry when something changed.
// A begin refuses, saying why, while any overlay drag is open or while the
// overlay cannot be edited; a stop or midpoint that is not there refuses
// without a word.
bool beginGradientOverlayCenterEdit(ImageEditorViewModel& viewModel);
void updateGradientOverlayCenterEdit(ImageEditorViewModel& viewModel, QPointF point);
void finishGradientOverlayCenterEdit(ImageEditorViewModel& viewModel);

bool beginGradientOverlayAxisEdit(ImageEditorViewModel& viewModel);
// The angle from the centre to the point (15-degree steps with Shift), the
// scale from its distance against the layer's extent at that angle.
void updateGradientOverlayAxisEdit(ImageEditorViewModel& viewModel, bool shift, QPointF point);
void finishGradientOverlayAxisEdit(ImageEditorViewModel& viewModel);

bool beginGradientOverlayStopEdit(ImageEditorViewModel& viewModel, int index);
// A copy of the stop where the point projects, which the edit then moves;
// its index, or nothing (16 stops, or the begin refused).
std::optional<int> beginGradientOverlayStopDuplicateEdit(ImageEditorViewModel& viewModel, int index, QPointF point);
// Moves the edited stop where the point projects (to 0.05 steps with Shift)
// and keeps the stops sorted; the stop's index after the move.
std::optional<int> updateGradientOverlayStopEdit(ImageEditorViewModel& viewModel, bool shift, QPointF point);
// Removes the edited inner stop; the index to select after, nothing when
// fewer than 3 stops remain (or nothing was removed).
std::optional<int> removeEditedGradientOverlayStop(ImageEditorViewModel& viewModel);
void finishGradientOverlayStopEdit(ImageEditorViewModel& viewModel);

bool beginGradientOverlayMidpointEdit(ImageEditorViewModel& viewModel, int lowerStopIndex);
void updateGradientOverlayMidpointEdit(ImageEditorViewModel& viewModel, bool shift, QPointF point);
void finishGradientOverlayMidpointEdit(ImageEditorViewModel& viewModel);

// --- single edits, each one undo step with its history entry ---------------
std::optional<int> addGradientOverlayStop(ImageEditorViewModel& viewModel, QPointF point);
std::optional<ImageEditorGradientOverlayStopRemovalResult> removeGradientOverlayStop(ImageEditorViewModel& viewModel,
                                                                                     int index);
void resetGradientOverlayMidpoint(ImageEditorViewModel& viewModel, int lowerStopIndex);

// --- the options bar's stop and midpoint fields ----------------------------
// Values are clamped to 0...1; each change is one undo step with its
// history entry, and a value the stop already has records nothing.
// The stop's index once the stops are sorted again; nothing for a value
// that is not finite, an end stop, or no editable overlay. `position` is
// as the canvas shows it (mirrored when the overlay is reversed); an inner
// stop lands at the nearest place 0.01 clear of every other stop.
std::optional<int> setGradientOverlayStopPosition(ImageEditorViewModel& viewModel, int index, double position);
void setGradientOverlayStopOpacity(ImageEditorViewModel& viewModel, int index, double opacity);
// The arrow keys: an inner stop moved by `delta` along the axis as the
// canvas shows it, held 0.01 short of its neighbours; a midpoint moved by
// `delta` of the axis, so a short segment's midpoint moves further. False
// when nothing changed or there is nothing to edit.
bool nudgeGradientOverlayStop(ImageEditorViewModel& viewModel, int index, double delta);
bool nudgeGradientOverlayMidpoint(ImageEditorViewModel& viewModel, int lowerStopIndex, double delta);
void setGradientOverlayMidpoint(ImageEditorViewModel& viewModel, int lowerStopIndex, double midpoint);

// --- a stop's colour through the colour panel --------------------------------
// The edit opens like a stop drag (one undo step) and every colour change
// while it is open goes to its stop; the end keeps one history entry when
// the colour changed. False when no edit could be opened.
bool beginGradientOverlayStopColorEdit(ImageEditorViewModel& viewModel, int index);
void updateGradientOverlayStopColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
void endGradientOverlayStopColorEdit(ImageEditorViewModel& viewModel);

} // namespace nilt
