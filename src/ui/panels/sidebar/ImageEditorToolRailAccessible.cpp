/*
 * Gives assistive technologies a tree of elements for tiles that are only painted. The rail's
 * element makes one child per tool, and the marquee tile makes a further child for its corner when
 * first asked. Names, values and states are read from the rail's view model at each query, and a
 * press runs the click surface's own callbacks, so it takes the same path as a mouse click. Each
 * element is registered with Qt's accessibility cache, which owns it; the rail's element keeps the
 * ids in a shared list so that they can be deleted when the widget is destroyed.
 */
#include "ui/panels/sidebar/ImageEditorToolRailAccessible.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/controls/AccessibleInterfaces.h"
#include "ui/panels/sidebar/ImageEditorToolRail.h"
#include "workspace/sidebar/ImageEditorToolRailGeometry.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace nilt {
namespace {

namespace Geometry = ImageEditorToolRailGeometry;

class RailAccessible;

// One painted element of the rail: a tool's tile, or the marquee tile's
// corner that opens the shape menu. No widget stands behind it, so it
// answers from the rail it belongs to.
class TileAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The parent is the rail's element for a tile and the marquee tile's element for the corner;
    // both kinds hold the same rail and widget.
    TileAccessible(RailAccessible& rail, ImageEditorToolRail* widget, int index, bool isMarqueeCorner,
                   QAccessibleInterface* parent)
        : rail_(rail),
          widget_(widget),
          index_(index),
          isMarqueeCorner_(isMarqueeCorner),
          parent_(parent)
    {}

    [[nodiscard]] ImageEditorTool tool() const { return Geometry::tools()[std::size_t(index_)]; }
    // The corner shares its tile's index, so tool() is marquee for it as well. The first test
    // keeps the corner from having a corner of its own.
    [[nodiscard]] bool hasCorner() const { return !isMarqueeCorner_ && tool() == ImageEditorTool::marquee; }

    // widget_ is a QPointer and turns null when the rail is destroyed, so an element that is still
    // held afterwards reports itself invalid.
    bool isValid() const override { return widget_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent_->window(); }
    QAccessibleInterface* parent() const override { return parent_; }
    // Null for a point outside the corner means that the point belongs to this tile itself. Asking
    // also creates the corner if it does not exist yet.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* corner = child(0);
        return corner && corner->rect().contains(x, y) ? corner : nullptr;
    }
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return hasCorner() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* candidate) const override
    {
        return hasCorner() && candidate == child(0) ? 0 : -1;
    }

    QString text(QAccessible::Text kind) const override
    {
        if (!widget_)
            return {};
        const ImageEditorViewModel& model = widget_->viewModel();
        switch (kind) {
        case QAccessible::Name:
            return isMarqueeCorner_ ? L10n::string(QStringLiteral("imageEditor.option.marqueeShape")) : title(tool());
        case QAccessible::Description:
            if (isMarqueeCorner_)
                return {};
            return tool() == ImageEditorTool::marquee ? L10n::string(QStringLiteral("imageEditor.option.marqueeShape"))
                                                      : helpText(tool());
        case QAccessible::Value:
            if (isMarqueeCorner_)
                return {};
            // The marquee tile's value is its shape, so whether it is selected can be read only
            // from state().
            if (tool() == ImageEditorTool::marquee)
                return toString(model.tool.marqueeShape.get());
            return model.tool.selectedTool.get() == tool() ? QStringLiteral("selected") : QStringLiteral("available");
        case QAccessible::UserText: // the identifier
            return isMarqueeCorner_ ? QString() : QStringLiteral("image-editor-tool-") + toString(tool());
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!widget_)
            return {};
        QRect tile = Geometry::tileRect(index_).toRect();
        // QRect's right() and bottom() are the last pixels inside: for a tile from 0 with width
        // 36, right() is 35, and the corner covers 25 to 35, which is 11 pixels.
        if (isMarqueeCorner_) // the bottom-right 11 × 11 of the tile
            tile = QRect(tile.right() - 10, tile.bottom() - 10, 11, 11);
        // Accessibility works in screen coordinates, while tileRect() is relative to the rail.
        return QRect(widget_->mapToGlobal(tile.topLeft()), tile.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!widget_)
            return state;
        state.invisible = !widget_->isVisible();
        if (!isMarqueeCorner_) {
            state.selectable = true;
            state.selected = widget_->viewModel().tool.selectedTool.get() == tool();
        }
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes the action part lies at another address than the
        // object's start, and a void pointer can't correct that later.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QString localizedActionDescription(const QString& name) const override
    {
        return name == pressAction() ? text(QAccessible::Name) : QString();
    }
    // Calls the callbacks directly, without a mouse event or a hit test, so it needs no pointer
    // position. Unknown action names and a destroyed rail are passed over.
    void doAction(const QString& name) override
    {
        if (!widget_ || name != pressAction())
            return;
        ImageEditorToolRailClickSurface* surface = widget_->clickSurface();
        if (isMarqueeCorner_) {
            if (surface->onToggleMarqueeMenu)
                surface->onToggleMarqueeMenu();
        } else if (surface->onActivate) {
            surface->onActivate(index_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Needed to register the corner in the rail's list of ids when it is created later.
    RailAccessible& rail_;
    QPointer<ImageEditorToolRail> widget_;
    int index_;
    bool isMarqueeCorner_;
    QAccessibleInterface* parent_;
    // Mutable because the const child() fills it on first use. The accessibility cache owns the
    // element, so it is not deleted here.
    mutable QAccessibleInterface* corner_ = nullptr;
    friend class RailAccessible;
};

// The rail as a group of its tiles. The click surface over them is no
// element: the tiles are reached through their own actions.
class RailAccessible : public QAccessibleWidget {
public:
    explicit RailAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Grouping)
    {
        auto* rail = static_cast<ImageEditorToolRail*>(widget);
        // The tiles are made in the order of the tool table, so a child's index is also its tool's
        // index.
        for (int i = 0; i < int(Geometry::tools().size()); ++i) {
            auto* tile = new TileAccessible(*this, rail, i, false, this);
            registerElement(tile);
            tiles_.push_back(tile);
        }
        // The elements go with the rail widget, while the cache that holds
        // them still exists; at exit the cache deletes whatever is left.
        QObject::connect(widget, &QObject::destroyed, [ids = elementIDs_] {
            for (const QAccessible::Id id : *ids)
                QAccessible::deleteAccessibleInterface(id);
            // Emptied so that no id can be deleted twice.
            ids->clear();
        });
    }

    // Each new element must pass through here: registering hands it to the cache, and noting its
    // id lets it be deleted with the rail.
    void registerElement(QAccessibleInterface* element) const
    {
        elementIDs_->push_back(QAccessible::registerAccessibleInterface(element));
    }

    int childCount() const override { return int(tiles_.size()); }
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < int(tiles_.size()) ? tiles_[std::size_t(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* candidate) const override
    {
        for (std::size_t i = 0; i < tiles_.size(); ++i)
            if (tiles_[i] == candidate)
                return int(i);
        return -1;
    }
    // Compares in screen coordinates, as rect() returns them. Gaps between tiles give null.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (TileAccessible* tile : tiles_)
            if (tile->rect().contains(x, y))
                return tile;
        return nullptr;
    }

private:
    // Plain pointers, owned by the accessibility cache.
    std::vector<TileAccessible*> tiles_;
    std::shared_ptr<std::vector<QAccessible::Id>> elementIDs_ = std::make_shared<std::vector<QAccessible::Id>>();
};

QAccessibleInterface* TileAccessible::child(int index) const
{
    if (!hasCorner() || index != 0)
        return nullptr;
    // Created once and kept, so that repeated calls return the same pointer; indexOfChild() relies
    // on that when it compares.
    if (!corner_) {
        corner_ = new TileAccessible(rail_, widget_, index_, true, const_cast<TileAccessible*>(this));
        rail_.registerElement(corner_);
    }
    return corner_;
}

} // namespace

// Pairs the widget type with its element type; the static_cast in RailAccessible's constructor
// depends on this pairing.
void installToolRailAccessibility() { installAccessibleInterface<ImageEditorToolRail, RailAccessible>(); }

} // namespace nilt
