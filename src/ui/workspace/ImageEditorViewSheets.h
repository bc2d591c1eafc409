#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <optional>

class QWidget;

namespace nilt {

class ImageEditorView;

// The sheets of an editor window and its one alert. A sheet is shown while
// its flag is up and closing it lowers the flag, so any code that raises a
// flag (menus, automation, panels) opens the sheet in that window. One sheet
// shows at a time; when several flags are up, the first in the table order
// shows first and the next follows when it closes. (The new canvas sheet
// follows its flag by itself.)
class ImageEditorViewSheets : public QObject {
    Q_OBJECT
public:
    enum class Sheet {
        exportPanel,
        preview,
        colorRange,
        selectionFill,
        newCanvas,
        brushPresetManager,
        layerStylePresetManager,
        psdCompatibilityReport,
        figmaLinkImport,
    };
    // Builds a sheet's content for the window; null when there is nothing
    // to show. The panels of the other areas register theirs here.
    using ContentFactory = std::function<QWidget*(ImageEditorView&, QWidget* parent)>;
    static void setContentFactory(Sheet sheet, ContentFactory factory);

    explicit ImageEditorViewSheets(ImageEditorView& editorView);
    ~ImageEditorViewSheets() override;

    // Follows the flags: closes a sheet whose flag went down, shows the
    // first sheet whose flag is up, shows or hides the rename alert.
    void refresh();

    [[nodiscard]] std::optional<Sheet> presentedSheet() const { return presented_; }
    [[nodiscard]] QDialog* presentedSheetDialog() const { return sheetDialog_; }
    [[nodiscard]] QDialog* brushPresetRenameAlert() const { return renameAlert_; }

private:
    [[nodiscard]] bool isFlagUp(Sheet sheet) const;
    void lowerFlag(Sheet sheet);
    void present(Sheet sheet);
    void sheetClosed(Sheet sheet);
    void presentRenameAlert();
    void refreshRenameButton();

    ImageEditorView& editorView_;
    std::optional<Sheet> presented_;
    QPointer<QDialog> sheetDialog_;
    QPointer<QDialog> renameAlert_;
    QPointer<QLineEdit> renameField_;
    QPointer<QPushButton> renameButton_;
    bool isRefreshing_ = false;
};

} // namespace nilt
