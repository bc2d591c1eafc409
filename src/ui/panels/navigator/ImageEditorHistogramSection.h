#pragma once

#include "editor/panels/ImageEditorHistogramSummary.h"

#include <QWidget>

#include <vector>

class QLabel;
class QPainter;
class QToolButton;

namespace nilt {

class ImageEditorView;

// The histogram's bars of the chosen channel with hover and drag probes.
class ImageEditorHistogramChart : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorHistogramChart(ImageEditorView& editorView, QWidget* parent = nullptr);
    void setSummary(ImageEditorHistogramSummary summary);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // A drag the window takes away (a popup, a lost grab) ends too.
    bool event(QEvent* event) override;

private:
    std::optional<int> barAt(double x) const;
    void paintChart(QPainter& painter) const;

    ImageEditorView& editorView_;
    ImageEditorHistogramSummary summary_;
    std::optional<int> hoveredBar_;
};

// Title, source and channel buttons, the chart and the probe line.
class ImageEditorHistogramSection : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorHistogramSection(ImageEditorView& editorView, QWidget* parent = nullptr);
    void refresh(const ImageEditorHistogramSummary& summary);

private:
    ImageEditorView& editorView_;
    std::vector<QToolButton*> sourceButtons_;
    std::vector<QToolButton*> channelButtons_;
    ImageEditorHistogramChart* chart_;
    QLabel* probe_;
};

} // namespace nilt
