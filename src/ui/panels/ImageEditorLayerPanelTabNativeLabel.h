#pragma once

#include <QString>
#include <QWidget>

namespace nilt {

// The title of one layers-panel tab, measured and drawn with the tab title
// attributes. Setting the title always re-measures and repaints, even when
// the text is the same.
class ImageEditorLayerPanelTabNativeLabel : public QWidget {
public:
    explicit ImageEditorLayerPanelTabNativeLabel(QWidget* parent = nullptr);

    [[nodiscard]] const QString& title() const { return title_; }
    void setTitle(const QString& title);
    [[nodiscard]] bool isSelected() const { return isSelected_; }
    void setSelected(bool selected);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    bool isSelected_ = false;
};

} // namespace nilt
