/*
 * Builds a row of pen path buttons and a row of layer content buttons, plus the free-standing
 * scale and rotate rows. A click runs an editing function on the view model, and the widgets keep
 * no copy of the document. What the edit changed comes back through refreshFromViewModel, which
 * asks the read gate first and then sets which buttons are visible and enabled. The gate has to be
 * made after the buttons are connected, because it finds them as children and must note a click
 * after the edit has run.
 */
#include "ui/inspector/ImageEditorInspectorPenSection.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerRotation.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "layers/ImageEditorLayerScaling.h"
#include "paint/ImageEditorGradientDrag.h"
#include "platform/L10n.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorFlowLayout.h"
#include "ui/inspector/ImageEditorInspectorReadGate.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorPenCancel.h"
#include "vector/ImageEditorPenPaths.h"
#include "vector/ImageEditorShapeLayers.h"
#include "vector/ImageEditorTextLayerEdits.h"
#include "workspace/ImageEditorTheme.h"

#include <QVBoxLayout>

#include <utility>

namespace nilt {
namespace {

// A pending path keeps the row up after another tool is picked, so the path can still be finished
// or cancelled.
bool isPenRowShown(const ImageEditorViewModel& viewModel)
{
    return viewModel.tool.selectedTool.get() == ImageEditorTool::pen || viewModel.hasPendingPenPathHistory();
}

// Each spec is a title key, a symbol name and an action. The actions are plain function pointers,
// so the lambdas passed in cannot capture anything and get the view model as their argument. The
// click handler holds the view by reference, so the view must outlive the row.
QWidget*
symbolButtonRow(ImageEditorView& view, QWidget* parent,
                std::initializer_list<std::tuple<const char*, const char16_t*, void (*)(ImageEditorViewModel&)>> specs)
{
    auto* row = new QWidget(parent);
    auto* layout = new ImageEditorInspectorFlowLayout(row);
    for (const auto& [key, symbol, run] : specs) {
        EditorButtonSurface* button = makeInspectorTextButton(QLatin1String(key), QString(), row);
        button->setIcon(niltSymbolIcon(QStringView(symbol), ImageEditorTheme::qColor(ImageEditorTheme::primaryText())));
        QObject::connect(button, &EditorButtonSurface::clicked, row, [&view, run] { run(view.viewModel()); });
        layout->addWidget(button);
    }
    return row;
}

} // namespace

QWidget* makeInspectorLayerScaleRow(ImageEditorView& view, QWidget* parent)
{
    // The factors are not reciprocals: 0.9 times 1.1 is 0.99, so one press of each does not
    // multiply out to 1.
    return symbolButtonRow(view, parent,
                           {{"imageEditor.action.layerScaleDown", u"minus.magnifyingglass",
                             [](ImageEditorViewModel& m) { scaleSelectedLayers(m, 0.9); }},
                            {"imageEditor.action.layerScaleUp", u"plus.magnifyingglass",
                             [](ImageEditorViewModel& m) { scaleSelectedLayers(m, 1.1); }}});
}

QWidget* makeInspectorLayerRotateRow(ImageEditorView& view, QWidget* parent)
{
    // Equal and opposite angles, with the negative one on the left button: one press of each adds
    // up to 0.
    return symbolButtonRow(view, parent,
                           {{"imageEditor.action.layerRotateLeft", u"arrow.counterclockwise",
                             [](ImageEditorViewModel& m) { rotateSelectedLayers(m, -15); }},
                            {"imageEditor.action.layerRotateRight", u"arrow.clockwise",
                             [](ImageEditorViewModel& m) { rotateSelectedLayers(m, 15); }}});
}

// The pen buttons are parented to penRow_, so it must be initialized before them; members are
// initialized in the order the header declares them, not in the order written here. The two update
// buttons start under the section itself because their row does not exist yet.
ImageEditorInspectorPenSection::ImageEditorInspectorPenSection(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      penRow_(new QWidget(this)),
      finishOpen_(makeInspectorTextButton(QStringLiteral("imageEditor.action.penFinishOpen"), QString(), penRow_)),
      finishClosed_(makeInspectorTextButton(QStringLiteral("imageEditor.action.penFinishClosed"), QString(), penRow_)),
      cancel_(makeInspectorTextButton(QStringLiteral("imageEditor.action.penCancel"), QString(), penRow_)),
      updateText_(makeInspectorTextButton(QStringLiteral("imageEditor.action.layerTextUpdate"),
                                          QStringLiteral("image-editor-layer-text-update"), this)),
      updateShape_(makeInspectorTextButton(QStringLiteral("imageEditor.action.layerShapeUpdate"),
                                           QStringLiteral("image-editor-layer-shape-update"), this))
{
    setObjectName(QStringLiteral("image-editor-inspector-pen-and-layer-commands"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* pen = new ImageEditorInspectorFlowLayout(penRow_);
    for (EditorButtonSurface* button : {finishOpen_, finishClosed_, cancel_})
        pen->addWidget(button);
    connect(finishOpen_, &EditorButtonSurface::clicked, this, [this] { finishPenPath(view_.viewModel(), false); });
    connect(finishClosed_, &EditorButtonSurface::clicked, this, [this] { finishPenPath(view_.viewModel(), true); });
    connect(cancel_, &EditorButtonSurface::clicked, this, [this] { cancelPen(view_.viewModel()); });
    column->addWidget(penRow_);

    auto* contentRow = new QWidget(this);
    auto* content = new ImageEditorInspectorFlowLayout(contentRow);
    EditorButtonSurface* newText = makeInspectorTextButton(QStringLiteral("imageEditor.action.layerTextNew"),
                                                           QStringLiteral("image-editor-layer-text-new"), contentRow);
    EditorButtonSurface* gradient =
        makeInspectorTextButton(QStringLiteral("imageEditor.action.gradient"), QString(), contentRow);
    // Moves the update buttons from the section into the row made just above, beside the two
    // buttons that were created there.
    updateText_->setParent(contentRow);
    updateShape_->setParent(contentRow);
    // Without a drag, the gradient runs from the bottom left corner to the
    // top right one.
    connect(newText, &EditorButtonSurface::clicked, this, [this] { addTextLayer(view_.viewModel()); });
    connect(updateText_, &EditorButtonSurface::clicked, this, [this] { updateTextLayers(view_.viewModel()); });
    connect(updateShape_, &EditorButtonSurface::clicked, this, [this] { updateShapeLayers(view_.viewModel()); });
    connect(gradient, &EditorButtonSurface::clicked, this, [this] {
        // The size is read at the click, so a resized canvas is followed. Y grows downwards: an
        // 800 x 600 canvas gives a drag from (0, 600) to (800, 0).
        const QSizeF canvas = view_.viewModel().document.get().canvasSize;
        applyGradientDrag(view_.viewModel(), QPointF(0, canvas.height()), QPointF(canvas.width(), 0));
    });
    for (EditorButtonSurface* button : {newText, updateText_, updateShape_, gradient})
        content->addWidget(button);
    column->addWidget(contentRow);

    // Only writes to the tool group refresh the rows by themselves. Layer changes come through
    // layerReadsChanged_ and the pending path through the flag that refreshFromViewModel passes.
    constexpr std::uint64_t groupsRead = std::uint64_t(1) << groupIndex(ImageEditorStateGroup::tool);
    // Made last: the gate connects to the buttons that exist now, and its slots run after the
    // handlers connected above. As a child of the section it is also destroyed with it.
    gate_ = new ImageEditorInspectorReadGate(view_.viewModel(), groupsRead, *this, [this] { refreshFromViewModel(); });
    layerReadsChanged_ = ImageEditorInspectorReadGate::selectedLayerReadsChanged(view_.viewModel());
}

void ImageEditorInspectorPenSection::refreshFromViewModel()
{
    ImageEditorViewModel& viewModel = view_.viewModel();
    // Of the readouts, which a pointer's every move writes, the rows read
    // the pending path alone.
    const std::size_t anchors = viewModel.readouts.pendingPenPathAnchors.get().size();
    const bool pendingPath = viewModel.hasPendingPenPathHistory();
    // Both exchanges must run on every call to remember what was last seen. This one has its own
    // statement, and the next stands to the left of the ||, where short-circuiting cannot skip it.
    const bool areAnchorsNew = std::exchange(shownAnchors_, anchors) != anchors;
    const bool isPathNew = std::exchange(showsPendingPath_, pendingPath) != pendingPath || areAnchorsNew;
    // Returning here loses no path change, since a true isPathNew makes the gate answer yes.
    if (!gate_->shouldRefresh(layerReadsChanged_, isPathNew))
        return;
    const bool pen = isPenRowShown(viewModel);
    // The enabled states below are left stale while the row is hidden. Whatever brings it back, a
    // tool write or a new pending path, passes the gate and sets them again.
    penRow_->setVisible(pen);
    if (pen) {
        // An open path needs two anchors and a closed one three, so with exactly 2 anchors only
        // the open finish can be pressed.
        finishOpen_->setEnabled(anchors >= 2);
        finishClosed_->setEnabled(anchors >= 3);
        // Follows the pending history rather than the anchor count, so cancelling does not wait
        // for enough anchors to finish.
        cancel_->setEnabled(pendingPath);
    }
    updateText_->setVisible(isActiveLayerText(viewModel));
    updateShape_->setVisible(isActiveLayerShape(viewModel));
}

} // namespace nilt
