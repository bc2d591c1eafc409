#pragma once

#include "layers/ImageEditorLayerCompDefaults.h"

#include <QUuid>
#include <QWidget>

#include <optional>

class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace nilt {

class ImageEditorHistorySearchLineEdit;
struct ImageEditorLayerComp;
class ImageEditorView;

// The Comps tab of the layers panel: new comps with chosen capture options,
// the way back to the document from before the comps were applied, a
// search over names and comments, the comps as rows (renamed and commented
// in place, dragged into a new order or, with Alt, copied) and stepping to
// the previous or next comp. Every change goes through the comp operations.
class ImageEditorLayerCompsPanel : public QWidget {
public:
    explicit ImageEditorLayerCompsPanel(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();
    // A dropped drag text on the zone above or below `targetID`; anything
    // that is not a comp of this document is ignored.
    void handleLayerCompDrop(const QString& text, const QUuid& targetID, ImageEditorLayerCompDropPlacement placement);

private:
    // `applied` and `warned`: whether the comp is applied and misses layers.
    QWidget* row(const ImageEditorLayerComp& comp, bool applied, bool warned);
    void fillContextMenu(QMenu& menu, const QUuid& id);
    void commitName(const QUuid& id);
    void commitComment(const QUuid& id);
    void scrollToSelectedLayerComp(const std::optional<QUuid>& id);

    ImageEditorView& editorView_;
    QToolButton* restore_ = nullptr;
    QToolButton* optionsButton_ = nullptr;
    ImageEditorHistorySearchLineEdit* searchField_ = nullptr;
    QToolButton* scopeButton_ = nullptr;
    QToolButton* favoritesButton_ = nullptr;
    QToolButton* clearButton_ = nullptr;
    QLabel* resultsCount_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QString builtSignature_;
    std::optional<QUuid> shownSelection_;
};

} // namespace nilt
