#pragma once

#include <QWidget>

#include <memory>

namespace nilt {

class ImageEditorView;
class NiltWindowCommandContext;

// The first row of an editor window, on the chrome's blue-grey: Open, Save,
// Cancel, Preview and Export at its trailing end. Each acts on the window
// the bar sits in.
class ImageEditorTopBar : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorTopBar(ImageEditorView& editorView, QWidget* parent = nullptr);
    ~ImageEditorTopBar() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<NiltWindowCommandContext> commands_;
};

} // namespace nilt
