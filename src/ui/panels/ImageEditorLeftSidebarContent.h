#pragma once

#include <QWidget>

namespace nilt {

class ImageEditorView;

// The left sidebar's tab bar and tool rail; the rail's tiles, the colour
// wells and the quick mask controls join it with the tool rail.
class ImageEditorLeftSidebarContent : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorLeftSidebarContent(ImageEditorView& editorView, QWidget* parent = nullptr);
};

} // namespace nilt
