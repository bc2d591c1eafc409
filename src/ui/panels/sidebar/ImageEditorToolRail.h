#pragma once

#include "document/ImageEditorTool.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace nilt {

class ImageEditorView;
class ImageEditorViewModel;

// The one widget that takes every pointer event over the rail's grid: it
// finds the tile itself, so a click picks a tool at once (also the first
// click into an inactive window), only the left button counts, and nothing
// here ever takes keyboard focus.
class ImageEditorToolRailClickSurface : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorToolRailClickSurface(QWidget* parent = nullptr);

    int toolCount = 0;
    std::optional<int> marqueeToolIndex;
    std::function<void(int)> onActivate;
    std::function<void()> onToggleMarqueeMenu;
    std::function<void(std::optional<int>)> onHoverChanged;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void reportHover(QPointF point);
};

// The grid of tool tiles of the sidebar's tools tab: draws each tool's
// glyph, the current tool and the hovered tile, and lays the click surface
// over itself.
class ImageEditorToolRail : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorToolRail(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();
    [[nodiscard]] ImageEditorToolRailClickSurface* clickSurface() const { return surface_; }
    [[nodiscard]] const ImageEditorViewModel& viewModel() const;
    // A tile's centre in rail coordinates, for tests and automation.
    [[nodiscard]] QPoint tileCenter(ImageEditorTool tool) const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What the tiles show; a refresh that changes none of it draws nothing.
    struct Shown {
        ImageEditorTool selected{};
        std::optional<ImageEditorTool> hovered;
        int marqueeShape = -1;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    [[nodiscard]] Shown shownNow() const;

    ImageEditorView& editorView_;
    ImageEditorToolRailClickSurface* surface_;
    std::optional<Shown> painted_;
};

} // namespace nilt
