#pragma once

#include <QWidget>

namespace nilt {

class ImageEditorView;

// The first row of an editor window, on the chrome's blue-grey. Its
// command buttons (open, save, cancel, preview, export) join it with the
// window's command records.
class ImageEditorTopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 40;

    explicit ImageEditorTopBar(ImageEditorView& editorView, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace nilt
