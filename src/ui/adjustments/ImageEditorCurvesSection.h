#pragma once

#include <QWidget>

class QComboBox;

namespace nilt {

class ImageEditorCurvesGraph;
class ImageEditorView;

// The curve editor of the properties section while a curves adjustment layer
// is the active layer: the channel choice and the graph of that channel.
// A drag edits the adjustment controls as it goes and writes the layer when
// it ends, so one drag is one undo step.
class ImageEditorCurvesSection : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorCurvesSection(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();
    [[nodiscard]] ImageEditorCurvesGraph* graph() const { return graph_; }

private:
    ImageEditorView& editorView_;
    QComboBox* channel_;
    ImageEditorCurvesGraph* graph_;
};

} // namespace nilt
