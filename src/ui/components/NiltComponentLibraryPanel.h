#pragma once

#include "document/components/NiltComponentKind.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QMimeData;
class QPushButton;

namespace nilt {

class ImageEditorViewModel;
class NiltComponentLibraryTile;

// What a library tile's drag carries: the kind's raw name as plain text,
// nothing else, so any text drop of that name inserts the kind.
[[nodiscard]] std::unique_ptr<QMimeData> componentDragMimeData(NiltComponentKind kind);

// The component library as the left sidebar's components tab shows it: the
// theme and its tokens, the instance actions and the 22 kinds as tiles that
// insert on a click or are dragged onto the canvas. It keeps no state of its
// own and redraws from the view model after every change.
class NiltComponentLibraryPanel : public QWidget {
    Q_OBJECT
public:
    explicit NiltComponentLibraryPanel(ImageEditorViewModel& viewModel, QWidget* parent = nullptr);

    // Inserts the kind centred on the canvas, leaving the arrow cursor.
    void insertByClick(NiltComponentKind kind);
    // Reads every enabled state, the theme and the highlight again.
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QAbstractButton* addButton(const char* titleKey, const char* identifier, void (*action)(ImageEditorViewModel&));
    QWidget* makeGrid(const std::vector<NiltComponentKind>& kinds);
    void presentExportPanel();
    void presentImportPanel();

    ImageEditorViewModel& viewModel_;
    QWidget* content_ = nullptr;
    QPushButton* themePicker_ = nullptr;
    QLabel* attribution_ = nullptr;
    QAbstractButton* clearTokens_ = nullptr;
    QAbstractButton* refreshTokens_ = nullptr;
    QAbstractButton* apply_ = nullptr;
    QAbstractButton* keepLocal_ = nullptr;
    QAbstractButton* makeMaster_ = nullptr;
    QAbstractButton* link_ = nullptr;
    QAbstractButton* sync_ = nullptr;
    QAbstractButton* detach_ = nullptr;
    std::vector<NiltComponentLibraryTile*> tiles_;
};

} // namespace nilt
