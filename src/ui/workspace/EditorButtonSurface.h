#pragma once

#include "workspace/EditorButtonStyle.h"

#include <QAbstractButton>

class QPainter;

namespace nilt {

// The surface of the workspace's buttons: `fill` in a rounded rectangle and
// a border stroked inside its edge, so the full line width shows.
void paintEditorButtonSurface(QPainter& painter, const QRectF& bounds, const QColor& fill, const QColor& border,
                              double cornerRadius, double borderWidth);

// A button of the dark workspace in one of the four editor styles: a
// rounded surface whose fill follows pressed, hovered and normal, a thin
// border, and the label (text, or an icon tinted with the foreground) on
// top. It never takes keyboard focus.
class EditorButtonSurface : public QAbstractButton {
    Q_OBJECT
public:
    explicit EditorButtonSurface(EditorButtonStyle style, QWidget* parent = nullptr);

    [[nodiscard]] const EditorButtonStyle& buttonStyle() const { return style_; }
    void setButtonStyle(EditorButtonStyle style);
    [[nodiscard]] bool isHovered() const { return isHovered_; }
    // The fill shown now.
    [[nodiscard]] QColor currentBackground() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    [[nodiscard]] bool hitButton(const QPoint& pos) const override;

private:
    void applyLabelTreatment();

    EditorButtonStyle style_;
    bool isHovered_ = false;
};

} // namespace nilt
