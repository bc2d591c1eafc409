#pragma once

#include "document/adjustments/ImageEditorGradientColorStop.h"

#include <QWidget>

#include <array>
#include <vector>

class QLabel;
class QToolButton;

namespace nilt {

class ImageEditorColorWellControl;
class ImageEditorInspectorValueStepper;
class ImageEditorShapeGradientTrackHandle;
class ImageEditorView;

// The strip of the active shape's gradient over a checkerboard, a diamond
// per midpoint and a handle per stop. A click selects, a drag moves (end
// stops are only selected) and a double click on the band inserts a stop.
// The handles are child buttons, so each carries its own name and tool tip.
class ImageEditorShapeGradientStopTrack : public QWidget {
    Q_OBJECT
public:
    static constexpr int trackHeight = 46;

    explicit ImageEditorShapeGradientStopTrack(ImageEditorView& view, QWidget* parent = nullptr);

    void setStops(const std::vector<ImageEditorGradientColorStop>& stops, int selected);
    [[nodiscard]] QSize sizeHint() const override { return {200, trackHeight}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, trackHeight}; }

    // What the handles and the band report, in the track's coordinates.
    void handleClicked(int index);
    void stopDragChanged(int index, double x);
    void stopDragEnded(int index, double x);
    void midpointDragChanged(int index, double x);
    void midpointDragEnded(int index, double x);
    void bandDoubleClicked(double x);

signals:
    // The stops or the selection changed through the track.
    void edited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeHandles();

    ImageEditorView& view_;
    std::vector<ImageEditorGradientColorStop> stops_;
    int selected_ = 0;
    QWidget* band_;
    // Kept for the largest list and only shown or hidden, never deleted:
    // a handle may be mid-drag when the list is read again.
    std::array<ImageEditorShapeGradientTrackHandle*, ImageEditorGradientColorStop::maximumCount - 1> midpoints_{};
    std::array<ImageEditorShapeGradientTrackHandle*, ImageEditorGradientColorStop::maximumCount> stopHandles_{};
};

// The colour stops of the active shape's gradient: the stop track, the stop
// count with add and remove buttons, and the selected stop's colour,
// opacity, position and midpoint. The selected stop is the window's, shared
// with the canvas handles; every edit is a shape style edit of all selected
// shapes, except track drags, which are one live edit each.
class ImageEditorShapeGradientStopsEditor : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorShapeGradientStopsEditor(ImageEditorView& view, QWidget* parent = nullptr);

    void refresh();
    [[nodiscard]] ImageEditorShapeGradientStopTrack* track() const { return track_; }

private:
    ImageEditorView& view_;
    ImageEditorShapeGradientStopTrack* track_;
    QLabel* count_;
    QToolButton* add_;
    QToolButton* remove_;
    QLabel* stopLabel_;
    ImageEditorColorWellControl* well_;
    ImageEditorInspectorValueStepper* opacity_;
    ImageEditorInspectorValueStepper* position_;
    ImageEditorInspectorValueStepper* midpoint_;
};

} // namespace nilt
