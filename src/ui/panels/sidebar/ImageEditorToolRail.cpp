/*
 * Paints the grid of tool tiles and turns pointer events over it into tool choices, hover marks
 * and menu toggles. A child widget covers the whole grid, asks the geometry functions which tile a
 * point hits and reports it through three callbacks, which the rail's constructor fills with
 * lambdas that change the editor. The rail keeps no selection or hover of its own: painting reads
 * both back from the editor. A change becomes visible through refresh(), which asks for a repaint
 * only when the values to show differ from those last painted.
 */
#include "ui/panels/sidebar/ImageEditorToolRail.h"

#include "editor/ImageEditorViewModel.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "platform/L10n.h"
#include "platform/PainterRowBands.h"
#include "ui/panels/sidebar/ImageEditorToolGlyphs.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/sidebar/ImageEditorToolRailGeometry.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QPainter>
#include <QPainterPath>

namespace nilt {

namespace Geometry = ImageEditorToolRailGeometry;

ImageEditorToolRailClickSurface::ImageEditorToolRailClickSurface(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("image-editor-tool-rail-click-surface"));
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt sends move events only while a button is held, and the hover mark would
    // not follow the pointer.
    setMouseTracking(true);
    // The surface lies above the tiles the rail paints, so it must not fill its own area.
    setAttribute(Qt::WA_NoSystemBackground);
}

bool ImageEditorToolRailClickSurface::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::optional<Geometry::Hit> hit = Geometry::toolHit(help->pos(), QSizeF(size()), toolCount);
        // toolCount is a public field set apart from the tool table, so the index is checked
        // against the table itself before it is used there.
        if (!hit || hit->index >= int(Geometry::tools().size())) {
            QToolTip::hideText();
            // Ignoring the event says that no tip belongs here, while returning true keeps the
            // base class from handling it again.
            event->ignore();
            return true;
        }
        const ImageEditorTool tool = Geometry::tools()[std::size_t(hit->index)];
        // The marquee tile's tip names its shape menu, the tile's second use.
        QToolTip::showText(help->globalPos(),
                           tool == ImageEditorTool::marquee
                               ? L10n::string(QStringLiteral("imageEditor.option.marqueeShape"))
                               : helpText(tool),
                           this, Geometry::tileRect(hit->index).toRect());
        return true;
    }
    return QWidget::event(event);
}

void ImageEditorToolRailClickSurface::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // QWidget ignores the press, so it can travel on to the parent.
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    const Geometry::ClickResult result =
        Geometry::click(event->position(), QSizeF(size()), toolCount, marqueeToolIndex);
    switch (result.kind) {
    case Geometry::ClickResult::Kind::none:
        return;
    case Geometry::ClickResult::Kind::toggleMarqueeMenu:
        if (onToggleMarqueeMenu)
            onToggleMarqueeMenu();
        return;
    case Geometry::ClickResult::Kind::activate:
        if (onActivate)
            onActivate(result.index);
        return;
    }
}

void ImageEditorToolRailClickSurface::mouseMoveEvent(QMouseEvent* event) { reportHover(event->position()); }

void ImageEditorToolRailClickSurface::leaveEvent(QEvent*)
{
    // Without this report the last tile under the pointer would stay marked after the pointer has
    // left.
    if (onHoverChanged)
        onHoverChanged(std::nullopt);
}

// Runs for each pointer move, also within one tile, and reports nullopt for a point that hits no
// tile. The receiver must drop the repeats.
void ImageEditorToolRailClickSurface::reportHover(QPointF point)
{
    if (!onHoverChanged)
        return;
    const std::optional<Geometry::Hit> hit = Geometry::toolHit(point, QSizeF(size()), toolCount);
    onHoverChanged(hit ? std::optional<int>(hit->index) : std::nullopt);
}

ImageEditorToolRail::ImageEditorToolRail(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView),
      surface_(new ImageEditorToolRailClickSurface(this))
{
    setObjectName(QStringLiteral("image-editor-tool-rail"));
    setFocusPolicy(Qt::NoFocus);
    const std::vector<ImageEditorTool>& tools = Geometry::tools();
    const int count = static_cast<int>(tools.size());
    setFixedSize(static_cast<int>(Geometry::width), static_cast<int>(Geometry::height(count)));
    // Has to follow setFixedSize(), since rect() gives the size set there. That size stays fixed,
    // so the surface needs no later resizing.
    surface_->setGeometry(rect());
    surface_->toolCount = count;
    surface_->marqueeToolIndex = Geometry::toolIndex(ImageEditorTool::marquee);
    // The callbacks hold this plain pointer, so the editor view must outlive the click surface.
    ImageEditorView* view = &editorView_;
    // The index is checked here because the accessible tiles call this too, not just the mouse
    // handler. Picking a tool also closes an open shape menu.
    surface_->onActivate = [view, count](int index) {
        if (index < 0 || index >= count)
            return;
        view->updateState([](ImageEditorViewState& state) { state.isMarqueeShapeMenuPresented = false; });
        selectTool(view->viewModel(), Geometry::tools()[static_cast<std::size_t>(index)]);
    };
    surface_->onToggleMarqueeMenu = [view] {
        view->updateState([](ImageEditorViewState& state) {
            state.isMarqueeShapeMenuPresented = !state.isMarqueeShapeMenuPresented;
        });
    };
    surface_->onHoverChanged = [view, count](std::optional<int> index) {
        std::optional<ImageEditorTool> tool;
        if (index && *index >= 0 && *index < count)
            tool = Geometry::tools()[static_cast<std::size_t>(*index)];
        // Moves within one tile end here; otherwise each of them would update the view state.
        if (tool == view->state().hoveredTool)
            return;
        view->updateState([tool](ImageEditorViewState& state) { state.hoveredTool = tool; });
    };
    refresh();
}

const ImageEditorViewModel& ImageEditorToolRail::viewModel() const { return editorView_.viewModel(); }

QSize ImageEditorToolRail::sizeHint() const
{
    return {static_cast<int>(Geometry::width), static_cast<int>(Geometry::height(int(Geometry::tools().size())))};
}

// Gives (-1, -1) for a tool that has no tile.
QPoint ImageEditorToolRail::tileCenter(ImageEditorTool tool) const
{
    const std::optional<int> index = Geometry::toolIndex(tool);
    return index ? Geometry::tileRect(*index).center().toPoint() : QPoint(-1, -1);
}

void ImageEditorToolRail::refresh()
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    const ImageEditorTool selected = viewModel.tool.selectedTool.get();
    setProperty("accessibilityValue", toString(selected));
    // Tips come from the click surface, tile by tile, so the rail carries none itself.
    setToolTip(QString());
    // Screen readers learn that the tiles' values may have changed.
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::ValueChanged);
        QAccessible::updateAccessibility(&changed);
    }
    // The sidebar refreshes after every change of the editor; the tiles
    // rarely change with it.
    if (painted_ != shownNow())
        update();
}

// Must hold each editor value that paintEvent() draws from: refresh() compares only these, and a
// value left out would leave old tiles on screen.
ImageEditorToolRail::Shown ImageEditorToolRail::shownNow() const
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    return {viewModel.tool.selectedTool.get(), editorView_.state().hoveredTool, int(viewModel.tool.marqueeShape.get())};
}

void ImageEditorToolRail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    const ImageEditorTool selected = viewModel.tool.selectedTool.get();
    const std::optional<ImageEditorTool> hovered = editorView_.state().hoveredTool;
    const ImageEditorMarqueeShape shape = viewModel.tool.marqueeShape.get();
    // Recorded while painting, not in refresh(), so that refreshes before the next paint still
    // compare with what is on screen.
    painted_ = shownNow();
    const std::vector<ImageEditorTool>& tools = Geometry::tools();
    for (std::size_t i = 0; i < tools.size(); ++i) {
        const ImageEditorTool tool = tools[i];
        const QRectF tile = Geometry::tileRect(static_cast<int>(i));
        const bool isSelected = tool == selected;
        if (isSelected || hovered == tool) {
            // In bands of rows: at a sharper screen's pixel ratio a tile's
            // rounded fill and rim, repainted at each change of tool or
            // hover, held more spans than Qt keeps on the window's thread.
            QPainterPath shapePath;
            shapePath.addRoundedRect(tile, 5, 5);
            paintRoundedInRowBands(painter, tile.adjusted(-1, -1, 1, 1), 5, 6, [&](const RoundedRowBand&) {
                // A selected tile gets the full accent, also while hovered. A tile that is only
                // hovered gets 0.2 of it and a faint rim.
                painter.fillPath(shapePath, ImageEditorTheme::qColor(ImageEditorTheme::accent(), isSelected ? 1 : 0.2));
                if (!isSelected)
                    return;
                painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.16), 1));
                painter.setBrush(Qt::NoBrush);
                // A pen of width 1 reaches 0.5 to each side of its line, so the inset of 0.5 keeps
                // the rim within the tile, from 0 to 1 at its left edge.
                painter.drawRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
            });
        }
        const QColor foreground =
            isSelected ? QColor(Qt::white) : ImageEditorTheme::qColor(ImageEditorTheme::primaryText());
        // The glyph area starts 3 in from the tile's top left: a tile at x = 40 has its glyph from
        // 43 to 73.
        paintToolGlyph(painter, QRectF(tile.left() + 3, tile.top() + 3, 30, 30), tool, shape, foreground,
                       devicePixelRatioF());
    }
}

} // namespace nilt
