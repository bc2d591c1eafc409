#pragma once

#include <QWidget>

class QVBoxLayout;

namespace nilt {

class ImageEditorView;

// What the slices and hotspots panels share: a titled dock section whose
// rows are rebuilt from the document, with drafts of typed text that live
// only while the panel is shown.
class ImageEditorDeliveryPanel : public QWidget {
    Q_OBJECT
public:
    void refresh();

protected:
    ImageEditorDeliveryPanel(ImageEditorView& editorView, const QString& objectName, const QString& title,
                             bool showsTitle, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Brings the drafts in line with the document when it changed since
    // the last call.
    virtual void syncDraftsIfStale() = 0;
    virtual void rebuildRows() = 0;
    virtual void dropDrafts() = 0;

    // Removes every row; with no items shows the empty message and answers
    // false, else shows the hint above the rows to come.
    bool startRows(bool hasItems, const QString& emptyText, const QString& emptyName, const QString& hintText,
                   const QString& hintName);

    ImageEditorView& editorView_;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
};

} // namespace nilt
