/*
 * Builds the child layers of each component template from a rectangle, a set of theme tokens and a
 * group id, and paints the gradient picture used as an image placeholder. componentTemplateLayers
 * creates one Children builder, picks the steps for the kind and takes the finished list at the
 * end. The builder stamps the group id on each layer as it is added, and the order of adding is
 * the stacking order, so backgrounds go in before what lies on them. Positions derive from the
 * rectangle's edges and centre, while several kinds draw backgrounds of a fixed size from its
 * top-left corner. Those kinds line up when the rectangle has that same size.
 */
#include "components/NiltComponentTemplates.h"

#include "document/ImageEditorShapeContent.h"
#include "document/ImageEditorTextContent.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/ClearLayerPainting.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/PainterRowBands.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace nilt {
namespace {

using Kind = NiltComponentKind;

// The placeholder gradient's end colours are fixed here instead of coming from the theme tokens,
// so restyling by tokens has no counterpart for the picture.
constexpr RGBAColor artworkStart{0.14, 0.37, 0.78, 1};
constexpr RGBAColor artworkEnd{0.49, 0.16, 0.73, 1};

// The kind's name from toString is part of the lookup key, so changing that spelling also changes
// which strings are found. A kind spelled "button" with the suffix "defaultLabel" gives
// "nilt.component.button.defaultLabel".
QString key(Kind kind, const char* suffix)
{
    return QStringLiteral("nilt.component.") + toString(kind) + QLatin1Char('.') + QLatin1String(suffix);
}

QString text(const char* fullKey) { return L10n::string(QLatin1String(fullKey)); }

// Builds the children of one template; every child joins the group.
class Children {
public:
    Children(const QRectF& rect, const NiltComponentThemeTokens& tokens, const QUuid& groupID)
        : r(rect),
          t(tokens),
          group_(groupID)
    {}

    const QRectF r;
    // Held by reference, unlike the rectangle, so the tokens must outlive the builder.
    // componentTemplateLayers meets this by keeping the builder local to the call that received
    // them.
    const NiltComponentThemeTokens& t;
    double x() const { return r.x(); }
    double y() const { return r.y(); }
    double w() const { return r.width(); }
    double h() const { return r.height(); }
    double x1() const { return r.x() + r.width(); }
    double y1() const { return r.y() + r.height(); }
    double mx() const { return r.x() + r.width() * 0.5; }
    double my() const { return r.y() + r.height() * 0.5; }

    // Fill and stroke have separate opacities, so a caller can hide one and keep the other: the
    // carousel dots pass 1 and 0 to drop the outline.
    void shape(const QString& name, ImageEditorShapeKind kind, const QRectF& frame, const RGBAColor& fill,
               const RGBAColor& stroke, double fillOpacity = 1, double strokeOpacity = 1)
    {
        ImageEditorShapeContent content;
        content.kind = kind;
        content.fillColor = fill;
        content.fillOpacity = fillOpacity;
        content.strokeColor = stroke;
        content.strokeWidth = 1;
        content.strokeOpacity = strokeOpacity;
        content.strokeCap = ImageEditorStrokeCap::round;
        content.strokeJoin = ImageEditorStrokeJoin::round;
        content.isPathClosed = true;
        add(ImageEditorLayer::shape(name, content, frame));
    }

    void star(const QString& name, const QRectF& frame, const RGBAColor& fill, const RGBAColor& stroke)
    {
        ImageEditorShapeContent content;
        content.kind = ImageEditorShapeKind::path;
        content.fillColor = fill;
        content.strokeColor = stroke;
        content.strokeOpacity = 1;
        content.strokeCap = ImageEditorStrokeCap::round;
        content.strokeJoin = ImageEditorStrokeJoin::round;
        content.isPathClosed = true;
        // Ten corners that alternate between outer tips and inner notches, starting at the top
        // tip. They span 2 to 62 across and 2 to 60 down, which fits the 64 by 64 frame the icon
        // template passes.
        content.pathPoints = {{32, 2},  {39, 23}, {62, 23}, {43, 37}, {50, 60},
                              {32, 46}, {14, 60}, {21, 37}, {2, 23},  {25, 23}};
        add(ImageEditorLayer::shape(name, content, frame));
    }

    static ImageEditorTextContent textContent(const QString& value, double fontSize, bool bold, const RGBAColor& color,
                                              bool centred = false)
    {
        ImageEditorTextContent content;
        content.text = value;
        content.color = color;
        content.fontSize = fontSize;
        content.isBold = bold;
        content.alignment = centred ? ImageEditorTextAlignment::center : ImageEditorTextAlignment::left;
        // The text starts one padding in from the layer's corner on both axes. The positions given
        // to textAt are therefore those of the layer, and the glyphs appear further in by that
        // padding.
        content.point = QPointF(ImageEditorTextContent::layerPadding, ImageEditorTextContent::layerPadding);
        return content;
    }

    // A text child at its top-left corner; an empty name means the editor's
    // usual text layer name, the text itself.
    void textAt(const QString& name, const ImageEditorTextContent& content, QPointF topLeft)
    {
        const QString layerName =
            name.isEmpty() ? L10n::format(QStringLiteral("imageEditor.layer.textName"), content.text) : name;
        add(ImageEditorLayer::text(layerName, content, topLeft.x(), topLeft.y()));
    }

    // A text child whose top-left depends on its measured size.
    template <typename Place>
    void textPlaced(const QString& name, const ImageEditorTextContent& content, Place place)
    {
        // Measuring comes first because the strings are localized: their width and height are not
        // known until run time, so a centred position cannot be a constant.
        textAt(name, content, place(content.measuredSize()));
    }

    void centredText(const QString& name, const ImageEditorTextContent& content)
    {
        // Centres on the template rectangle, not on the background shape. With x 100 and width 120
        // the middle is 160, so a text measuring 50 wide starts at 135.
        textPlaced(name, content, [&](QSizeF s) { return QPointF(mx() - s.width() * 0.5, my() - s.height() * 0.5); });
    }

    void placeholder(const QString& name, const QRectF& frame)
    {
        // The picture is painted at the frame's size as the layer is built, with the gradient
        // drawn into the rectangle that renderImage hands over, not into the frame's place on the
        // canvas.
        const std::optional<PlatformImage> rendered =
            ImageEditorViewModel::renderImage(frame.size(), [](QPainter& painter, const QRectF& rect) {
                drawComponentImagePlaceholder(painter, artworkStart, artworkEnd, rect);
            });
        ImageEditorLayer layer = ImageEditorLayer::make(name, frame.size());
        // If rendering gives nothing, a clear image of the same size takes its place, so the
        // template still has its image layer and the layer count does not depend on the rendering.
        layer.image = rendered.value_or(ImageEditorViewModel::makeClearImage(frame.size()));
        // make was given a size alone; the position on the canvas comes from this assignment.
        layer.frame = frame;
        add(std::move(layer));
    }

    // Moves the list out, so this is the last call on a builder.
    std::vector<ImageEditorLayer> take() { return std::move(layers_); }

private:
    // The single way into the list, which is what guarantees that each child carries the group's
    // id. Later layers lie above earlier ones.
    void add(ImageEditorLayer layer)
    {
        layer.groupID = group_;
        layers_.push_back(std::move(layer));
    }

    QUuid group_;
    std::vector<ImageEditorLayer> layers_;
};

void buttonFamily(Children& c, Kind kind)
{
    struct Look {
        RGBAColor fill, stroke;
        double opacity;
        RGBAColor label;
    };
    const NiltComponentThemeTokens& t = c.t;
    // Button and icon button share the last look. The ghost button still gets a background layer,
    // but with opacity 0 for both fill and stroke, so its accent stroke is stored and only the
    // label shows.
    const Look look = kind == Kind::secondaryButton ? Look{t.surface, t.accent, 1, t.accent}
                      : kind == Kind::ghostButton   ? Look{RGBAColor::clear(), t.accent, 0, t.accent}
                                                    : Look{t.accent, t.accentBorder, 1, t.onAccent};
    c.shape(L10n::string(key(kind, "backgroundLayer")), ImageEditorShapeKind::rectangle, c.r, look.fill, look.stroke,
            look.opacity, look.opacity);
    // The empty name makes textAt derive the layer's name from the label itself.
    c.centredText({}, Children::textContent(L10n::string(key(kind, "defaultLabel")), 15, true, look.label, true));
}

void inputFamily(Children& c, Kind kind)
{
    const NiltComponentThemeTokens& t = c.t;
    c.shape(L10n::string(key(kind, "backgroundLayer")), ImageEditorShapeKind::rectangle, c.r, t.surface, t.border);
    const auto placeholder =
        Children::textContent(L10n::string(key(kind, "defaultPlaceholder")), 15, false, t.secondaryText);
    c.textPlaced({}, placeholder, [&](QSizeF s) {
        // A text area begins at the top, while the one-line fields centre the text by its measured
        // height: in a field 44 high, a text of 24 starts 10 below the top. The search text starts
        // at 12, since its leading glyph's layer already begins at 4.
        switch (kind) {
        case Kind::textArea:
            return QPointF(c.x() + 4, c.y() + 4);
        case Kind::searchInput:
            return QPointF(c.x() + 12, c.my() - s.height() * 0.5);
        default:
            return QPointF(c.x() + 4, c.my() - s.height() * 0.5);
        }
    });
    if (kind == Kind::searchInput)
        c.textAt(text("nilt.component.searchInput.leadingAccessoryLayer"),
                 Children::textContent(QString(QChar(0x2315)), 15, false, t.secondaryText),
                 QPointF(c.x() + 4, c.my() - 7.5));
    // Anchored to the right edge, so the glyph keeps its distance from that side when the field
    // gets wider. The 7.5 is half the font size of 15 and replaces a measurement.
    if (kind == Kind::selectInput)
        c.textAt(text("nilt.component.selectInput.trailingAccessoryLayer"),
                 Children::textContent(QString(QChar(0x2304)), 15, false, t.secondaryText),
                 QPointF(c.x1() - 30, c.my() - 7.5));
}

void tabBar(Children& c)
{
    const NiltComponentThemeTokens& t = c.t;
    c.shape(text("nilt.component.tabBar.backgroundLayer"), ImageEditorShapeKind::rectangle, c.r, t.surface, t.border);
    static constexpr const char* items[] = {"nilt.component.tabBar.defaultFirstItem",
                                            "nilt.component.tabBar.defaultSecondItem",
                                            "nilt.component.tabBar.defaultThirdItem"};
    for (int n = 1; n <= 3; ++n) {
        const bool first = n == 1;
        c.textAt(L10n::format(QStringLiteral("nilt.component.tabBar.itemLayer"), n),
                 Children::textContent(text(items[n - 1]), 15, first, first ? t.accent : t.secondaryText),
                 QPointF(c.x() + (n - 1) * c.w() / 3 + 16, c.my() - 11));
    }
}

void carouselCard(Children& c)
{
    const NiltComponentThemeTokens& t = c.t;
    c.shape(text("nilt.component.carouselCard.backgroundLayer"), ImageEditorShapeKind::rectangle, c.r, t.surface,
            t.border);
    // The picture takes the full width but a fixed height of 150, and the title's offset repeats
    // that 150 plus a gap of 13. The two numbers have to change together.
    c.placeholder(text("nilt.component.carouselCard.imageLayer"), QRectF(c.x(), c.y(), c.w(), 150));
    c.textAt(text("nilt.component.carouselCard.titleLayer"),
             Children::textContent(text("nilt.component.carouselCard.defaultTitle"), 17, true, t.primaryText),
             QPointF(c.x() + 18, c.y() + 150 + 13));
    // The dots are 6 wide and 13 apart, which centres the row: around a middle of 120 they start
    // at 104, 117 and 130, and the last one ends at 136, as far from 120 as the first one starts.
    // They hang from the bottom edge, whereas picture and title are placed from the top.
    for (int n = 1; n <= 3; ++n)
        c.shape(L10n::format(QStringLiteral("nilt.component.carouselCard.dotLayer"), n), ImageEditorShapeKind::ellipse,
                QRectF(c.mx() - 16 + 13 * (n - 1), c.y1() - 14, 6, 6), n == 1 ? t.accent : t.border, RGBAColor::clear(),
                1, 0);
}

void emptyState(Children& c)
{
    const NiltComponentThemeTokens& t = c.t;
    c.shape(text("nilt.component.emptyState.backgroundLayer"), ImageEditorShapeKind::rectangle, c.r, t.surface,
            t.border);
    // Half of 44 is taken off the middle to centre the circle. It covers 24 to 68 from the top,
    // which leaves 16 before the title at 84.
    c.shape(text("nilt.component.emptyState.iconLayer"), ImageEditorShapeKind::ellipse,
            QRectF(c.mx() - 22, c.y() + 24, 44, 44), t.accent, t.accentBorder);
    // Left-aligned texts, centred by their position.
    c.textPlaced(text("nilt.component.emptyState.titleLayer"),
                 Children::textContent(text("nilt.component.emptyState.defaultTitle"), 17, true, t.primaryText),
                 [&](QSizeF s) { return QPointF(c.mx() - s.width() * 0.5, c.y() + 84); });
    c.textPlaced(text("nilt.component.emptyState.bodyLayer"),
                 Children::textContent(text("nilt.component.emptyState.defaultBody"), 13, false, t.secondaryText),
                 [&](QSizeF s) { return QPointF(c.mx() - s.width() * 0.5, c.y() + 116); });
}

} // namespace

void drawComponentImagePlaceholder(QPainter& painter, const RGBAColor& start, const RGBAColor& end, const QRectF& rect)
{
    const double width = rect.width();
    const double height = rect.height();
    // A gradient line at 35 degrees below the horizontal through the centre,
    // long enough that its ends touch the rect's far corners.
    const double angle = 35.0 * std::numbers::pi / 180.0;
    const QPointF direction(std::cos(angle), std::sin(angle));
    // Half the rectangle's extent along the gradient's direction, which puts the start colour
    // exactly at the top-left corner and the end colour at the bottom-right. For 160 by 100 the
    // sum is about 131.1 + 57.4, so the line reaches about 94.2 to each side of the centre.
    const double half = (width * direction.x() + height * direction.y()) * 0.5;
    const QPointF centre = rect.center();
    QLinearGradient gradient(centre - direction * half, centre + direction * half);
    gradient.setColorAt(0, start.toQColor());
    gradient.setColorAt(1, end.toQColor());
    // The hint, pen and brush set below would otherwise remain on the caller's painter; restore at
    // the end undoes them.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on the window's thread as a component is placed: the gradient in
    // bands of rows (an antialiased edge each side), the discs through clear
    // bands, where Qt would hand its pool a large placeholder's rows.
    paintInRowBandsOnTheWindowsThread(painter, rect, 3, [&] { painter.fillRect(rect, gradient); });
    painter.setPen(Qt::NoPen);
    const auto disc = [&](const QRectF& frame, float opacity) {
        painter.setBrush(QColor::fromRgbF(1, 1, 1, opacity));
        // The area is one unit larger than the disc on each side, which leaves room for its
        // antialiased edge.
        drawOverThroughClearBands(painter, frame.adjusted(-1, -1, 1, 1),
                                  [&](QPainter& band) { band.drawEllipse(frame); });
    };
    // Both sides of a disc scale with the width, so it stays round whatever the aspect ratio; only
    // the vertical position follows the height. In a 200 by 125 rectangle this disc starts at
    // (110, 15) and is 92 across, ending at 202, just past the right edge.
    disc(QRectF(rect.x() + 0.55 * width, rect.y() + 0.12 * height, 0.46 * width, 0.46 * width), 0.16f);
    disc(QRectF(rect.x() + 0.08 * width, rect.y() + 0.5 * height, 0.25 * width, 0.25 * width), 0.24f);
    painter.restore();
}

std::vector<ImageEditorLayer> componentTemplateLayers(NiltComponentKind kind, const QRectF& rect,
                                                      const NiltComponentThemeTokens& t, const QUuid& groupID)
{
    Children c(rect, t, groupID);
    using Shape = ImageEditorShapeKind;
    switch (kind) {
    case Kind::button:
    case Kind::secondaryButton:
    case Kind::ghostButton:
    case Kind::iconButton:
        buttonFamily(c, kind);
        break;
    case Kind::input:
    case Kind::searchInput:
    case Kind::textArea:
    case Kind::selectInput:
        inputFamily(c, kind);
        break;
    case Kind::toggle:
        // The track is always 52 by 28, while the knob is placed from the rectangle's right edge
        // and middle. In a 52 by 28 rectangle the knob covers 27 to 49 across and 3 to 25 down, a
        // margin of 3 at the right, top and bottom.
        c.shape(text("nilt.component.toggle.backgroundLayer"), Shape::ellipse, QRectF(c.x(), c.y(), 52, 28), t.accent,
                t.accentBorder);
        c.shape(text("nilt.component.toggle.knobLayer"), Shape::ellipse, QRectF(c.x1() - 25, c.my() - 11, 22, 22),
                t.onAccent, t.onAccent);
        break;
    case Kind::checkbox:
        // The box is 20 wide and the label's layer starts at 28, a gap of 8. Both are centred on
        // the rectangle's middle, the label by its measured height, so they stay level when the
        // rectangle is taller than the box.
        c.shape(text("nilt.component.checkbox.boxLayer"), Shape::rectangle, QRectF(c.x(), c.my() - 10, 20, 20),
                t.surface, t.border);
        c.textPlaced({},
                     Children::textContent(text("nilt.component.checkbox.defaultLabel"), 14, false, t.secondaryText),
                     [&](QSizeF s) { return QPointF(c.x() + 28, c.my() - s.height() * 0.5); });
        break;
    case Kind::tag:
        // The background is a fixed 96 by 28 from the corner, but the label is centred in the
        // rectangle, so the two share a centre when the rectangle has that size. Badge and avatar
        // work the same way with 28 by 28 and 96 by 96.
        c.shape(text("nilt.component.tag.backgroundLayer"), Shape::rectangle, QRectF(c.x(), c.y(), 96, 28),
                t.subtleSurface, t.border);
        c.centredText({},
                      Children::textContent(text("nilt.component.tag.defaultLabel"), 14, false, t.secondaryText, true));
        break;
    case Kind::badge:
        c.shape(text("nilt.component.badge.backgroundLayer"), Shape::ellipse, QRectF(c.x(), c.y(), 28, 28), t.accent,
                t.accentBorder);
        c.centredText({}, Children::textContent(text("nilt.component.badge.defaultValue"), 14, true, t.onAccent, true));
        break;
    case Kind::listRow:
        c.shape(text("nilt.component.listRow.backgroundLayer"), Shape::rectangle, c.r, t.surface, t.border);
        // Title and detail are placed from the top edge, not the middle, so in a taller row they
        // stay together at the top.
        c.textAt(text("nilt.component.listRow.titleLayer"),
                 Children::textContent(text("nilt.component.listRow.defaultTitle"), 15, true, t.primaryText),
                 QPointF(c.x() + 16, c.y() + 10));
        c.textAt(text("nilt.component.listRow.detailLayer"),
                 Children::textContent(text("nilt.component.listRow.defaultDetail"), 12, false, t.secondaryText),
                 QPointF(c.x() + 16, c.y() + 33));
        break;
    case Kind::topNavigation:
        c.shape(text("nilt.component.topNavigation.backgroundLayer"), Shape::rectangle, c.r, t.surface, t.border);
        c.textAt(text("nilt.component.topNavigation.brandLayer"),
                 Children::textContent(text("nilt.component.topNavigation.defaultBrand"), 15, true, t.primaryText),
                 QPointF(c.x() + 16, c.my() - 11));
        // The items count back from the right edge and the brand forward from the left, so extra
        // width opens up between them. At width 360 the items start at 234 and 294.
        c.textAt(
            text("nilt.component.topNavigation.firstItemLayer"),
            Children::textContent(text("nilt.component.topNavigation.defaultFirstItem"), 15, false, t.secondaryText),
            QPointF(c.x1() - 126, c.my() - 11));
        c.textAt(
            text("nilt.component.topNavigation.secondItemLayer"),
            Children::textContent(text("nilt.component.topNavigation.defaultSecondItem"), 15, false, t.secondaryText),
            QPointF(c.x1() - 66, c.my() - 11));
        break;
    case Kind::sideNavigation:
        c.shape(text("nilt.component.sideNavigation.backgroundLayer"), Shape::rectangle, QRectF(c.x(), c.y(), 200, 220),
                t.surface, t.border);
        c.textAt(text("nilt.component.sideNavigation.titleLayer"),
                 Children::textContent(text("nilt.component.sideNavigation.defaultTitle"), 15, true, t.primaryText),
                 QPointF(c.x() + 16, c.y() + 16));
        // Goes in before the first item's text so that the text lies above it; the text uses
        // onAccent because this bar is filled with accent. The bar's width follows the rectangle,
        // while the background is fixed at 200: at that width it is 184 wide, inset by 8 on each
        // side.
        c.shape(text("nilt.component.sideNavigation.selectedItemBackgroundLayer"), Shape::rectangle,
                QRectF(c.x() + 8, c.y() + 56, c.w() - 16, 32), t.accent, t.accentBorder);
        c.textAt(text("nilt.component.sideNavigation.firstItemLayer"),
                 Children::textContent(text("nilt.component.sideNavigation.defaultFirstItem"), 15, false, t.onAccent),
                 QPointF(c.x() + 16, c.y() + 70));
        c.textAt(
            text("nilt.component.sideNavigation.secondItemLayer"),
            Children::textContent(text("nilt.component.sideNavigation.defaultSecondItem"), 15, false, t.secondaryText),
            QPointF(c.x() + 16, c.y() + 112));
        break;
    case Kind::tabBar:
        tabBar(c);
        break;
    case Kind::carouselCard:
        carouselCard(c);
        break;
    case Kind::emptyState:
        emptyState(c);
        break;
    case Kind::card:
        // The width follows the rectangle but the height is fixed at 168, whatever height the
        // rectangle has.
        c.shape(text("nilt.component.card.backgroundLayer"), Shape::rectangle, QRectF(c.x(), c.y(), c.w(), 168),
                t.surface, t.border);
        // The body goes in first, so the title stacks above it.
        c.textAt({}, Children::textContent(text("nilt.component.card.defaultBody"), 14, false, t.secondaryText),
                 QPointF(c.x() + 18, c.y() + 64));
        c.textAt({}, Children::textContent(text("nilt.component.card.defaultTitle"), 18, true, t.primaryText),
                 QPointF(c.x() + 18, c.y() + 20));
        break;
    case Kind::image:
        // The height comes from the width and the rectangle's own height is not used: 320 wide
        // gives 200 high.
        c.placeholder(text("nilt.component.image.placeholderLayer"), QRectF(c.x(), c.y(), c.w(), c.w() / 1.6));
        break;
    case Kind::avatar:
        c.shape(text("nilt.component.avatar.backgroundLayer"), Shape::ellipse, QRectF(c.x(), c.y(), 96, 96), t.accent,
                t.accentBorder);
        c.centredText({},
                      Children::textContent(text("nilt.component.avatar.defaultInitials"), 32, true, t.onAccent, true));
        break;
    case Kind::icon:
        c.star(text("nilt.component.icon.starLayer"), QRectF(c.x(), c.y(), 64, 64), t.accent, t.accentBorder);
        break;
    }
    return c.take();
}

} // namespace nilt
