// Layer commands chosen through a real window's menus, panels and keys,
// where they cannot do what the user asked.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"
#include "support/SelectedLayerEdits.h"
#include "support/StatusSaidBy.h"

#include "document/ImageEditorDocument.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"
#include "platform/Numeric.h"
#include "platform/WorkingFormat.h"
#include "ui/app/NiltEditorWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTest>

#include <functional>
#include <vector>

namespace nilt {
namespace {

using Window = test::EditorWindowFixture;

using test::addSelectedLayer;
using test::editSelectedLayer;
using test::settle;

// Layers with no pixels at all, selected together over the starter document.
void selectTransparentLayers(Window& w, int count)
{
    w.model().document.modify([&](ImageEditorDocument& d) {
        d.selectedLayerIDs.clear();
        for (int i = 0; i < count; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Empty"), QSizeF(80, 60));
            layer.frame = QRectF(40.0 * i, 30.0 * i, 80, 60);
            d.layers.push_back(layer);
            d.selectedLayerIDs.insert(layer.id);
            d.selectedLayerID = layer.id;
        }
    });
}

// A layer whose pixels stand for an image wider than any bitmap may be:
// every redraw of it fails as one short of memory does.
void addUnredrawableLayer(Window& w)
{
    addSelectedLayer(w, ImageEditorPixelCase{}, {double(ImageLimits::maximumSide) + 10000, 1});
    editSelectedLayer(w, [](ImageEditorLayer& l) {
        QImage red(1, 1, workingFormat);
        red.fill(Qt::red);
        l.image.bitmap = red;
        l.frame = QRectF(20, 20, 10, 10);
    });
}

// Chooses the item `id` of the Layer menu's submenu `submenuID` as the user
// does: the menu opened from the bar, the submenu with the Right key, the
// row made current and Return.
void chooseFromLayerMenu(Window& w, const char* submenuID, const char* id)
{
    QMenu* layer = w.openMenu("imageEditor.menu.layer");
    ASSERT_NE(layer, nullptr);
    QMenu* sub = w.openSubmenu(layer, submenuID);
    ASSERT_NE(sub, nullptr);
    QAction* row = nullptr;
    for (QAction* action : sub->actions()) {
        if (action->objectName() == QLatin1String(id))
            row = action;
    }
    ASSERT_NE(row, nullptr) << id;
    ASSERT_TRUE(row->isEnabled()) << id;
    sub->setActiveAction(row);
    QTest::keyClick(sub, Qt::Key_Return);
    settle();
    Window::closeMenus();
}

// Every way a layer command the user can reach is turned down: the status
// says why in the user's words, never the generic failure, and nothing is
// recorded.
TEST(RefusedLayerCommandWindow, EveryRefusedLayerCommandSaysWhyInTheUsersWords)
{
    struct Case {
        const char* name;
        std::function<void(Window&)> setup;
        std::function<void(Window&)> command;
        const char* statusKey;
    };
    const auto menu = [](const char* submenuID, const char* id) {
        return [submenuID, id](Window& w) { chooseFromLayerMenu(w, submenuID, id); };
    };
    const Case cases[] = {
        {"align layers with no visible pixels", [](Window& w) { selectTransparentLayers(w, 2); },
         menu("imageEditor.menu.layer.align", "imageEditor.action.layerAlignLeft"),
         "imageEditor.status.layerAlignNothingVisible"},
        {"space out layers with no visible pixels", [](Window& w) { selectTransparentLayers(w, 3); },
         menu("imageEditor.menu.layer.align", "imageEditor.action.layerDistributeHorizontalSpacing"),
         "imageEditor.status.layerDistributeNothingVisible"},
        {"flip a layer short of memory", addUnredrawableLayer,
         menu("imageEditor.menu.layer.transform", "imageEditor.action.layerFlipHorizontal"),
         "imageEditor.status.layerTransformOutOfMemory"},
        {"turn a layer short of memory", addUnredrawableLayer,
         menu("imageEditor.menu.layer.transform", "imageEditor.action.layerRotate90Left"),
         "imageEditor.status.layerTransformOutOfMemory"},
        {"a nudge past the farthest place a layer can be",
         [](Window& w) {
             editSelectedLayer(w, [](ImageEditorLayer& l) { l.frame.moveLeft(maximumCanvasCoordinate - 5); });
         },
         [](Window& w) { w.type(Qt::Key_Right, Qt::ShiftModifier); }, "imageEditor.status.layerNudgeOutOfReach"},
        {"the mask link of a locked layer",
         [](Window& w) {
             editSelectedLayer(w, [](ImageEditorLayer& l) {
                 QImage white(l.image.size.toSize(), workingFormat);
                 white.fill(Qt::white);
                 l.setMask(PlatformImage(white));
                 l.isLocked = true;
             });
         },
         [](Window& w) {
             const QString link = L10n::string(QStringLiteral("imageEditor.action.layerMaskLinkToggle"));
             QAbstractButton* toggle = nullptr;
             ASSERT_TRUE(test::waitUntil([&] {
                 for (QAbstractButton* button : w.window->findChildren<QAbstractButton*>()) {
                     if (button->isVisible() && button->accessibleName() == link)
                         toggle = button;
                 }
                 return toggle != nullptr;
             }));
             QTest::mouseClick(toggle, Qt::LeftButton);
             settle();
         },
         "imageEditor.status.layerMaskLocked"},
    };
    const QString generic = L10n::string(QStringLiteral("imageEditor.status.operationFailed"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w(Window::docked());
        c.setup(w);
        settle();
        const std::size_t steps = w.model().undoStack.size();
        const ImageEditorDocumentLayers before = w.model().document.get().layers;
        const std::optional<QString> said = test::statusSaidBy(w.model(), [&] { c.command(w); });
        ASSERT_TRUE(said);
        const QString status = *said;
        EXPECT_NE(status.toStdString(), generic.toStdString());
        EXPECT_EQ(status.toStdString(), L10n::string(QString::fromLatin1(c.statusKey)).toStdString());
        EXPECT_EQ(w.model().undoStack.size(), steps);
        EXPECT_EQ(w.model().document.get().layers, before);
    }
}

} // namespace
} // namespace nilt
