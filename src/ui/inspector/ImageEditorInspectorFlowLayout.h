#pragma once

#include <QLayout>
#include <QList>

namespace nilt {

// A row of buttons that wraps onto further lines when the dock is too
// narrow for all of them, so a long command row never pushes the column
// wider than the dock (whose content is clipped, never scrolled sideways).
//
// By default it asks only for the room of its widest item. A row that
// should show on one line whenever it can (a group of the options bar,
// which wraps only inside the narrow overflow panel) asks for the whole
// line instead, and centres each line's items vertically.
class ImageEditorInspectorFlowLayout : public QLayout {
public:
    enum class Preference { widestItem, oneLine };
    explicit ImageEditorInspectorFlowLayout(QWidget* parent = nullptr, int spacing = 6,
                                            Preference preference = Preference::widestItem);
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
    Preference preference_;
};

} // namespace nilt
