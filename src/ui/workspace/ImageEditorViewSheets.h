#pragma once

#include <QDialog>
#include <QElapsedTimer>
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
    // Brings a content made ahead up to what one made as it opens shows.
    using CatchUp = std::function<void(QWidget& content)>;
    // A sheet given a catch-up is made ahead, hidden, in idle moments once
    // the window shows, and again after it closes: its making, its style's
    // polish and its first layout stay out of the turn that opens it.
    static void setContentFactory(Sheet sheet, ContentFactory factory, CatchUp catchUp = {});

    explicit ImageEditorViewSheets(ImageEditorView& editorView);
    ~ImageEditorViewSheets() override;

    // Follows the flags: closes a sheet whose flag went down, shows the
    // first sheet whose flag is up, shows or hides the rename alert.
    void refresh();

    [[nodiscard]] std::optional<Sheet> presentedSheet() const { return presented_; }
    [[nodiscard]] QDialog* presentedSheetDialog() const { return sheetDialog_; }
    [[nodiscard]] QDialog* brushPresetRenameAlert() const { return renameAlert_; }
    // The sheet made ahead and kept hidden for its opening, if any.
    [[nodiscard]] QDialog* sheetMadeAhead() const { return aheadDialog_; }
    // Whether every idle step of the sheet made ahead has run.
    [[nodiscard]] bool isSheetMadeAheadReady() const { return aheadDialog_ && aheadStepsTaken_ >= aheadSteps; }

protected:
    bool event(QEvent* event) override;

private:
    [[nodiscard]] bool isFlagUp(Sheet sheet) const;
    void lowerFlag(Sheet sheet);
    // A new dialog for `sheet`, hidden, with its content where it has one.
    [[nodiscard]] QDialog* makeDialog(Sheet sheet, QWidget** madeContent = nullptr);
    void present(Sheet sheet);
    void makeAheadLater(int afterMs);
    void askForAheadStep();
    // One step of the sheet made ahead; false once it is ready.
    bool takeAheadStep();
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
    QPointer<QDialog> aheadDialog_;
    QPointer<QWidget> aheadContent_;
    std::optional<Sheet> aheadSheet_;
    // Made, polished and laid out, drawn once offscreen.
    static constexpr int aheadSteps = 3;
    int aheadStepsTaken_ = 0;
    bool isAheadStepAsked_ = false;
    QElapsedTimer aheadStepAskedFor_;
};

} // namespace nilt
