/*
 * Turns symbol names into icons, plain or recoloured, through one sorted table. A request finds
 * its row by binary search, then takes a shared shape from a per-theme store, which is filled on
 * the first request. A coloured icon wraps that shape in an icon engine that tints it when a
 * pixmap is asked for and keeps the result in QPixmapCache. An unknown name yields a null icon,
 * which the coloured and pixmap forms pass on as null results.
 */
#include "ui/icons/NiltSymbolIcons.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QtDebug>

#include <algorithm>
#include <array>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// Sorted by symbol, so lookups can bisect. Theme names are the freedesktop /
// Adwaita symbolic names shipped by Debian; where no theme icon means the
// same thing the theme name is empty and only the bundled shape is used.
constexpr std::array<NiltSymbolIconEntry, 109> table{{
    {u"align.horizontal.center", u"", u"align.horizontal.center.svg"},
    {u"align.horizontal.left", u"", u"align.horizontal.left.svg"},
    {u"align.horizontal.right", u"", u"align.horizontal.right.svg"},
    {u"align.vertical.bottom", u"", u"align.vertical.bottom.svg"},
    {u"align.vertical.center", u"", u"align.vertical.center.svg"},
    {u"align.vertical.top", u"", u"align.vertical.top.svg"},
    {u"arrow.clockwise", u"object-rotate-right-symbolic", u"arrow.clockwise.svg"},
    {u"arrow.counterclockwise", u"object-rotate-left-symbolic", u"arrow.counterclockwise.svg"},
    {u"arrow.down", u"go-down-symbolic", u"arrow.down.svg"},
    {u"arrow.left.and.right", u"", u"arrow.left.and.right.svg"},
    {u"arrow.left.and.right.righttriangle.left.righttriangle.right", u"object-flip-horizontal-symbolic",
     u"arrow.left.and.right.svg"},
    {u"arrow.left.arrow.right", u"", u"arrow.left.arrow.right.svg"},
    {u"arrow.up", u"go-up-symbolic", u"arrow.up.svg"},
    {u"arrow.up.and.down", u"", u"arrow.up.and.down.svg"},
    {u"arrow.up.and.down.righttriangle.up.righttriangle.down", u"object-flip-vertical-symbolic",
     u"arrow.up.and.down.svg"},
    {u"arrow.up.left.and.arrow.down.right", u"zoom-fit-best-symbolic", u"arrow.up.left.and.arrow.down.right.svg"},
    {u"arrow.up.left.and.arrow.down.right.circle", u"", u"arrow.up.left.and.arrow.down.right.circle.svg"},
    {u"arrow.up.left.and.arrow.down.right.circle.fill", u"", u"arrow.up.left.and.arrow.down.right.circle.fill.svg"},
    {u"arrow.up.right", u"", u"arrow.up.right.svg"},
    {u"arrow.uturn.backward", u"", u"arrow.uturn.backward.svg"},
    {u"arrow.uturn.forward", u"", u"arrow.uturn.forward.svg"},
    {u"aspectratio", u"", u"aspectratio.svg"},
    {u"bandage", u"", u"bandage.svg"},
    {u"camera.filters", u"", u"camera.filters.svg"},
    {u"checkmark", u"object-select-symbolic", u"checkmark.svg"},
    {u"chevron.down", u"pan-down-symbolic", u"chevron.down.svg"},
    {u"chevron.left", u"pan-start-symbolic", u"chevron.left.svg"},
    {u"chevron.right", u"pan-end-symbolic", u"chevron.right.svg"},
    {u"chevron.up", u"pan-up-symbolic", u"chevron.up.svg"},
    {u"circle", u"", u"circle.svg"},
    {u"circle.dashed", u"", u"circle.dashed.svg"},
    {u"circle.dashed.inset.filled", u"", u"circle.dashed.inset.filled.svg"},
    {u"circle.dotted", u"", u"circle.dotted.svg"},
    {u"circle.grid.cross", u"", u"circle.grid.cross.svg"},
    {u"circle.inset.filled", u"", u"circle.inset.filled.svg"},
    {u"circle.lefthalf.filled", u"", u"circle.lefthalf.filled.svg"},
    {u"clock", u"document-open-recent-symbolic", u"clock.svg"},
    {u"clock.arrow.circlepath", u"", u"clock.arrow.circlepath.svg"},
    {u"crop", u"", u"crop.svg"},
    {u"cursorarrow", u"", u"cursorarrow.svg"},
    {u"cursorarrow.motionlines", u"", u"cursorarrow.motionlines.svg"},
    {u"distribute.horizontal.left", u"", u"distribute.horizontal.left.svg"},
    {u"distribute.horizontal.right", u"", u"distribute.horizontal.right.svg"},
    {u"distribute.vertical.bottom", u"", u"distribute.vertical.bottom.svg"},
    {u"distribute.vertical.top", u"", u"distribute.vertical.top.svg"},
    {u"doc.badge.plus", u"document-new-symbolic", u"doc.badge.plus.svg"},
    {u"drop", u"", u"drop.svg"},
    {u"drop.halffull", u"", u"drop.halffull.svg"},
    {u"eraser", u"", u"eraser.svg"},
    {u"eraser.fill", u"", u"eraser.fill.svg"},
    {u"eye", u"view-reveal-symbolic", u"eye.svg"},
    {u"eye.slash", u"view-conceal-symbolic", u"eye.slash.svg"},
    {u"eye.square", u"", u"eye.square.svg"},
    {u"eyedropper", u"color-select-symbolic", u"eyedropper.svg"},
    {u"f.square", u"", u"f.square.svg"},
    {u"flame", u"", u"flame.svg"},
    {u"hand.draw", u"", u"hand.draw.svg"},
    {u"lasso", u"", u"lasso.svg"},
    {u"line.3.horizontal", u"", u"line.3.horizontal.svg"},
    {u"link", u"insert-link-symbolic", u"link.svg"},
    {u"link.slash", u"", u"link.slash.svg"},
    {u"location.north.fill", u"", u"location.north.fill.svg"},
    {u"lock.fill", u"changes-prevent-symbolic", u"lock.fill.svg"},
    {u"lock.open", u"changes-allow-symbolic", u"lock.open.svg"},
    {u"magnifyingglass", u"edit-find-symbolic", u"magnifyingglass.svg"},
    {u"minus", u"list-remove-symbolic", u"minus.svg"},
    {u"minus.circle", u"", u"minus.circle.svg"},
    {u"minus.magnifyingglass", u"zoom-out-symbolic", u"minus.magnifyingglass.svg"},
    {u"oval", u"", u"oval.svg"},
    {u"paintbrush.pointed", u"", u"paintbrush.pointed.svg"},
    {u"paintpalette.fill", u"", u"paintpalette.fill.svg"},
    {u"pencil", u"document-edit-symbolic", u"pencil.svg"},
    {u"pencil.tip", u"", u"pencil.tip.svg"},
    {u"photo", u"image-x-generic-symbolic", u"photo.svg"},
    {u"photo.fill", u"", u"photo.fill.svg"},
    {u"plus", u"list-add-symbolic", u"plus.svg"},
    {u"plus.magnifyingglass", u"zoom-in-symbolic", u"plus.magnifyingglass.svg"},
    {u"point.topleft.down.curvedto.point.bottomright.up", u"", u"point.topleft.down.curvedto.point.bottomright.up.svg"},
    {u"rectangle", u"", u"rectangle.svg"},
    {u"rectangle.dashed", u"", u"rectangle.dashed.svg"},
    {u"rectangle.split.1x3", u"", u"rectangle.split.1x3.svg"},
    {u"rectangle.split.3x1", u"", u"rectangle.split.3x1.svg"},
    {u"rotate.right", u"object-rotate-right-symbolic", u"arrow.clockwise.svg"},
    {u"scope", u"find-location-symbolic", u"scope.svg"},
    {u"scribble.variable", u"", u"scribble.variable.svg"},
    {u"seal", u"", u"seal.svg"},
    {u"slider.horizontal.3", u"", u"slider.horizontal.3.svg"},
    {u"sparkles", u"", u"sparkles.svg"},
    {u"square.3.layers.3d", u"", u"square.3.layers.3d.svg"},
    {u"square.and.arrow.down", u"document-save-symbolic", u"square.and.arrow.down.svg"},
    {u"square.and.arrow.up", u"send-to-symbolic", u"square.and.arrow.up.svg"},
    {u"square.and.arrow.up.on.square", u"send-to-symbolic", u"square.and.arrow.up.on.square.svg"},
    {u"square.dashed", u"", u"square.dashed.svg"},
    {u"square.grid.2x2", u"view-app-grid-symbolic", u"square.grid.2x2.svg"},
    {u"square.lefthalf.filled", u"", u"square.lefthalf.filled.svg"},
    {u"square.on.square", u"edit-copy-symbolic", u"square.on.square.svg"},
    {u"square.split.2x2", u"", u"square.split.2x2.svg"},
    {u"square.split.2x2.fill", u"", u"square.split.2x2.fill.svg"},
    {u"square.stack.3d.up", u"", u"square.stack.3d.up.svg"},
    {u"star", u"non-starred-symbolic", u"star.svg"},
    {u"star.slash", u"", u"star.slash.svg"},
    {u"sun.max", u"", u"sun.max.svg"},
    {u"textformat", u"", u"textformat.svg"},
    {u"trash", u"user-trash-symbolic", u"trash.svg"},
    {u"wand.and.stars", u"", u"wand.and.stars.svg"},
    {u"wind", u"", u"wind.svg"},
    {u"wrench.and.screwdriver", u"", u"wrench.and.screwdriver.svg"},
    {u"xmark", u"window-close-symbolic", u"xmark.svg"},
    {u"xmark.circle", u"", u"xmark.circle.svg"},
}};

// Compares by code unit and with case, as the table is ordered. The equality test after the search
// is case-sensitive too, so "Eye" does not find "eye".
bool symbolLess(const NiltSymbolIconEntry& entry, QStringView symbol)
{
    return QStringView(entry.symbol).compare(symbol) < 0;
}

QString bundledPath(const NiltSymbolIconEntry& entry) { return u":/assets/icons/"_s + entry.bundledFile.toString(); }

// The icon functions look names up through here, so that a mistyped name shows in the debug
// output. Calling niltSymbolIconEntry directly gives the same answer without the warning.
std::optional<NiltSymbolIconEntry> knownEntry(QStringView symbol)
{
    auto entry = niltSymbolIconEntry(symbol);
    if (!entry)
        qWarning() << "unknown symbol name" << symbol.toString();
    return entry;
}

QPixmap tinted(const QPixmap& shape, const QColor& color)
{
    // A null pixmap cannot be painted on, so it goes back as it is.
    if (shape.isNull())
        return shape;
    // The copy shares its pixels with the shape until the painter opens on it, when it detaches.
    // The caller's pixmap keeps its own colours.
    QPixmap result = shape;
    QPainter painter(&result);
    // SourceIn replaces the shape's colour and multiplies the two alphas: an edge pixel of alpha
    // 0.5 under a colour of alpha 0.4 ends at 0.2, and empty pixels stay empty. The shape's own
    // colours are lost, so only its outline and coverage matter.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(result.size())), color);
    return result;
}

// Draws the symbol's shape in one colour at any size the icon is asked for.
class TintedSymbolIconEngine final : public QIconEngine {
public:
    TintedSymbolIconEngine(QIcon shape, QColor color) : shape_(std::move(shape)), color_(color) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rect is in logical units, so a 16 by 16 rect on a device of ratio 2 asks for 32 by
        // 32 pixels and stays sharp. Drawing into the rect scales the pixmap to fit, so the ratio
        // stored in the pixmap does not alter the size on screen.
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmapAt((QSizeF(rect.size()) * dpr).toSize(), mode, state, dpr));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmapAt(size, mode, state, 1.0);
    }

    // QIcon hands over the size in device pixels already, with the scale it
    // will be shown at.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return pixmapAt(size, mode, state, scale);
    }

    // Reports the requested size as available, since the shape is rendered on demand rather than
    // picked from a fixed set of sizes.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // The copied QIcon shares its data and therefore its cache key, so a clone finds the pixmaps
    // that the first engine has already tinted.
    QIconEngine* clone() const override { return new TintedSymbolIconEngine(shape_, color_); }
    QString key() const override { return u"NiltTintedSymbol"_s; }
    bool isNull() override { return shape_.isNull(); }

private:
    QPixmap pixmapAt(const QSize& device, QIcon::Mode mode, QIcon::State state, qreal dpr)
    {
        QColor color = color_;
        // Only Disabled changes the look, for example alpha 0.5 becomes 0.2; Active and Selected
        // are drawn like Normal.
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.4f);
        // The mode needs no field of its own: disabling changes the alpha, which is part of
        // rgba(). The shape's cache key separates symbols and themes, as a shape made for another
        // theme is another QIcon.
        const QString cacheKey = u"nilt-symbol-%1-%2x%3-%4-%5"_s.arg(shape_.cacheKey())
                                     .arg(device.width())
                                     .arg(device.height())
                                     .arg(color.rgba(), 8, 16)
                                     .arg(int(state));
        QPixmap pm;
        if (QPixmapCache::find(cacheKey, &pm))
            return pm;
        // The shape is asked for as Normal even when the icon is disabled. Otherwise the shape's
        // own disabled rendering could fade it a second time, on top of the reduced alpha.
        pm = tinted(shape_.pixmap(device, QIcon::Normal, state), color);
        pm.setDevicePixelRatio(dpr);
        QPixmapCache::insert(cacheKey, pm);
        return pm;
    }

    QIcon shape_;
    QColor color_;
};

} // namespace

std::span<const NiltSymbolIconEntry> niltSymbolIconTable() { return table; }

std::optional<NiltSymbolIconEntry> niltSymbolIconEntry(QStringView symbol)
{
    // Bisecting needs the rows in strict order, and the array's declared size must match the row
    // count: a size too large would append rows with empty names after the last symbol and break
    // that order.
    const auto it = std::lower_bound(table.begin(), table.end(), symbol, symbolLess);
    // The search gives the first row not below the name, which for an unknown name is a neighbour
    // or the end. "eye.fill" lands on "eye.slash", so the names must be compared before the row is
    // used. An empty name lands on the first row and is refused the same way.
    if (it == table.end() || QStringView(it->symbol) != symbol)
        return std::nullopt;
    // The row is copied, but its views point at string literals, so they stay valid for the whole
    // run.
    return *it;
}

namespace {

// Counts misses of the shape store, not distinct symbols: a symbol counts again when it is asked
// for in bundled form or under another theme. It is a plain int, changed only by sharedSymbolShape
// and so bound to the same thread.
int symbolShapesLoaded = 0;

// Each shape is made once per theme and handed out shared: a fresh QIcon
// parses its SVG again, and the tinted pixmaps are cached by the shape's
// key, so a fresh shape would also miss that cache. The GUI thread's alone,
// as QIcon is; never destroyed, as icons must not outlive the application.
QIcon sharedSymbolShape(const NiltSymbolIconEntry& entry, bool themed)
{
    static auto& shapes = *new QHash<QString, QIcon>;
    // Keys look like "theme:Adwaita/eye" or "bundled/eye". With the theme name inside, a theme
    // change leads to new shapes without clearing anything; the old ones stay stored. Two symbols
    // that share a file, such as "rotate.right" and "arrow.clockwise", still get separate shapes.
    const QString key = (themed ? u"theme:"_s + QIcon::themeName() : u"bundled"_s) + u'/' + entry.symbol.toString();
    if (const auto found = shapes.constFind(key); found != shapes.cend())
        return *found;
    ++symbolShapesLoaded;
    QIcon bundled(bundledPath(entry));
    // The bundled icon is the fallback passed to fromTheme. "eye" tries view-reveal-symbolic first
    // and uses eye.svg if the theme lacks it, while "crop" has no theme name and takes crop.svg
    // directly.
    QIcon shape =
        themed && !entry.themeName.isEmpty() ? QIcon::fromTheme(entry.themeName.toString(), bundled) : bundled;
    shapes.insert(key, shape);
    return shape;
}

} // namespace

int niltSymbolShapesLoaded() { return symbolShapesLoaded; }

QIcon niltBundledSymbolIcon(QStringView symbol)
{
    const auto entry = knownEntry(symbol);
    if (!entry)
        return {};
    return sharedSymbolShape(*entry, false);
}

QIcon niltSymbolIcon(QStringView symbol)
{
    const auto entry = knownEntry(symbol);
    if (!entry)
        return {};
    return sharedSymbolShape(*entry, true);
}

QIcon niltSymbolIcon(QStringView symbol, const QColor& color)
{
    QIcon shape = niltSymbolIcon(symbol);
    // Stops before an engine is built around nothing, so callers can test the returned icon with
    // isNull().
    if (shape.isNull())
        return {};
    // QIcon takes ownership of the engine and deletes it with the last copy of the icon.
    return QIcon(new TintedSymbolIconEngine(std::move(shape), color));
}

// Goes through the tinted icon and so shares its pixmap cache. A logical size of 24 by 24 at ratio
// 2 reaches the engine as 48 by 48 device pixels.
QPixmap niltSymbolPixmap(QStringView symbol, QSize logicalSize, const QColor& color, qreal devicePixelRatio)
{
    const QIcon icon = niltSymbolIcon(symbol, color);
    if (icon.isNull())
        return {};
    return icon.pixmap(logicalSize, devicePixelRatio);
}

} // namespace nilt
