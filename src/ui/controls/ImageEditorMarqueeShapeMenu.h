#pragma once

#include <QWidget>

#include <vector>

namespace nilt {

class EditorMarqueeShapeActionRow;
class ImageEditorView;

// The floating menu of the marquee tool's shapes: one row per shape; a
// choice sets the shape, selects the marquee tool and closes the menu. It
// takes no keyboard focus.
class ImageEditorMarqueeShapeMenu : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorMarqueeShapeMenu(ImageEditorView& editorView, QWidget* parent = nullptr);

    // Marks the row of the current shape.
    void refresh();
    [[nodiscard]] const std::vector<EditorMarqueeShapeActionRow*>& rows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ImageEditorView& editorView_;
    std::vector<EditorMarqueeShapeActionRow*> rows_;
};

} // namespace nilt
