#pragma once

#include <QWidget>

namespace nilt {

class ImageEditorViewModel;

// The component library as the left sidebar's components tab shows it: the
// library's kinds, one row each. Inserting a component joins with the
// library's insertion operations.
class NiltComponentLibraryPanel : public QWidget {
    Q_OBJECT
public:
    explicit NiltComponentLibraryPanel(ImageEditorViewModel& viewModel, QWidget* parent = nullptr);

private:
    ImageEditorViewModel& viewModel_;
};

} // namespace nilt
