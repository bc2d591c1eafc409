/*
 * Shows a floating column with one row for each marquee shape. Clicking a row writes the shape to
 * the view model, selects the marquee tool and clears the view state flag that presents the menu.
 * refresh goes the other way and marks the row that matches the model's current shape; the
 * constructor calls it once the rows exist.
 */
#include "ui/controls/ImageEditorMarqueeShapeMenu.h"

#include "editor/ImageEditorViewModel.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "platform/EnumNames.h"
#include "platform/PainterRowBands.h"
#include "ui/controls/EditorMarqueeShapeActionRow.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorRootLayoutPolicy.h"
#include "workspace/ImageEditorTheme.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace nilt {
namespace {

constexpr double menuCornerRadius = 8;

} // namespace

ImageEditorMarqueeShapeMenu::ImageEditorMarqueeShapeMenu(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-marquee-shape-menu"));
    setFocusPolicy(Qt::NoFocus);
    // The corners outside the rounded background stay see-through; without this they could show as
    // a filled rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(ImageEditorRootLayoutPolicy::marqueeMenuWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    for (const ImageEditorMarqueeShape shape : allCases<ImageEditorMarqueeShape>()) {
        // Rows start unselected, and the refresh at the end of the constructor marks the current
        // one. The lambda captures its own copy of the shape, because the loop variable is gone by
        // the time of a click.
        auto* row = new EditorMarqueeShapeActionRow(
            shape, false,
            [this, shape] {
                ImageEditorViewModel& viewModel = editorView_.viewModel();
                // The shape is set before the tool is selected, so anything that reacts to the
                // tool change already finds the chosen shape.
                viewModel.tool.marqueeShape = shape;
                selectTool(viewModel, ImageEditorTool::marquee);
                editorView_.updateState([](ImageEditorViewState& state) { state.isMarqueeShapeMenuPresented = false; });
            },
            this);
        rows_.push_back(row);
        column->addWidget(row);
    }
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.35f));
    shadow->setBlurRadius(20); // a blur of twice the shadow's radius
    shadow->setOffset(0, 4);
    setGraphicsEffect(shadow);
    refresh();
}

void ImageEditorMarqueeShapeMenu::refresh()
{
    const ImageEditorMarqueeShape current = editorView_.viewModel().tool.marqueeShape.get();
    for (EditorMarqueeShapeActionRow* row : rows_)
        row->setSelected(row->shape() == current);
    adjustSize();
}

void ImageEditorMarqueeShapeMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1-pixel border inside the widget: at a width of 100 the path
    // runs from 0.5 to 99.5 and its stroke covers 0 to 100.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(bounds, menuCornerRadius, menuCornerRadius);
    painter.setPen(QPen(ImageEditorTheme::qColor(ImageEditorTheme::border()), 1));
    // The lambda fills and outlines the whole shape on each call and does not use the band it is
    // given. Both the path and the bands take the same corner radius.
    paintRoundedInRowBands(painter, QRectF(rect()), menuCornerRadius, 4, [&](const RoundedRowBand&) {
        painter.fillPath(shape, ImageEditorTheme::qColor(ImageEditorTheme::controlBackground()));
        painter.drawPath(shape);
    });
}

} // namespace nilt
