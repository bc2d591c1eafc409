#pragma once

#include <QLayout>
#include <QList>

namespace nilt {

// A row of buttons that wraps onto further lines when the dock is too
// narrow for all of them, so a long command row never pushes the column
// wider than the dock (whose content is clipped, never scrolled sideways).
class ImageEditorInspectorFlowLayout : public QLayout {
public:
    explicit ImageEditorInspectorFlowLayout(QWidget* parent = nullptr, int spacing = 6);
    ~ImageEditorInspectorFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override { return int(items_.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect` (only measures when `apply` is false);
    // answers the height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int gap_;
};

} // namespace nilt
