#pragma once

#include <QUuid>
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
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
    // An entry's row as built, with what it shows of the entry.
    struct EntryRow {
        QUuid id;
        QString title;
        bool isFillSource = false;
        bool selected = false;
        bool isCurrent = false;
        QWidget* frame = nullptr;
        QToolButton* source = nullptr;
        QPushButton* body = nullptr;
        QToolButton* restore = nullptr;
    };

    void rebuildRows();
    // Brings the entry rows built to `entries` in place where only their
    // highlight, the current state or the history brush's source moved, or
    // a few rows came or went at the end; false, with nothing changed, where the list must be built
    // anew.
    bool updateEntryRowsInPlace(const std::vector<EntryRow>& entries);
    QWidget* snapshotRow(const QUuid& id, const QString& name, bool selected, bool isFillSource);
    EntryRow entryRow(const EntryRow& entry);
    static void showEntryState(EntryRow& row, const EntryRow& entry);

    ImageEditorView& editorView_;
    QLabel* summary_;
    QToolButton* clearButton_;
    ImageEditorHistorySearchLineEdit* search_;
    QToolButton* searchClear_;
    QScrollArea* scroll_;
    QWidget* rows_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    // What the snapshot rows were built from; rebuilt only when it changes,
    // so a name field being typed in keeps its focus and cursor.
    QString builtSnapshotsSignature_;
    std::vector<EntryRow> builtEntries_;
};

} // namespace nilt
