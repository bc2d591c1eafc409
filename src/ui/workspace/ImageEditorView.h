#pragma once

#include "platform/PlatformImage.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace nilt {

class ImageEditorViewModel;

// The editor's root view inside a window. For now it shows the document's
// composite, fitted into the workbench over a transparency checkerboard;
// the canvas, panels and bars grow into it.
class ImageEditorView : public QWidget {
    Q_OBJECT
public:
    // Shares the workspace's view model.
    explicit ImageEditorView(std::shared_ptr<ImageEditorViewModel> viewModel, QWidget* parent = nullptr);
    // Makes its own view model on a starter document made from `image`.
    ImageEditorView(const QString& sourceName, const PlatformImage& image,
                    std::function<void(const PlatformImage&)> onApply, QWidget* parent = nullptr);
    ~ImageEditorView() override;

    [[nodiscard]] const std::shared_ptr<ImageEditorViewModel>& viewModel() const { return viewModel_; }
    // Where the canvas is drawn, in widget coordinates.
    [[nodiscard]] QRectF canvasRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void observe();

    std::shared_ptr<ImageEditorViewModel> viewModel_;
};

} // namespace nilt
