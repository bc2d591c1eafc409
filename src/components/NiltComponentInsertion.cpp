/*
 * Sizes, places and inserts ready-made components. insertComponent takes the template size, fits
 * the origin to the canvas, builds the group and its children and adds them as one block in a
 * single edit. Placement by pointer and the on-screen size start from the same
 * componentTemplateSize, so they agree with what an insertion produces. The theme sample is a run
 * of such insertions.
 */
#include "components/NiltComponentInsertion.h"

#include "components/NiltComponentTemplates.h"
#include "components/NiltThemeSample.h"
#include "components/NiltThemeTokenOperations.h"
#include "document/ImageEditorTextContent.h"
#include "document/components/NiltComponentKindTitle.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "platform/L10n.h"

#include <algorithm>
#include <iterator>

namespace nilt {
namespace {

double clamped(double value, double low, double high) { return std::min(std::max(value, low), high); }

} // namespace

// Fills a temporary text content and lets it measure itself, so the size follows the measuring of
// text content in general.
QSizeF measuredComponentTextSize(const QString& text, bool isBold, double fontSize)
{
    ImageEditorTextContent content;
    content.text = text;
    content.color = RGBAColor::black();
    content.fontSize = fontSize;
    content.point = QPointF(ImageEditorTextContent::layerPadding, ImageEditorTextContent::layerPadding);
    content.isBold = isBold;
    return content.measuredSize();
}

QSizeF componentTemplateSize(const ImageEditorViewModel& viewModel, NiltComponentKind kind)
{
    const double width = viewModel.document.get().canvasSize.width();
    // The canvas width alone drives these sizes. A width of 1000 gives 180, 260, 320 and 380; a
    // width of 400 falls to the lower limits 160, 220, 240 and 260; a width of 2000 stops at 240,
    // 320, 360 and 420.
    const double button = clamped(0.18 * width, 160, 240);
    const double input = clamped(0.26 * width, 220, 320);
    const double card = clamped(0.32 * width, 240, 360);
    const double row = clamped(0.38 * width, 260, 420);
    using Kind = NiltComponentKind;
    switch (kind) {
    case Kind::button:
    case Kind::secondaryButton:
    case Kind::ghostButton:
        return {button, 44};
    case Kind::iconButton:
        return {44, 44};
    case Kind::input:
    case Kind::searchInput:
    case Kind::selectInput:
        return {input, 44};
    case Kind::textArea:
        return {input, 112};
    case Kind::toggle:
        return {52, 28};
    case Kind::checkbox: {
        // The size depends on the localised label and so varies with the language. A label of 60
        // by 17 gives 88 by 20.
        const QSizeF label =
            measuredComponentTextSize(L10n::string(QStringLiteral("nilt.component.checkbox.defaultLabel")), false, 14);
        return {label.width() + 28, std::max(label.height(), 20.0)};
    }
    case Kind::tag:
        return {96, 28};
    case Kind::badge:
        return {28, 28};
    case Kind::listRow:
        return {row, 64};
    case Kind::topNavigation:
        return {row, 56};
    case Kind::sideNavigation:
        return {200, 220};
    case Kind::tabBar:
        return {row, 44};
    case Kind::carouselCard:
        return {row, 220};
    case Kind::emptyState:
        return {280, 180};
    case Kind::card:
        return {card, 168};
    case Kind::image:
        return {card, card / 1.6};
    case Kind::avatar:
        return {96, 96};
    case Kind::icon:
        return {64, 64};
    }
    return {64, 64};
}

QPointF clampedComponentOrigin(const ImageEditorViewModel& viewModel, QPointF origin, QSizeF size)
{
    const QSizeF canvas = viewModel.document.get().canvasSize;
    // The inner maximum keeps the limit from going negative when the component is larger than the
    // canvas. On a canvas 1000 wide, a component 180 wide wanted at 950 moves to 820; one 420 wide
    // on a canvas of 300 starts at 0 and overhangs the far edge.
    double x = std::min(origin.x(), std::max(canvas.width() - size.width(), 0.0));
    double y = std::min(origin.y(), std::max(canvas.height() - size.height(), 0.0));
    // Also takes a NaN coordinate to 0.
    if (!(x >= 0))
        x = 0;
    if (!(y >= 0))
        y = 0;
    return {x, y};
}

QPointF componentInsertionOrigin(const ImageEditorViewModel& viewModel, NiltComponentKind kind, QPointF point)
{
    const QSizeF size = componentTemplateSize(viewModel, kind);
    // The point is the wanted centre: a button of 180 by 44 at (500, 300) starts at (410, 278).
    // Near an edge the clamp wins and the component is no longer centred on the point.
    return clampedComponentOrigin(viewModel, point - QPointF(size.width() * 0.5, size.height() * 0.5), size);
}

QSizeF componentDisplaySize(const ImageEditorViewModel& viewModel, NiltComponentKind kind)
{
    const QSizeF size = componentTemplateSize(viewModel, kind);
    const QSizeF viewport = viewModel.tool.canvasViewportSize.get();
    // Written as a negation so that a NaN side is caught too. Without a usable viewport there is
    // no scale, and the unscaled size is returned.
    if (!(viewport.width() > 0 && viewport.height() > 0))
        return size;
    const QSizeF canvas = viewModel.document.get().canvasSize;
    const QRectF onScreen = ImageEditorCanvasGeometry::canvasRect(canvas, viewport, viewModel.tool.zoom.get(),
                                                                  viewModel.tool.canvasOffset.get());
    // The lower bound avoids dividing by zero for an empty canvas. A canvas 1000 wide shown 500
    // wide gives 0.5, so a button of 180 by 44 shows as 90 by 22.
    const double scale = onScreen.width() / std::max(canvas.width(), 1.0);
    return {std::max(size.width() * scale, 1.0), std::max(size.height() * scale, 1.0)};
}

ImageEditorLayer makeComponentGroup(const ImageEditorViewModel& viewModel, NiltComponentKind kind)
{
    ImageEditorLayer group = ImageEditorLayer::group(localizedTitle(kind), viewModel.document.get().canvasSize);
    group.blendMode = ImageEditorBlendMode::passThrough;
    // The instance takes the theme and the local token snapshot as the workspace holds them at
    // this moment.
    group.niltComponentInstance =
        NiltComponentInstance{kind, viewModel.workspace.niltComponentTheme.get(), std::nullopt,
                              viewModel.workspace.niltLocalThemeTokenSnapshot.get()};
    return group;
}

void insertComponentLayers(ImageEditorDocument& document, ImageEditorLayer group,
                           std::vector<ImageEditorLayer> children)
{
    const qsizetype count = qsizetype(document.layers.size());
    // Without a selection the block goes on top. In an empty document this is -1, which makes the
    // insertion index 0.
    const qsizetype below = document.selectedLayerIndex().value_or(count - 1);
    const qsizetype at = std::min(below + 1, count);
    // Copied first, because the group is moved away on the next line.
    const QUuid id = group.id;
    // The group goes last, so it lies directly above its children in the list. The children must
    // already carry its id as their groupID; it is not set here.
    children.push_back(std::move(group));
    document.layers.insert(document.layers.begin() + at, std::make_move_iterator(children.begin()),
                           std::make_move_iterator(children.end()));
    document.selectedLayerID = id;
    document.selectedLayerIDs = {id};
}

void insertComponent(ImageEditorViewModel& viewModel, NiltComponentKind kind, std::optional<QPointF> origin)
{
    const QSizeF size = componentTemplateSize(viewModel, kind);
    const QSizeF canvas = viewModel.document.get().canvasSize;
    const QPointF wanted =
        origin.value_or(QPointF((canvas.width() - size.width()) * 0.5, (canvas.height() - size.height()) * 0.5));
    const QRectF rect(clampedComponentOrigin(viewModel, wanted, size), size);
    const NiltComponentThemeTokens tokens = currentNiltThemeTokens(viewModel);
    ImageEditorEdit edit(viewModel);
    // Built before the children, which need its id. Its name is copied because the group is moved
    // before the status text is made.
    ImageEditorLayer group = makeComponentGroup(viewModel, kind);
    const QString name = group.name;
    std::vector<ImageEditorLayer> children = componentTemplateLayers(kind, rect, tokens, group.id);
    insertComponentLayers(edit.document(), std::move(group), std::move(children));
    // The selection has moved to the new group, so mask editing begun on another layer must not
    // carry over.
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("nilt.component.history.insert")),
                L10n::format(QStringLiteral("nilt.component.status.inserted"), name));
}

void insertThemeSample(ImageEditorViewModel& viewModel)
{
    const NiltThemeSample sample = themeSample(viewModel.workspace.niltComponentTheme.get());
    // Every item is committed by itself and gets its own history entry. As each insertion selects
    // its group, the next item lands above it.
    for (const NiltThemeSampleItem& item : sampleItems(sample)) {
        const QSizeF canvas = viewModel.document.get().canvasSize;
        // The relative origin is a fraction of the canvas: 0.5 on a width of 1000 gives 500, which
        // insertComponent then clamps.
        insertComponent(viewModel, item.component,
                        QPointF(item.relativeOrigin.x() * canvas.width(), item.relativeOrigin.y() * canvas.height()));
    }
    // Set after the loop, since each insertion commits with a status of its own.
    setStatusText(viewModel, L10n::format(QStringLiteral("nilt.themeSample.status.inserted"), sampleTitle(sample)));
}

} // namespace nilt
