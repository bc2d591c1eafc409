#pragma once

#include "workspace/ImageEditorToolHintContent.h"

#include <QRect>
#include <QWidget>

namespace nilt {

// The floating hint card at the bottom centre of the editor (see
// ImageEditorToolHintContent). It only informs: the pointer passes through
// it to the canvas below.
class ImageEditorToolHintOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorToolHintOverlay(QWidget* parent);

    // New texts and the room below the card; placed again over the parent.
    // `keptClear` (parent coordinates, empty for none) is text the card
    // must not cover, the status line's: the card rises above it while the
    // two would meet.
    void setContent(const ImageEditorToolHintContent& content, int bottomPadding, QRect keptClear = {});
    [[nodiscard]] const ImageEditorToolHintContent& content() const { return content_; }
    // The card itself in the parent's coordinates; the widget is larger by
    // the room its shadow needs.
    [[nodiscard]] QRect cardGeometry() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    ImageEditorToolHintContent content_;
    int bottomPadding_ = 8;
    QRect keptClear_;
};

} // namespace nilt
