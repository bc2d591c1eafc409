#pragma once

#include "document/ImageEditorMarqueeShape.h"

#include <QWidget>

#include <functional>

namespace nilt {

// One row of the marquee tool's shape menu: the shape's symbol and name and
// a check mark for the current shape, tinted while hovered. The whole row is
// a button for the pointer and for accessibility; it never takes focus.
class EditorMarqueeShapeActionRow : public QWidget {
    Q_OBJECT
public:
    EditorMarqueeShapeActionRow(ImageEditorMarqueeShape shape, bool isSelected, std::function<void()> action,
                                QWidget* parent = nullptr);

    [[nodiscard]] ImageEditorMarqueeShape shape() const { return shape_; }
    [[nodiscard]] bool isSelected() const { return isSelected_; }
    void setSelected(bool selected);
    [[nodiscard]] bool isHovered() const { return isHovered_; }
    void setAction(std::function<void()> action) { action_ = std::move(action); }

    // The accessibility value: "selected" or "available", localised.
    [[nodiscard]] QString accessibilityValue() const;
    // The default accessibility action.
    void performAction();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ImageEditorMarqueeShape shape_;
    bool isSelected_;
    std::function<void()> action_;
    bool isHovered_ = false;
    bool isPressed_ = false;
};

} // namespace nilt
