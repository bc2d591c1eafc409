#include "ui/input/ImageEditorCanvasTextEditor.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "document/ImageEditorTextContent.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/vector/ImageEditorSelectedLayerControlLoading.h"
#include "platform/RectMath.h"
#include "layers/ImageEditorMoveToolSelection.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorTextBoxGeometry.h"
#include "vector/ImageEditorTextLayerEdits.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QShortcut>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace nilt {
namespace {

// A font needs some size, but the field shows text as small as the layer
// will draw it: a floor above that made small text at low zooms look
// larger while typed than once committed.
constexpr double minimumFontSize = 1;
// The dashed border of the field's style sheet.
constexpr double fieldBorderWidth = 1;
// How near a text layer a text-tool click edits it, in view points.
constexpr double textHitTolerance = 6;

void clearTextEditing(ImageEditorView& view)
{
    view.updateState([](ImageEditorViewState& state) {
        state.canvasTextEditingOrigin.reset();
        state.canvasTextEditingLayerID.reset();
        state.canvasTextEditingFrame.reset();
        state.isCanvasTextEditorFocused = false;
    });
}

void commitOpenTextEditing(ImageEditorView& view)
{
    if (view.state().canvasTextEditingOrigin)
        commitCanvasTextEditing(view);
}

void openNewTextEditing(ImageEditorView& view, QPointF origin, std::optional<QRectF> frame)
{
    ImageEditorTextToolState& text = view.viewModel().textTool;
    text.textValue = QString();
    const QSizeF box = frame ? ImageEditorTextBoxGeometry::boxSize(*frame) : QSizeF(0, 0);
    text.textBoxWidth = box.width();
    text.textBoxHeight = box.height();
    view.updateState([&](ImageEditorViewState& state) {
        state.canvasTextEditingLayerID.reset();
        state.canvasTextEditingOrigin = origin;
        state.canvasTextEditingFrame = frame;
    });
    // The editor exists only once the canvas has drawn the open edit.
    QTimer::singleShot(0, &view, [&view] {
        if (view.state().canvasTextEditingOrigin && !view.state().isCanvasTextEditorFocused)
            view.updateState([](ImageEditorViewState& state) { state.isCanvasTextEditorFocused = true; });
    });
}

} // namespace

void beginCanvasTextEditingAtPoint(ImageEditorView& view, const std::optional<QUuid>& skippedLayerID, QPointF point,
                                   double tolerance)
{
    if (selectTextLayerAtPoint(view.viewModel(), skippedLayerID, point, tolerance)
        && beginEditingSelectedTextLayer(view))
        return;
    openNewTextEditing(view, point, std::nullopt);
}

void beginCanvasPointText(ImageEditorView& view, QPointF point, QSizeF viewSize)
{
    commitOpenTextEditing(view);
    const ImageEditorViewModel& viewModel = view.viewModel();
    const double scale =
        displayedCanvasRect(viewModel, viewSize).width() / std::max(viewModel.document.get().canvasSize.width(), 1.0);
    beginCanvasTextEditingAtPoint(view, std::nullopt, point, scale > 0.01 ? textHitTolerance / scale : 0);
}

void beginCanvasTextBox(ImageEditorView& view, const QRectF& rect)
{
    commitOpenTextEditing(view);
    openNewTextEditing(view, rect.topLeft(), rect);
}

bool beginEditingSelectedTextLayer(ImageEditorView& view)
{
    const ImageEditorDocument& document = view.viewModel().document.get();
    if (document.selectedLayerIDs.size() != 1)
        return false;
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return false;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    const std::optional<ImageEditorTextContent> content = layer.textContent();
    if (!content || document.arePixelsLockedInHierarchy(layer))
        return false;
    const QUuid id = layer.id;
    const QPointF origin = RectMath::standardized(layer.frame).topLeft();
    view.viewModel().textTool.textValue = content->text;
    view.updateState([&](ImageEditorViewState& state) {
        state.canvasTextEditingLayerID = id;
        state.canvasTextEditingOrigin = origin;
        state.canvasTextEditingFrame.reset();
    });
    QTimer::singleShot(0, &view, [&view] {
        if (view.state().canvasTextEditingOrigin && !view.state().isCanvasTextEditorFocused)
            view.updateState([](ImageEditorViewState& state) { state.isCanvasTextEditorFocused = true; });
    });
    return true;
}

void cancelCanvasTextEditing(ImageEditorView& view)
{
    clearTextEditing(view);
    // What the controls were set to for the edit goes with it: they show the
    // selected text layer's own settings again, so a step of the size is a
    // step from the size the layer has.
    loadTextControlsFromSelectedLayer(view.viewModel());
}

void commitCanvasTextEditing(ImageEditorView& view)
{
    const ImageEditorViewState& state = view.state();
    if (state.canvasTextEditingLayerID)
        updateTextLayers(view.viewModel(), *state.canvasTextEditingLayerID);
    else if (state.canvasTextEditingOrigin)
        addTextLayer(view.viewModel(), *state.canvasTextEditingOrigin);
    clearTextEditing(view);
}

ImageEditorCanvasTextEditor::ImageEditorCanvasTextEditor(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view)
{
    setAttribute(Qt::WA_NoSystemBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(rowSpacing));

    field_ = new QPlainTextEdit(this);
    field_->setObjectName(QStringLiteral("image-editor-canvas-text-editor"));
    field_->setFrameShape(QFrame::NoFrame);
    field_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The field is sized to its text (see configure): a bar would only
    // cover the text and scroll its first line out of sight.
    field_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field_->document()->setDocumentMargin(2);
    field_->installEventFilter(this);
    field_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgba(74, 74, 74, 41);"
                                         " border: 1px dashed rgba(128, 128, 128, 199); }"));
    column->addWidget(field_);

    auto* row = new QHBoxLayout;
    row->setSpacing(int(rowSpacing));
    row->addStretch();
    const auto makeButton = [this, row](QStringView symbol) {
        auto* button = new QToolButton(this);
        button->setIcon(niltSymbolIcon(symbol, palette().color(QPalette::ButtonText)));
        button->setIconSize(QSize(10, 10));
        button->setFixedSize(22, 18);
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button);
        return button;
    };
    cancel_ = makeButton(u"xmark");
    commit_ = makeButton(u"checkmark");
    row->addStretch();
    column->addLayout(row);

    connect(cancel_, &QToolButton::clicked, this, [this] { cancelCanvasTextEditing(view_); });
    connect(commit_, &QToolButton::clicked, this, [this] { commitCanvasTextEditing(view_); });
    auto* commitShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    commitShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(commitShortcut, &QShortcut::activated, this, [this] { commitCanvasTextEditing(view_); });

    connect(field_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = field_->toPlainText();
        if (view_.viewModel().textTool.textValue.get() != text)
            view_.viewModel().textTool.textValue = text;
    });
}

void ImageEditorCanvasTextEditor::configure(double displayScale, QSizeF boxSize)
{
    const ImageEditorViewModel& viewModel = view_.viewModel();
    if (field_->toPlainText() != viewModel.textTool.textValue.get())
        field_->setPlainText(viewModel.textTool.textValue.get());
    // The face the layer will be drawn in, at the size it will have on the
    // canvas: a layer's text size is in document pixels (one a point), while
    // a widget's point sizes go through the screen's dpi.
    ImageEditorTextContent face;
    face.fontFamilyName = viewModel.textTool.selectedFontFamilyName.get();
    face.fontSize = viewModel.textTool.textSize.get();
    face.isBold = viewModel.textTool.textBold.get();
    face.isItalic = viewModel.textTool.textItalic.get();
    QFont font = face.font();
    const double canvasPixels = std::max(font.pointSizeF() * displayScale, minimumFontSize);
    font.setPointSizeF(canvasPixels * 72.0 / std::max(field_->logicalDpiY(), 1));
    if (field_->font() != font)
        field_->setFont(font);
    // The layer draws its text inside a padding of document pixels; the
    // field's margin is that padding on screen, less its dashed border, so
    // the text does not move when it is committed.
    const double margin = std::max(ImageEditorTextContent::layerPadding * displayScale - fieldBorderWidth, 0.0);
    if (!qFuzzyCompare(field_->document()->documentMargin() + 1, margin + 1))
        field_->document()->setDocumentMargin(margin);
    QPalette palette = field_->palette();
    const QColor textColor = viewModel.colors.foregroundColor.get().toQColor();
    if (palette.color(QPalette::Text) != textColor) {
        palette.setColor(QPalette::Text, textColor);
        field_->setPalette(palette);
    }
    field_->setFixedSize(fittedFieldSize(boxSize, viewModel.textTool.textBoxWidth.get() > 0));
    if (view_.state().isCanvasTextEditorFocused && !field_->hasFocus())
        field_->setFocus(Qt::OtherFocusReason);
}

// The box, widened for point text to its longest line and made as tall as
// its lines laid out at the field's width, as the field's own font lays them
// out: the layer's measure of the text is in its own face and rounding, and
// at large sizes it fell a line or a character short of the field's, which
// then wrapped a word or scrolled.
QSize ImageEditorCanvasTextEditor::fittedFieldSize(QSizeF boxSize, bool isBoxText) const
{
    const QFont font = field_->font();
    const QFontMetricsF metrics(font);
    const double margin = field_->document()->documentMargin();
    const double chrome = 2 * margin + 2 * fieldBorderWidth;
    const QStringList lines = field_->toPlainText().split(QLatin1Char('\n'));
    double width = std::ceil(boxSize.width());
    if (!isBoxText) {
        double longest = 0;
        for (const QString& line : lines)
            longest = std::max(longest, metrics.horizontalAdvance(line));
        // Room for the cursor and the next character as it is typed.
        width = std::max(width, std::ceil(longest + chrome + metrics.averageCharWidth() + 2));
    }
    const double lineWidth = std::max(width - chrome, 1.0);
    double height = 0;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& line : lines) {
        QTextLayout layout(line, font);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
            row.setLineWidth(lineWidth);
            height += row.height();
            any = true;
        }
        layout.endLayout();
        if (!any)
            height += metrics.height();
    }
    height = std::max(std::ceil(boxSize.height()), std::ceil(height + chrome + 1));
    return QSize(int(width), int(height));
}

bool ImageEditorCanvasTextEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancelCanvasTextEditing(view_);
            return true;
        }
        if (event->type() == QEvent::FocusIn && !view_.state().isCanvasTextEditorFocused)
            view_.updateState([](ImageEditorViewState& state) { state.isCanvasTextEditorFocused = true; });
        else if (event->type() == QEvent::FocusOut && view_.state().isCanvasTextEditorFocused)
            view_.updateState([](ImageEditorViewState& state) { state.isCanvasTextEditorFocused = false; });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace nilt
