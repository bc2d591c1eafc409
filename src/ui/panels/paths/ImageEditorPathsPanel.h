#pragma once

#include <QUuid>
#include <QWidget>

class QVBoxLayout;
class QLabel;
class QToolButton;

namespace nilt {

class ImageEditorPathsPanelActions;
class ImageEditorPathsPanelListActions;
struct ImageEditorSavedPath;
class ImageEditorView;

// The paths tab: the saved paths in order, each renamed in place, selected
// by a click and dragged onto the zones between rows into a new order.
class ImageEditorPathsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorPathsPanel(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();
    // A dropped row id on the zone beside `targetID`; anything else is
    // ignored.
    void performSavedPathDrop(const QString& text, const QUuid& targetID, bool below);

private:
    QWidget* row(const ImageEditorSavedPath& path, bool selected);

    ImageEditorView& editorView_;
    QVBoxLayout* rows_;
    QLabel* empty_;
    QToolButton* save_;
    QString builtSignature_;
    ImageEditorPathsPanelActions* actions_ = nullptr;
    ImageEditorPathsPanelListActions* listActions_ = nullptr;
};

} // namespace nilt
