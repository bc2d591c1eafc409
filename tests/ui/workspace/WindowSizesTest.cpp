// The editor window at the sizes it allows, from its minimum up: every
// panel's controls keep the size they ask for and the dock scrolls instead,
// every tool of the rail can be reached, and texts show whole.
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorShapeContent.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/panels/options-bar/ImageEditorToolOptionsContent.h"
#include "ui/panels/sidebar/ImageEditorLeftSidebarContent.h"
#include "ui/panels/sidebar/ImageEditorToolRail.h"
#include "ui/inspector/sections/ImageEditorStyleRowWidgets.h"
#include "ui/assembly/ImageEditorRightDockColumn.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/sidebar/ImageEditorToolRailGeometry.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <memory>
#include <vector>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;
using Section = ImageEditorRightDockColumn::Section;

// The smallest window the view allows and the size whose texts are checked below; the dock and
// rail tests run at both.
const QSize windowSizes[] = {{ImageEditorView::minimumWidth, ImageEditorView::minimumHeight}, {1280, 800}};

// An editor view of its own at a given size, without the application window around it. The
// constructor returns once the right dock is built, so tests can look up its widgets at once.
struct SizedWindow {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(400, 300));
    std::unique_ptr<ImageEditorView> view = std::make_unique<ImageEditorView>(viewModel, test::testDefaults());

    explicit SizedWindow(QSize size)
    {
        view->resize(size);
        view->show();
        settle();
        // The dock is built some time after the view shows, so its widgets cannot be looked up
        // before this. A constructor cannot use ASSERT, so a timeout is recorded and the test goes
        // on. The settle that follows lets the layout take the dock in.
        EXPECT_TRUE(waitUntil([&] { return test::isRightDockBuilt(view); }));
        settle();
    }
    ImageEditorRootLayout& layout() const { return *view->rootLayout(); }

    // Opens the given sections and closes the other docks handled here, whatever was open before,
    // so one window can go through several combinations in turn.
    void expand(const std::vector<Section>& sections)
    {
        view->updateState([&](ImageEditorViewState& state) {
            // All five flags are cleared first: after layers and filters, a call with layers and
            // properties must not leave filters open.
            state.isLayersDockExpanded = false;
            state.isNavigatorDockExpanded = false;
            state.isHistoryDockExpanded = false;
            state.isFiltersDockExpanded = false;
            state.isPropertiesDockExpanded = false;
            for (Section section : sections) {
                switch (section) {
                case Section::layers:
                    state.isLayersDockExpanded = true;
                    break;
                case Section::navigator:
                    state.isNavigatorDockExpanded = true;
                    break;
                case Section::history:
                    state.isHistoryDockExpanded = true;
                    break;
                case Section::filters:
                    state.isFiltersDockExpanded = true;
                    break;
                case Section::properties:
                    state.isPropertiesDockExpanded = true;
                    break;
                default:
                    break;
                }
            }
        });
        settle();
        // The Properties panel has a wait of its own, as settling alone is not taken as proof that
        // its content is there.
        if (std::find(sections.begin(), sections.end(), Section::properties) != sections.end()) {
            EXPECT_TRUE(test::waitUntilPropertiesOpen(*view));
        }
    }
};

// Tells which widgets the size checks hold to their height. A scroll bar is a QAbstractSlider too,
// and is left out because it belongs to a scrolling view and is not a control of the panel.
bool isDockControl(QWidget* widget)
{
    return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget)
           || qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)
           || (qobject_cast<QAbstractSlider*>(widget) && !qobject_cast<QScrollBar*>(widget));
}

// A control lower than it asks for has been squashed.
std::vector<std::string> squashedControls(QWidget* root)
{
    std::vector<std::string> found;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // `isVisibleTo` leaves out controls hidden inside `root`, as in a closed section, but
        // keeps those merely scrolled out of view.
        if (!isDockControl(widget) || !widget->isVisibleTo(root))
            continue;
        // A size the widget was fixed at is its own choice, not a squash.
        const int wanted =
            std::min(std::max(widget->minimumSizeHint().height(), widget->minimumHeight()), widget->maximumHeight());
        // With a hint of 24, no minimum and a maximum of 20, `wanted` is 20: a height of 20 passes
        // and 18 is reported. A widget with no valid hint (-1) and no minimum gives 0 and is
        // passed over.
        if (wanted > 0 && widget->height() < wanted)
            found.push_back(widget->objectName().toStdString() + " (" + widget->metaObject()->className() + ") is "
                            + std::to_string(widget->height()) + " high of " + std::to_string(wanted));
    }
    return found;
}

// A control, or a scrolling view, cut by a box around it that does not
// scroll has been squeezed out of sight; inside a scrolling view a control
// is only out of view.
std::vector<std::string> clippedControls(QWidget* root)
{
    std::vector<std::string> found;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Scrolling views are checked along with the controls: their content may be out of view,
        // but the view itself must not be cut.
        if (!(isDockControl(widget) || qobject_cast<QScrollArea*>(widget)) || !widget->isVisibleTo(root))
            continue;
        // Starts in the widget's own coordinates and is moved into those of each parent in turn,
        // so it can be compared with every box up to `root`.
        QRect rect = widget->rect();
        for (QWidget* inner = widget; inner != root && inner->parentWidget(); inner = inner->parentWidget()) {
            QWidget* outer = inner->parentWidget();
            // `outer` is then the viewport of a scrolling view, where being outside only means
            // being scrolled away. The walk stops before that comparison, so boxes beyond the
            // viewport are not compared either.
            if (qobject_cast<QAbstractScrollArea*>(outer->parentWidget()))
                break; // a viewport
            // A control 30 high at y 10 covers rows 10 to 39 of its parent; a parent 35 high does
            // not contain it, and the control is reported.
            rect.translate(inner->pos());
            if (!outer->rect().contains(rect)) {
                found.push_back(widget->objectName().toStdString() + " (" + widget->metaObject()->className()
                                + ") is cut by " + outer->objectName().toStdString());
                // One report per widget, naming the innermost box that cuts it.
                break;
            }
        }
    }
    return found;
}

TEST(WindowSizes, DockControlsKeepTheirHeightAndTheDockScrolls)
{
    // Two pairs, then all five sections at once, which ask for the most height.
    const std::vector<std::vector<Section>> expansions = {
        {Section::layers, Section::filters},
        {Section::layers, Section::properties},
        {Section::layers, Section::navigator, Section::history, Section::filters, Section::properties},
    };
    for (QSize size : windowSizes) {
        // One window serves all the expansions of a size, so the dock is also checked after
        // sections close and others open in their place.
        SizedWindow w(size);
        for (std::size_t e = 0; e < expansions.size(); ++e) {
            const auto& sections = expansions[e];
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) + ", "
                         + std::to_string(sections.size()) + " sections open");
            w.expand(sections);
            QScrollArea* dock = w.layout().rightDock();
            ASSERT_NE(dock, nullptr);
            // Comparing with an empty list, and not just testing for emptiness, makes a failure
            // print the names and heights of the controls.
            EXPECT_EQ(squashedControls(dock->widget()), std::vector<std::string>{});
            EXPECT_EQ(clippedControls(dock->widget()), std::vector<std::string>{});
            // The index `e` keeps the pictures of one size apart, as in sizes-1280x800-0.png.
            if (qEnvironmentVariableIsSet("NILT_TEST_SHOTS"))
                w.view->grab().save(
                    qEnvironmentVariable("NILT_TEST_SHOTS")
                    + QStringLiteral("/sizes-%1x%2-%3.png").arg(size.width()).arg(size.height()).arg(e));
        }
    }
}

// The texts of the English table as written: one ending in an ellipsis
// ("Open…") is whole.
std::set<QString> tableTexts()
{
    std::set<QString> texts;
    const QDir dir(QStringLiteral(":/l10n/en"));
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Each file is read as one flat object of key and text. Content that does not parse gives
        // an empty object and adds nothing.
        const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = table.begin(); it != table.end(); ++it)
            texts.insert(it.value().toString());
    }
    return texts;
}

// The texts of `root` cut with an ellipsis.
std::vector<std::string> elidedTexts(QWidget* root, const std::set<QString>& whole)
{
    std::vector<std::string> cut;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root))
            continue;
        QString shown;
        // Widgets of other kinds leave `shown` empty, and a text without an ellipsis is never
        // reported.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            shown = button->text();
        else if (auto* field = qobject_cast<QLineEdit*>(widget))
            shown = field->text();
        else if (auto* label = qobject_cast<QLabel*>(widget))
            shown = label->text();
        // "Open…" stands in the table and passes; a "Save As…" cut down to "Save…" is reported
        // unless some entry reads exactly that.
        if (shown.contains(u'…') && !whole.contains(shown))
            cut.push_back(widget->objectName().toStdString() + ": " + shown.toStdString());
    }
    return cut;
}

// At the default size every label and segment shows its whole text: the
// options bar of every tool, and the Properties panel of a styled shape.
TEST(WindowSizes, TextsShowWholeAtTheDefaultSize)
{
    const std::set<QString> whole = tableTexts();
    // Guards the lookup itself: with no table loaded, or with the interface in another language,
    // texts that rightly end in an ellipsis would be reported as cut.
    ASSERT_TRUE(whole.contains(L10n::string(QStringLiteral("nilt.newCanvas.title"))));
    SizedWindow w(QSize(1280, 800));
    for (ImageEditorTool tool : ImageEditorToolRailGeometry::tools()) {
        SCOPED_TRACE(toString(tool).toStdString());
        w.viewModel->tool.selectedTool = tool;
        // The options bar follows the chosen tool, so the change has to be worked through before
        // its texts are read.
        settle();
        EXPECT_EQ(elidedTexts(w.layout().toolOptions(), whole), std::vector<std::string>{});
        if (qEnvironmentVariableIsSet("NILT_TEST_SHOTS") && tool == ImageEditorTool::cloneStamp)
            w.layout().toolOptions()->grab().save(qEnvironmentVariable("NILT_TEST_SHOTS")
                                                  + QStringLiteral("/clone-bar.png"));
    }
    // Leaves the last tool of the loop behind, so the Properties panel is checked with the move
    // tool whatever the rail's order.
    w.viewModel->tool.selectedTool = ImageEditorTool::move;

    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::rectangle;
    content.strokeWidth = 14;
    ImageEditorLayer shape = ImageEditorLayer::shape(QStringLiteral("Shape"), content, QRectF(10, 10, 80, 60));
    // Gives the shape a style, so that the panel has the inner shadow row looked up below.
    shape.style.edit().innerShadowDistance = 7;
    // The layer and its selection go in with one change, and `selectedLayerID` and
    // `selectedLayerIDs` name the same layer, so the document is not seen with only part of this
    // set.
    w.viewModel->document.modify([&](ImageEditorDocument& document) {
        document.layers.push_back(shape);
        document.selectedLayerID = shape.id;
        document.selectedLayerIDs = {shape.id};
    });
    w.expand({Section::properties});
    settle();
    QWidget* dock = w.layout().rightDock()->widget();
    const auto* distance =
        dock->findChild<ImageEditorStyleStepperRow*>(QStringLiteral("image-editor-layer-style-inner-shadow-distance"));
    // These checks come first because an empty list of cut texts proves nothing about rows that
    // are missing or hidden.
    ASSERT_NE(distance, nullptr);
    ASSERT_TRUE(distance->isVisibleTo(dock));
    ASSERT_NE(dock->findChild<QWidget*>(QStringLiteral("image-editor-shape-fill-kind-reflectedGradient")), nullptr);
    EXPECT_EQ(elidedTexts(dock, whole), std::vector<std::string>{});
    // Scrolling serves the picture only; the text check above also covers rows out of view. The
    // cast is needed because `ensureWidgetVisible` takes a pointer to non-const.
    if (qEnvironmentVariableIsSet("NILT_TEST_SHOTS")) {
        w.layout().rightDock()->ensureWidgetVisible(const_cast<ImageEditorStyleStepperRow*>(distance));
        settle();
        w.view->grab().save(qEnvironmentVariable("NILT_TEST_SHOTS") + QStringLiteral("/properties.png"));
    }
}

// At the window's smallest the rail is taller than its room: it scrolls,
// shows that it does, and brings a tool picked by its key into view.
TEST(WindowSizes, EveryToolOfTheRailCanBeReached)
{
    namespace Geometry = ImageEditorToolRailGeometry;
    for (QSize size : windowSizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        // Built as the whole application window, whose editor view may not exist yet after the
        // first show; hence the wait before it is dereferenced.
        NiltEditorWindow window(test::testDefaults());
        window.resize(size);
        window.show();
        settle();
        ASSERT_TRUE(waitUntil([&] { return window.workspace().editorView() != nullptr; }));
        ImageEditorView& view = *window.workspace().editorView();
        settle();
        ImageEditorToolRail* rail = view.rootLayout()->leftSidebarContent()->toolRail();
        auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("image-editor-tool-rail-scroll"));
        ASSERT_NE(scroll, nullptr);
        // True when the whole tile lies in the visible part of the rail. `toAlignedRect` rounds
        // outwards, and `mapTo` takes in the scroll position: a tile 40 high at y 600 with the
        // rail scrolled by 100 lands at 500 and does not fit a viewport 520 high. The tool must be
        // one the rail holds, since its index is dereferenced.
        const auto shown = [&](ImageEditorTool tool) {
            const QRect tile = Geometry::tileRect(*Geometry::toolIndex(tool)).toAlignedRect();
            return scroll->viewport()->rect().contains(
                QRect(rail->mapTo(scroll->viewport(), tile.topLeft()), tile.size()));
        };
        const std::vector<ImageEditorTool>& tools = Geometry::tools();
        // The bar is asked for only where the last tile does not fit; a window tall enough for the
        // whole rail needs none.
        if (!shown(tools.back())) {
            EXPECT_TRUE(scroll->verticalScrollBar()->isVisible()) << "the rail scrolls, and shows it";
        }
        // Where nothing scrolls the maximum is 0 and this changes nothing, so the last tile must
        // be in view already.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settle();
        EXPECT_TRUE(shown(tools.back()));
        // The viewport's width leaves out a bar placed beside it, so a bar taking room from the
        // tiles would show here.
        EXPECT_GE(scroll->viewport()->width(), rail->width()) << "the bar leaves the tiles their width";
        if (qEnvironmentVariableIsSet("NILT_TEST_SHOTS"))
            window.grab().save(qEnvironmentVariable("NILT_TEST_SHOTS")
                               + QStringLiteral("/rail-%1x%2.png").arg(size.width()).arg(size.height()));

        // Back to the top first: the last tile is still in view from the check above, and choosing
        // its tool would then prove nothing.
        scroll->verticalScrollBar()->setValue(0);
        view.viewModel().tool.selectedTool = tools.back();
        settle();
        EXPECT_TRUE(shown(tools.back())) << "a tool picked by its key comes into view";
        // The same the other way: the rail now stands at its end and has to come back up for the
        // first tool.
        view.viewModel().tool.selectedTool = tools.front();
        settle();
        EXPECT_TRUE(shown(tools.front()));
    }
}

// The sidebar refreshes after every edit; the rail draws again only when
// what its tiles show changes with it.
TEST(ToolRail, PaintsAgainOnlyWhenItsTilesChange)
{
    NiltEditorWindow window(test::testDefaults());
    window.resize(1200, 800);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.workspace().editorView() != nullptr; }));
    ImageEditorView& view = *window.workspace().editorView();
    ImageEditorViewModel& model = view.viewModel();
    ImageEditorToolRail* rail = view.rootLayout()->leftSidebarContent()->toolRail();
    // Lets the paints of the first showing finish before the counter is installed, so that they
    // are not counted.
    settle();
    // Counts the rail's paint events from outside. Returning false passes each event on, so the
    // rail still paints as usual.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    rail->installEventFilter(&counter);
    model.recordUndoStep();
    model.document.modify([](ImageEditorDocument& document) { document.layers.editFront().opacity = 0.5; });
    // Called directly, so that the check covers a refresh that surely took place and does not
    // depend on when the edit brings one about.
    view.rootLayout()->leftSidebarContent()->refresh();
    settle();
    // There is no event to wait for when nothing should happen, so this relies on the settle
    // before it; the checks below can wait for a paint.
    EXPECT_EQ(counter.paints, 0) << "an edit the tiles do not show";

    // The count is cleared before the change, so only a paint that comes after it can end the
    // wait. If none comes, the wait gives false.
    const auto paintsAfter = [&](const std::function<void()>& change) {
        counter.paints = 0;
        change();
        return waitUntil([&] { return counter.paints > 0; });
    };
    EXPECT_TRUE(paintsAfter([&] { model.tool.selectedTool = ImageEditorTool::eraser; })) << "another tool";
    // The brush is neither the tool just chosen nor a tile hovered earlier in this test, so the
    // hover is a real change to what the rail shows.
    EXPECT_TRUE(paintsAfter([&] {
        view.updateState([](ImageEditorViewState& state) { state.hoveredTool = ImageEditorTool::brush; });
    })) << "another hovered tile";
}

} // namespace
} // namespace nilt
