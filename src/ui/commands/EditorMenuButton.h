#pragma once

#include "commands/NiltTopBar.h"

#include <QAbstractButton>

namespace nilt {

// A top bar button: its title on a rounded surface whose fill follows
// pressed, hovered and resting (pressed wins), with a thin border inside
// its bounds. It never takes keyboard focus.
class EditorMenuButton : public QAbstractButton {
    Q_OBJECT
public:
    EditorMenuButton(const QString& title, EditorMenuButtonStyle style, QWidget* parent = nullptr);

    [[nodiscard]] EditorMenuButtonStyle buttonStyle() const { return style_; }
    [[nodiscard]] bool isHovered() const { return isHovered_; }
    // The fill shown now.
    [[nodiscard]] QColor currentBackground() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    EditorMenuButtonStyle style_;
    bool isHovered_ = false;
};

} // namespace nilt
