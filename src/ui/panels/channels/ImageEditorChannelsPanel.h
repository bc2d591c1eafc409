#pragma once

#include <QUuid>
#include <QWidget>

class QVBoxLayout;
class QLabel;

namespace nilt {

class ImageEditorView;

// The channels tab: the colour channels (a click loads one as a selection)
// and the document's alpha channels, each renamed in place with Return and
// loaded, duplicated or deleted from its row.
class ImageEditorChannelsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorChannelsPanel(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();

private:
    QWidget* alphaRow(const QUuid& id, const QString& name, bool selected, int width, int height);

    ImageEditorView& editorView_;
    QVBoxLayout* alphaRows_;
    QLabel* empty_;
    QString builtSignature_;
};

} // namespace nilt
