#pragma once

#include "ui/controls/ImageEditorOptionControls.h"

#include <QPointer>
#include <QWidget>

namespace nilt {

class ImageEditorView;

// The quick mask's display options in a pop-up beside its button: overlay
// target, preview mode, colour and opacity. Closing it by any route clears
// the window's presented flag.
class ImageEditorQuickMaskOptionsPopover : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorQuickMaskOptionsPopover(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();
    // The button that opens the pop-up: a press on it while the pop-up is
    // open only closes the pop-up, so the button's click does not open it
    // again.
    void setAnchor(QWidget* anchor) { anchor_ = anchor; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ImageEditorView& editorView_;
    ImageEditorOptionControlUpdates updates_;
    QPointer<QWidget> anchor_;
};

} // namespace nilt
