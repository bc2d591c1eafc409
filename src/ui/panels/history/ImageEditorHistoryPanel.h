#pragma once

#include <QUuid>
#include <QWidget>

class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace nilt {

class ImageEditorHistorySearchLineEdit;
class ImageEditorView;

// The history section: the summary with snapshot and clear buttons, the
// search field, the named snapshots (renamed in place) and the entries.
class ImageEditorHistoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorHistoryPanel(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuildRows();
    QWidget* snapshotRow(const QUuid& id, const QString& name, bool selected, bool isFillSource);
    QWidget* entryRow(const QUuid& id, const QString& title, bool selected, bool isCurrent, bool isFillSource);

    ImageEditorView& editorView_;
    QLabel* summary_;
    QToolButton* clearButton_;
    ImageEditorHistorySearchLineEdit* search_;
    QToolButton* searchClear_;
    QScrollArea* scroll_;
    QWidget* rows_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    // What the rows were built from; rebuilt only when it changes, so a
    // name field being typed in keeps its focus and cursor.
    QString builtSignature_;
};

} // namespace nilt
