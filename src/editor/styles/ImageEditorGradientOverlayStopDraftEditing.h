#pragma once

#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "platform/RGBAColor.h"

#include <optional>
#include <vector>

namespace nilt {

using ImageEditorGradientStops = std::vector<ImageEditorGradientColorStop>;

// The rules of editing a gradient's colour stops before they are applied:
// every list read or stored is normalised (fewer than two stops become black
// at 0 and white at 1; else the first 16, each field held to 0...1, sorted by
// position), and moved or inserted stops keep 0.01 from their neighbours.
namespace ImageEditorGradientOverlayStopDraftEditing {

inline constexpr double minimumStopGap = 0.01;

[[nodiscard]] ImageEditorGradientStops normalized(const ImageEditorGradientStops& stops);
// The colour the normalised stops give at a location, midpoints included.
[[nodiscard]] RGBAColor colorAtPosition(const ImageEditorGradientStops& stops, double position);
// An inner stop moved toward `location`, held 0.01 short of both neighbours;
// the normalised list unchanged for an end stop, a location that is not
// finite, or neighbours too close to fit it.
[[nodiscard]] ImageEditorGradientStops stopsWithPosition(const ImageEditorGradientStops& stops, int index,
                                                         double location);
// The midpoint between stop `index` and the next, held to 0...1.
[[nodiscard]] ImageEditorGradientStops stopsWithMidpoint(const ImageEditorGradientStops& stops, int index,
                                                         double value);

// A normalised list and the index of the stop an edit placed.
struct Placement {
    ImageEditorGradientStops stops;
    int index = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
};
// A copy of inner stop `index` in the gap beside it on the side of
// `target`, or in the other gap when that one has no room, held 0.01 clear
// of the gap's stops. Nothing for an end stop, a full list, a target that
// is not finite, or neither gap with room.
[[nodiscard]] std::optional<Placement> duplicateStop(const ImageEditorGradientStops& stops, int index, double target);
// Inner stop `index` at the place nearest `target` that any gap between the
// other stops allows, so it can pass its neighbours; between two equally
// near places it stays on the side it came from. The list and the index
// unchanged for an end stop, a target that is not finite, or no room.
[[nodiscard]] Placement moveStop(const ImageEditorGradientStops& stops, int index, double target);

} // namespace ImageEditorGradientOverlayStopDraftEditing

// Where stops and midpoints sit on a track W wide, inset 6 on each side.
namespace ImageEditorGradientStopTrackGeometry {

inline constexpr double inset = 6;

[[nodiscard]] double handleX(double location, double width);
[[nodiscard]] double locationForX(double x, double width);
[[nodiscard]] std::optional<double> midpointLocation(int index, const ImageEditorGradientStops& stops);
[[nodiscard]] std::optional<double> midpointForX(int index, const ImageEditorGradientStops& stops, double x,
                                                 double width);

} // namespace ImageEditorGradientStopTrackGeometry

// The stops editor's unapplied draft and its selected stop. Every edit
// works on the normalised draft and stores a normalised list; an edit that
// cannot be made leaves the draft as it was.
struct ImageEditorGradientOverlayStopsDraft {
    ImageEditorGradientStops draftStops = ImageEditorGradientOverlayStopDraftEditing::normalized({});
    int selectedStopIndex = 0;

    [[nodiscard]] ImageEditorGradientStops stops() const;
    [[nodiscard]] int count() const { return int(stops().size()); }
    [[nodiscard]] int selectedIndex() const;
    [[nodiscard]] bool canAdd() const { return count() < ImageEditorGradientColorStop::maximumCount; }
    [[nodiscard]] bool canRemove() const;
    // The draft differs from the stops applied to the layer.
    [[nodiscard]] bool isDirty(const ImageEditorGradientStops& applied) const;

    void resetDraft(const ImageEditorGradientStops& stops);
    // Between two existing stops only; the new stop takes the gradient's
    // colour there and is selected.
    void insertStop(double location);
    // In the middle of the widest gap (the first of equal ones).
    void addStop();
    void removeSelectedStop();
    // The picked colour's red, green and blue; the stop keeps its opacity.
    void setSelectedColor(const RGBAColor& color);
    void setSelectedOpacity(double value);
    void setSelectedPosition(double value);
    void setSelectedMidpoint(double value);
    // Handle drags select their stop first; end stops only get selected.
    void dragStop(int index, double x, double trackWidth);
    void dragMidpoint(int index, double x, double trackWidth);
};

} // namespace nilt
