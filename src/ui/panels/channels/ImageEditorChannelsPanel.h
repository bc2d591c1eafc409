#pragma once

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <map>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace nilt {

class ImageEditorView;
struct ImageEditorAlphaChannel;

// The channels tab: what the canvas previews, the four ways to make an
// alpha channel, the composite and colour channel rows (preview, load as
// selection, save as alpha) and the saved alpha channels, each selected,
// renamed in place with Return and edited from its menu.
class ImageEditorChannelsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorChannelsPanel(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();

private:
    // Whether the colour thumbnails shown stay as they are, waiting for the
    // composite a worker makes.
    bool colourThumbnailsWait();
    void rebuildAlphaRows();
    QWidget* alphaRow(const ImageEditorAlphaChannel& channel, bool selected);
    void fillAlphaChannelMenu(class QMenu& menu, const QUuid& id);

    ImageEditorView& editorView_;
    QLabel* caption_;
    QPushButton* createBlank_;
    QPushButton* saveSelection_;
    QPushButton* saveLayerMask_;
    QPushButton* saveLayerTransparency_;
    QWidget* channelRows_[5];
    QPushButton* channelPreviews_[5];
    QLabel* channelThumbnails_[5];
    QWidget* savedSection_;
    QVBoxLayout* alphaRows_;
    std::map<QUuid, QPointer<QLabel>> alphaThumbnails_;
    // The stored name each row's field was last reset to: a name changed
    // anywhere (rename, undo) resets the draft.
    std::map<QUuid, QString> shownNames_;
    QString builtSignature_;
};

} // namespace nilt
