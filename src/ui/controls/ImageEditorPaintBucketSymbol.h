#pragma once

#include <QWidget>

class QPainter;

namespace nilt {

// The paint bucket's icon: a tilted bucket outline with its rim line and a
// drop beside it, 15 × 15 points, drawn in the widget's text colour. It
// takes no focus and is left out of accessibility (the tool's button
// carries the name).
class ImageEditorPaintBucketSymbol : public QWidget {
public:
    explicit ImageEditorPaintBucketSymbol(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {15, 15}; }

    // Draws the icon into a 15 × 15 box at the painter's origin.
    static void draw(QPainter& painter, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace nilt
