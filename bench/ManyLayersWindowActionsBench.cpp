// What a designer does next in a real editor window (offscreen) over a
// document of many sibling one-pixel layers, opened from a project file as
// a user opens it: the longest turn of the event loop on each action and
// over the turns after it until the window is idle (wall and main-thread
// CPU time; the host is shared, so the CPU times are what compare). The
// actions go through the widgets, menus and keys a user would use: a click
// on a row, a shift-click on a row half the stack away, command-clicks on
// three more, the Layer menu opening with half the stack selected, Hide and
// Lock of that half, an arrow key's nudge of it, aligning it, Select All
// Layers and Deselect Layers, the Select, Edit and Image menus and a row's
// context menu opening with half and then all the stack selected, Duplicate
// of a tenth of the stack, Merge Down, Merge of a tenth, Flatten, Group of
// half the stack with its collapse and expand,
// dragging one row and then 500 selected rows to another place in the panel,
// typing a search into the panel and clearing it, scrolling the panel (the
// wheel, a page at a time, to the end and back), the layer comps tab shown
// and File > Save (the window's turns while the save writes). Each edit is
// undone after it (`<action>_undo`). The 1,000-layer document is the
// yardstick: the same actions on a tenth of the rows.
//
// BM_ManyLayersWindowActions/nested:1 opens a document whose layers sit in
// groups nested three deep (ten groups of ten groups of thirty layers) for
// the clicks, the search, the scrolling, collapse and expand.
// NILT_BENCH_TRACE_TURNS_MS=N prints each action's name and its turns over
// N ms of CPU with their monotonic clock start, to find them in a profile.

#include "EventLoopTurn.h"
#include "LargeCanvasWindow.h"
#include "ManyLayersFile.h"
#include "NamedActionTurns.h"

#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "input/ImageEditorLayerRowDropPolicy.h"
#include "layers/ImageEditorLayerAlignment.h"
#include "ui/panels/layers/ImageEditorLayerList.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>

namespace nilt {
namespace {

using ActionTurn = bench::EventLoopTurn;

// `groups` groups, each of `groups` groups of `perGroup` one-pixel layers,
// written as a project file once per run.
QString nestedLayersProject(int groups, int perGroup)
{
    static QTemporaryDir folder;
    static QString path;
    if (!path.isEmpty())
        return path;
    ImageEditorDocument document = bench::manyOnePixelLayers(0);
    int made = 0;
    // Members lie below their group, as the document keeps them.
    for (int outer = 0; outer < groups; ++outer) {
        ImageEditorLayer top = ImageEditorLayer::group(QStringLiteral("Section %1").arg(outer), document.canvasSize);
        for (int inner = 0; inner < groups; ++inner) {
            ImageEditorLayer group =
                ImageEditorLayer::group(QStringLiteral("Group %1.%2").arg(outer).arg(inner), document.canvasSize);
            group.groupID = top.id;
            for (int i = 0; i < perGroup; ++i, ++made) {
                QImage pixel(1, 1, workingFormat);
                pixel.fill(QColor::fromHsv((made * 37) % 360, 200, 220));
                ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(made), QSizeF(1, 1));
                layer.image = PlatformImage(pixel);
                layer.frame =
                    QRectF((made * 7) % bench::manyLayersCanvasSide, (made * 13) % bench::manyLayersCanvasSide, 1, 1);
                layer.groupID = group.id;
                document.layers.push_back(std::move(layer));
            }
            document.layers.push_back(std::move(group));
        }
        document.layers.push_back(std::move(top));
    }
    const auto project =
        makeProjectDocument(document, NiltComponentTheme{}, std::nullopt, {}, ImageEditorColorSamplerReadoutMode{},
                            ImageEditorColorSamplerSampleSize{}, ImageEditorColorSamplerSource{}, false);
    const QByteArray bytes = project ? project->encodedData().value_or(QByteArray()) : QByteArray();
    path = folder.filePath(QStringLiteral("nested.niltproject"));
    QFile out(path);
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        path.clear();
    return path;
}

struct ManyLayersActionWindow : bench::NamedActionTurns {
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    NiltEditorWindow window{defaults};
    ImageEditorViewModel& model = window.viewModel();

    ManyLayersActionWindow()
    {
        window.resize(1400, 900);
        window.show();
    }

    ImageEditorLayersPanel* panel() const
    {
        return window.findChild<ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel"));
    }
    ImageEditorLayerList* list() const
    {
        ImageEditorLayersPanel* layers = panel();
        return layers ? layers->list() : nullptr;
    }
    const ImageEditorDocument& document() const { return model.document.get(); }
    const ImageEditorDocumentLayers& layers() const { return document().layers; }

    static ActionTurn idleFor(int ms) { return bench::LargeCanvasWindow::longestTurnFor(ms); }

    // Opens `path` as a user does and waits until its `count` layers are
    // listed and the open's follow-up work is done.
    bool open(const QString& path, std::size_t count)
    {
        NiltExternalDocumentOpenCoordinator::shared().open(QUrl::fromLocalFile(path));
        QElapsedTimer waited;
        waited.start();
        while (!(list() && layers().size() >= count && list()->shownLayerIDs().size() > 1)) {
            if (waited.elapsed() > 600'000)
                return false;
            QApplication::processEvents();
        }
        idleFor(2000);
        ImageEditorWorkerPools::unsavedChangesChecks().waitForDone();
        idleFor(200);
        return true;
    }

    template <typename Work>
    void act(const std::string& name, const Work& work, int idleMs = 300)
    {
        if (qEnvironmentVariableIsSet("NILT_BENCH_TRACE_TURNS_MS"))
            std::fprintf(stderr, "action %s\n", name.c_str());
        ActionTurn turn = bench::LargeCanvasWindow::tracedTurn(work);
        turn.take(idleFor(idleMs));
        longest[name].take(turn);
    }

    QMenu* topMenu(const char* key) const { return window.findChild<QMenu*>(QString::fromLatin1(key)); }
    // Opens the top-level menu `menuKey` (which works out what it offers),
    // picks `id` in it and closes it, as a user does; the opening is timed
    // under `<menu>_open`.
    void menuCommand(const std::string& name, const char* menuKey, const char* id, bool undoes = true)
    {
        menuCommand(name, menuKey, QString::fromLatin1(id), undoes);
    }
    void menuCommand(const std::string& name, const char* menuKey, const QString& id, bool undoes = true)
    {
        QMenu* menu = topMenu(menuKey);
        expect(menu != nullptr, std::string("no menu ") + menuKey);
        if (!menu)
            return;
        act(
            std::string(menuKey) + "_open", [&] { emit menu->aboutToShow(); }, 0);
        QAction* action = window.findChild<QAction*>(id);
        expect(action && action->isEnabled(), "no enabled " + id.toStdString());
        emit menu->aboutToHide();
        if (!action || !action->isEnabled())
            return;
        act(name, [&] { action->trigger(); });
        if (undoes)
            act(name + "_undo", [&] { model.undo(); });
    }

    // Opens and closes the top-level menu `menuKey`, the opening timed
    // under `<menu>_open`.
    void openMenu(const char* menuKey)
    {
        QMenu* menu = topMenu(menuKey);
        expect(menu != nullptr, std::string("no menu ") + menuKey);
        if (!menu)
            return;
        act(
            std::string(menuKey) + "_open", [&] { emit menu->aboutToShow(); }, 0);
        emit menu->aboutToHide();
    }
    // The other menus a user opens with the selection as it is, and the
    // context menu of the row of `id` (closed by the first turn of its own
    // loop), timed under `row_menu_open`.
    void openOtherMenus(const QUuid& id)
    {
        for (const char* key : {"imageEditor.menu.select", "shell.menu.edit", "imageEditor.menu.image"})
            openMenu(key);
        list()->scrollToLayer(id);
        idleFor(100);
        QWidget* content = rowContent(id);
        expect(content != nullptr, "no row made for the row menu");
        if (!content)
            return;
        bool shown = false;
        act(
            "row_menu_open",
            [&] {
                QTimer::singleShot(0, [&] {
                    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                        shown = true;
                        menu->close();
                    }
                });
                const QPoint at(content->width() / 2, content->height() / 2);
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, content->mapToGlobal(at));
                QApplication::sendEvent(content, &event);
            },
            0);
        expect(shown, "the row menu never showed");
    }

    QWidget* rowContent(const QUuid& id) const
    {
        return window.findChild<QWidget*>(QStringLiteral("image-editor-layer-content-")
                                          + ImageEditorLayerRowDropPolicy::layerIDText(id));
    }
    // Clicks the listed row of `id`, scrolled into view first (untimed), on
    // its body.
    void clickRow(const std::string& name, const QUuid& id, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        list()->scrollToLayer(id);
        idleFor(100);
        QWidget* content = rowContent(id);
        expect(content != nullptr, "no row made for " + name);
        if (!content)
            return;
        act(name, [&] {
            QTest::mouseClick(content, Qt::LeftButton, modifiers,
                              QPoint(content->width() * 2 / 3, content->height() / 2));
        });
    }
    std::size_t selectedCount() const { return document().selectedLayerIDs.size(); }
    QUuid shownAt(std::size_t row) const { return list()->shownLayerIDs().at(row); }

    void selectRows(std::size_t first, std::size_t end)
    {
        ImageEditorDocument edited = document();
        edited.selectedLayerIDs.clear();
        for (std::size_t row = first; row < end; ++row)
            edited.selectedLayerIDs.insert(shownAt(row));
        edited.selectedLayerID = shownAt(first);
        model.document.modify([&](ImageEditorDocument& d) {
            d.selectedLayerIDs = edited.selectedLayerIDs;
            d.selectedLayerID = edited.selectedLayerID;
        });
        idleFor(300);
    }

    // Drags the row of `dragged` (a selected layer's row carries the whole
    // selection) over the lower part of the listed row of `onto` and drops
    // it there, as the panel's rows receive a drag: its hover timed under
    // `<name>_over`, the drop under `name`, its undo under `<name>_undo`.
    void dropRow(const std::string& name, const QUuid& dragged, const QUuid& onto)
    {
        list()->scrollToLayer(onto);
        idleFor(100);
        // The shown row: a row set aside for reuse may still bear the name.
        QWidget* row = nullptr;
        for (QWidget* named : window.findChildren<QWidget*>(QStringLiteral("image-editor-layer-row-")
                                                            + ImageEditorLayerRowDropPolicy::layerIDText(onto))) {
            if (named->isVisible())
                row = named;
        }
        expect(row != nullptr, "no row to drop on for " + name);
        if (!row)
            return;
        QMimeData mime;
        mime.setText(ImageEditorLayerRowDropPolicy::layerIDText(dragged));
        const QPoint at(row->width() / 2, row->height() - 4);
        const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
        act(name + "_over", [&] {
            QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(row, &enter);
            QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(row, &move);
        });
        const std::optional<std::size_t> was = layers().indexOf(dragged);
        act(name, [&] {
            QDropEvent drop(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(row, &drop);
        });
        expect(layers().indexOf(dragged) != was, "the drop of " + name + " moved nothing");
        act(name + "_undo", [&] { model.undo(); });
    }

    void clicks()
    {
        const std::size_t rows = list()->shownLayerIDs().size();
        clickRow("click_row", shownAt(2));
        clickRow("shift_click_half", shownAt(2 + rows / 2), Qt::ShiftModifier);
        expect(selectedCount() > rows / 3, "the shift-click selected no range");
        for (const std::size_t row : {rows / 2 + 10, rows / 2 + 20, rows / 2 + 30})
            clickRow("cmd_click", shownAt(row), Qt::ControlModifier);
    }

    void search()
    {
        auto* field = window.findChild<QLineEdit*>(QStringLiteral("image-editor-layer-search-field"));
        expect(field != nullptr, "no search field");
        if (!field)
            return;
        // A user clicks into the field first: unfocused, the letters are
        // the tools' keys.
        QTest::mouseClick(field, Qt::LeftButton);
        idleFor(100);
        for (const QChar c : QStringLiteral("Layer 12")) {
            act(
                "search_key", [&] { QTest::keyClick(field, c.toLatin1()); }, 100);
        }
        expect(list()->shownLayerIDs().size() < layers().size() / 2, "the search left every row");
        auto* clear = window.findChild<QToolButton*>(QStringLiteral("image-editor-layer-search-clear"));
        expect(clear != nullptr, "no search clear button");
        if (clear)
            act("search_clear", [&] { QTest::mouseClick(clear, Qt::LeftButton); });
    }

    void scrolling()
    {
        QScrollBar* bar = list()->verticalScrollBar();
        QWidget* viewport = list()->viewport();
        const QPointF at = QRectF(viewport->rect()).center();
        bar->setValue(0);
        idleFor(100);
        for (int i = 0; i < 20; ++i) {
            act(
                "scroll_wheel",
                [&] {
                    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                                      Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(viewport, &event);
                },
                0);
        }
        for (int i = 0; i < 10; ++i)
            act(
                "scroll_page", [&] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); }, 0);
        act("scroll_end", [&] { bar->triggerAction(QAbstractSlider::SliderToMaximum); });
        act("scroll_start", [&] { bar->triggerAction(QAbstractSlider::SliderToMinimum); });
    }

    void flatRound()
    {
        const std::size_t rows = list()->shownLayerIDs().size();
        clicks();
        const std::size_t half = selectedCount();
        openOtherMenus(shownAt(rows / 2));
        menuCommand("hide_half", "imageEditor.menu.layer", "imageEditor.action.layerHideSelected");
        menuCommand("lock_half", "imageEditor.menu.layer", "imageEditor.action.layerLockSelected");
        act("nudge_half", [&] { QTest::keyClick(&window, Qt::Key_Right); });
        act("nudge_half_undo", [&] { model.undo(); });
        menuCommand("align_half", "imageEditor.menu.layer", titleKey(ImageEditorLayerAlignment::left));
        menuCommand("select_all", "imageEditor.menu.layer", "imageEditor.action.layerSelectAll", false);
        expect(selectedCount() >= rows, "Select All Layers left some out");
        openOtherMenus(shownAt(rows / 2));
        menuCommand("deselect_layers", "imageEditor.menu.layer", "imageEditor.action.layerSelectionClear", false);
        expect(selectedCount() == 0, "Deselect Layers left some selected");
        expect(half > 0, "nothing was selected");

        selectRows(rows / 2, rows / 2 + rows / 10);
        menuCommand("duplicate_tenth", "imageEditor.menu.layer", "imageEditor.action.layerDuplicate");
        menuCommand("merge_tenth", "imageEditor.menu.layer", "imageEditor.action.layerMergeSelected");
        selectRows(rows / 2, rows / 2 + 1);
        menuCommand("merge_down", "imageEditor.menu.layer", "imageEditor.action.layerMergeDown");
        menuCommand("flatten", "imageEditor.menu.layer", "imageEditor.action.layerFlatten");
        expect(layers().size() >= rows, "an undo left layers out");

        selectRows(2, 2 + rows / 2);
        menuCommand("group_half", "imageEditor.menu.layer", "imageEditor.action.layerGroupSelected", false);
        menuCommand("collapse", "imageEditor.menu.layer", "imageEditor.action.layerGroupsCollapseSelected", false);
        menuCommand("expand", "imageEditor.menu.layer", "imageEditor.action.layerGroupsExpandSelected", false);
        act("group_half_undo", [&] { model.undo(); });

        selectRows(2, 3);
        dropRow("drop_one", shownAt(2), shownAt(rows / 2));
        // 500 layers spread over the stack from its third, every other one
        // where it has room for that, dragged below its bottom layer.
        {
            const std::size_t step = layers().size() >= 2 * 500 + 2 ? 2 : 1;
            std::set<QUuid> spread;
            for (std::size_t i = 2; spread.size() < 500 && i < layers().size(); i += step)
                spread.insert(layers()[i].id);
            const QUuid dragged = layers()[2].id;
            model.document.modify([&](ImageEditorDocument& d) {
                d.selectedLayerIDs = spread;
                d.selectedLayerID = dragged;
            });
            idleFor(300);
            dropRow("drop_500", dragged, layers()[0].id);
        }

        search();
        scrolling();
        menuCommand("comps_tab", "imageEditor.menu.window", "imageEditor.action.layerCompsShowPanel", false);
        menuCommand("layers_tab", "imageEditor.menu.window", "imageEditor.action.layersShowPanel", false);
        save();
    }

    void nestedRound()
    {
        clicks();
        selectRows(0, 1);
        menuCommand("collapse", "imageEditor.menu.layer", "imageEditor.action.layerGroupsCollapseSelected", false);
        menuCommand("expand", "imageEditor.menu.layer", "imageEditor.action.layerGroupsExpandSelected", false);
        search();
        scrolling();
    }

    // File > Save, with the turns until its writing is done.
    void save()
    {
        // An edit to save.
        selectRows(3, 4);
        menuCommand("hide_one", "imageEditor.menu.layer", "imageEditor.action.layerHideSelected", false);
        QMenu* file = topMenu("shell.menu.file");
        expect(file != nullptr, "no File menu");
        if (!file)
            return;
        emit file->aboutToShow();
        QAction* save = window.findChild<QAction*>(QStringLiteral("imageEditor.action.projectSave"));
        emit file->aboutToHide();
        expect(save && save->isEnabled(), "no Save");
        if (!save || !save->isEnabled())
            return;
        act(
            "save", [&] { save->trigger(); }, 0);
        QElapsedTimer waited;
        waited.start();
        while (ImageEditorBackgroundWork::isRunning(model) && waited.elapsed() < 60'000)
            act(
                "save", [] { QApplication::processEvents(); }, 0);
        idleFor(300);
        model.undo();
        idleFor(300);
    }
};

void BM_ManyLayersWindowActions(benchmark::State& state)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        state.SkipWithError("needs a QApplication");
        return;
    }
    const bool nested = state.range(1) != 0;
    const int count = int(state.range(0));
    const QString path =
        nested ? nestedLayersProject(10, count / 100) : bench::manyLayersFile(bench::ManyLayersFile::project, count);
    ManyLayersActionWindow editor;
    if (path.isEmpty() || !editor.open(path, std::size_t(count))) {
        state.SkipWithError("the document never showed");
        return;
    }
    bench::runRoundsAndReport(state, editor, [&] {
        if (nested)
            editor.nestedRound();
        else
            editor.flatRound();
    });
    ImageEditorWorkerPools::unsavedChangesChecks().waitForDone();
}
BENCHMARK(BM_ManyLayersWindowActions)
    ->ArgNames({"layers", "nested"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({3000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nilt
