#pragma once

#include "adjustments/ImageEditorCurvesGraphGeometry.h"
#include "editor/adjustments/ImageEditorLevelsChannel.h"

#include <QPoint>
#include <QWidget>

#include <map>
#include <optional>

namespace nilt {

class ImageEditorCurvesGraph;

// One handle of the curves graph, an anchor or a custom point: a 13-point
// circle in a 24-point hit area. It drags its value, steps it from the
// keyboard or a screen reader, and a custom point removes itself on a double
// click.
class ImageEditorCurvesGraphHandle : public QWidget {
    Q_OBJECT
public:
    ImageEditorCurvesGraphHandle(ImageEditorCurvesGraph& graph, ImageEditorCurvesGraphTarget target);

    [[nodiscard]] const ImageEditorCurvesGraphTarget& target() const { return target_; }
    [[nodiscard]] bool isCustomPoint() const { return std::holds_alternative<QUuid>(target_); }
    // The handle's centre in the graph's coordinates.
    [[nodiscard]] QPointF centerInGraph() const;
    void place();

    // Accessibility: the value read out, the adjust steps and the removal.
    [[nodiscard]] QString valueText() const;
    void increment() { step(1); }
    void decrement() { step(-1); }
    void remove();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void step(int direction);
    void dragTo(QPointF globalPosition);
    void updateTexts();

    ImageEditorCurvesGraph& graph_;
    ImageEditorCurvesGraphTarget target_;
    // Where the drag began on the screen, and the value then: the anchor's
    // tone value, or the point's input (x) and output (y).
    std::optional<QPointF> pressPosition_;
    double originValue_ = 0;
    QPointF originPoint_;
    bool didChange_ = false;
};

// The interactive graph of one curve: grid, histogram, the curve, the three
// anchor handles and one handle per custom point. A click on the curve adds a
// point, handles drag, a double click on a point removes it. The graph holds
// the curve it shows; whoever owns the values sets it and listens.
class ImageEditorCurvesGraph : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorCurvesGraph(QWidget* parent = nullptr);

    // Ignored while a handle is being dragged, so a refresh from outside
    // cannot pull the handle from under the pointer.
    void setCurve(const ImageEditorCurvesGraphCurve& curve);
    [[nodiscard]] const ImageEditorCurvesGraphCurve& curve() const { return curve_; }
    void setChannel(ImageEditorLevelsChannel channel);
    void setHistogram(const ImageEditorHistogramSummary& summary, ImageEditorHistogramChannel channel);

    [[nodiscard]] QRectF plotRect() const;
    [[nodiscard]] bool isDragging() const { return isDragging_; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QColor channelColor() const;

signals:
    // After every change the graph makes to its curve, drags included.
    void curveEdited();
    // A drag ended after changing the curve, or a one-step edit was made.
    void editingFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class ImageEditorCurvesGraphHandle;
    // Stores the curve, places the handles and reports the edit.
    void edit(const ImageEditorCurvesGraphCurve& curve);
    void syncHandles();

    ImageEditorCurvesGraphCurve curve_;
    ImageEditorLevelsChannel channel_ = ImageEditorLevelsChannel::rgb;
    ImageEditorHistogramSummary histogram_;
    ImageEditorHistogramChannel histogramChannel_ = ImageEditorHistogramChannel::rgb;
    std::map<ImageEditorCurvesAnchor, ImageEditorCurvesGraphHandle*> anchorHandles_;
    std::map<QUuid, ImageEditorCurvesGraphHandle*> pointHandles_;
    std::optional<QPointF> clickStart_;
    bool isDragging_ = false;
};

} // namespace nilt
