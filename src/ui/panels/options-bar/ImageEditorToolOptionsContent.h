#pragma once

#include "ui/controls/ImageEditorOptionControls.h"
#include "workspace/options/ImageEditorOptionsBarLayout.h"

#include <QWidget>

#include <optional>
#include <vector>

class QFrame;
class QHBoxLayout;
class QToolButton;

namespace nilt {

class ImageEditorView;

// The options of the current tool in the options bar: the tool label, the
// tool's rows and the undo and redo buttons at the trailing end. The rows
// are built again only when the list of elements changes (a tool switch or
// a row condition); every other change sets the built controls in place.
class ImageEditorToolOptionsContent : public QWidget {
    Q_OBJECT
public:
    explicit ImageEditorToolOptionsContent(ImageEditorView& editorView, QWidget* parent = nullptr);

    void refresh();

    [[nodiscard]] const std::vector<ImageEditorOptionsBarElement>& elements() const { return elements_; }
    // How often the rows were built; a value change must not raise it.
    [[nodiscard]] int buildCount() const { return buildCount_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeStrip();
    // The index of the first control that does not fit the bar's width and
    // goes to the overflow menu; the count of controls when all fit.
    [[nodiscard]] int firstOverflowingItem() const;
    // The "»" button at `index` of the row (-1: its end) and its panel.
    void buildOverflowMenu(int index);
    [[nodiscard]] ImageEditorOptionsBarConditions currentConditions() const;
    void rebuild(const ImageEditorOptionsBarConditions& conditions);
    void build(ImageEditorOptionsBarElement element, ImageEditorTool tool);
    void add(QWidget* widget);

    void buildToolLabel(ImageEditorTool tool);
    void buildMoveRow();
    void buildSelectionModePicker();
    void buildMarqueeShapeMenu();
    void buildGradientOverlayStopFields();
    void buildGradientOverlayMidpointField();
    void buildPatchRow();
    void buildPatchPatternMenu();
    QWidget* buildPatchPatternColorRow(QWidget* panel);
    void buildSpongeRow();
    void buildToneRow();
    void buildSmudgeRow();
    void buildPressureSizeToggle(const QString& helpKey, const QString& identifier);
    void buildRetouchPressureSensitivity();
    void buildStylusReadout();
    void buildTextRow();
    void buildSliders(ImageEditorOptionsBarElement element, ImageEditorTool tool);
    void buildPaintRows(ImageEditorOptionsBarElement element, ImageEditorTool tool);
    void buildSelectionToggles(ImageEditorOptionsBarElement element);
    void buildCloneStampOptions();
    void buildHealingBrushOptions();
    void buildSourceSamplingControls(bool isHealing);
    void buildColorSamplerOptions(ImageEditorTool tool);
    void buildClearColorSamplers();
    void buildUndoRedoButtons();

    ImageEditorView& editorView_;
    // The controls keep their own size. Those that do not fit the bar move,
    // from the trailing end, into the panel of the "»" button before undo
    // and redo, and come back when there is room again.
    QWidget* strip_;
    QHBoxLayout* row_;
    std::vector<QWidget*> items_; // the row's controls, in order
    std::vector<QWidget*> trailingItems_; // undo and redo, always shown
    QToolButton* overflowButton_ = nullptr;
    QFrame* overflowPanel_ = nullptr;
    int firstOverflowed_ = 0;
    int naturalWidth_ = 0;
    ImageEditorOptionControlUpdates updates_;
    std::vector<ImageEditorOptionsBarElement> elements_;
    std::optional<ImageEditorOptionsBarConditions> builtConditions_;
    int buildCount_ = 0;
};

} // namespace nilt
