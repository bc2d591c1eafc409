// The menus as data: rows, shortcuts, availability and the fallback of a
// window without an editor, over a small context that records what runs.
#include "support/ViewModelTestSupport.h"

#include "commands/NiltClipboardSnapshot.h"
#include "commands/NiltCommandContext.h"
#include "commands/NiltMenuBuilder.h"
#include "editor/ImageEditorViewModel.h"
#include "canvas/crop/ImageEditorCanvasCropCommands.h"
#include "platform/L10n.h"
#include "import/ImageEditorClipboardSmartObject.h"

#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace nilt {
namespace {

// Stands in for a window: the menu builders read their state from it, and the commands they run
// are appended to `calls` as text instead of being carried out. Tests steer it through
// `hasEditor`, `clip` and `recent`. The model starts with a 1000 by 500 canvas, the size the crop
// and resize numbers below are worked from.
struct RecordingContext : NiltCommandContext {
    std::shared_ptr<ImageEditorViewModel> model = test::makeViewModel(QSizeF(1000, 500));
    // Set to false, this makes viewModel() return null while `model` itself stays alive, which is
    // how a test imitates a window whose editor is not there yet.
    bool hasEditor = true;
    NiltClipboardSnapshot clip;
    std::vector<QString> recent;
    std::vector<QString> calls;

    // Hands out a plain pointer; the shared pointer in `model` keeps ownership, so the context has
    // to outlive whatever uses the result.
    ImageEditorViewModel* viewModel() const override { return hasEditor ? model.get() : nullptr; }
    NiltClipboardSnapshot clipboard() const override { return clip; }
    std::vector<QString> recentDocumentPaths() const override { return recent; }
    void openRecentDocument(const QString& path) override { calls.push_back(QStringLiteral("open ") + path); }
    void clearRecentDocuments() override { calls.push_back(QStringLiteral("clear")); }
    void performFileCommand(ImageEditorFileCommandAction action) override
    {
        // The enumerator is written as its number, so the action with value 2 is recorded as "file
        // 2".
        calls.push_back(QStringLiteral("file %1").arg(int(action)));
    }
    void performClipboardCommand(ImageEditorClipboardCommandAction action) override
    {
        calls.push_back(QStringLiteral("clipboard %1").arg(int(action)));
    }
    void closeWindow() override { calls.push_back(QStringLiteral("close")); }
};

// Every action row of the menu and its submenus, in order.
void collectActions(const std::vector<NiltMenuItem>& items, std::vector<const NiltMenuItem*>& into)
{
    // Walks depth first, a row before its own children. Dividers and submenu rows are not
    // collected, but their children are still visited, so an action nested several levels down is
    // found too. The pointers refer into `items` and hold as long as that vector lives unchanged.
    for (const NiltMenuItem& item : items) {
        if (item.kind == NiltMenuItemKind::action)
            into.push_back(&item);
        collectActions(item.children, into);
    }
}

// The result points into `menu`, so callers keep the menu in a named variable while they loop.
// With a temporary menu the pointers would dangle once the statement ended.
std::vector<const NiltMenuItem*> actionsOf(const NiltMenu& menu)
{
    std::vector<const NiltMenuItem*> actions;
    collectActions(menu.items, actions);
    return actions;
}

// Returns a reference into `menu`. When the menu is a temporary, the result must be used within
// the same expression or copied, which is why several tests below store a NiltMenuItem by value.
const NiltMenuItem& item(const NiltMenu& menu, const char* id)
{
    const NiltMenuItem* found = findMenuItem(menu.items, QString::fromLatin1(id));
    // A missing id fails the test here and names the id, yet the caller still gets an empty item,
    // so the remaining checks run instead of dereferencing null.
    EXPECT_NE(found, nullptr) << id;
    // Static because a reference to it is returned and has to stay valid after the call.
    static const NiltMenuItem none;
    return found ? *found : none;
}

TEST(MenuModel, WithoutAnEditorFileEditAndImageKeepTheirRowsAllDisabled)
{
    // Two ways of having no editor are compared: a context whose viewModel() is null, and no
    // context at all. Both must give as many top-level rows as the live menu, so the menu does not
    // change length when the editor arrives.
    RecordingContext loading;
    loading.hasEditor = false;
    RecordingContext live;
    for (const NiltTopLevelMenu which : {NiltTopLevelMenu::file, NiltTopLevelMenu::edit, NiltTopLevelMenu::image}) {
        const NiltMenu fallback = buildTopLevelMenu(which, &loading);
        EXPECT_EQ(buildTopLevelMenu(which, nullptr).items.size(), fallback.items.size());
        const NiltMenu shown = buildTopLevelMenu(which, &live);
        EXPECT_EQ(fallback.items.size(), shown.items.size()) << fallback.titleKey.toStdString();
        // The size checks count top-level rows, whereas this loop also goes into submenus. A
        // disabled row must refuse trigger() as well as look disabled.
        for (const NiltMenuItem* row : actionsOf(fallback)) {
            EXPECT_FALSE(row->available()) << row->id.toStdString();
            EXPECT_FALSE(row->trigger()) << row->id.toStdString();
        }
    }
    // Without an editor the paste row carries its general title.
    EXPECT_EQ(item(buildEditMenu(&loading), "imageEditor.action.pasteClipboardLayer").titleKey,
              QStringLiteral("imageEditor.action.pasteClipboardLayer"));
    // Open Recent still opens, with one disabled row.
    const NiltMenuItem recent = item(buildFileMenu(&loading), "imageEditor.action.openRecent");
    // Asserted rather than expected, because the next line indexes the first child.
    ASSERT_EQ(recent.children.size(), 1u);
    EXPECT_EQ(recent.children[0].id, QStringLiteral("imageEditor.action.noRecent"));
    // The refused triggers above must not have reached the context, not even as a recorded call.
    EXPECT_TRUE(loading.calls.empty());
}

TEST(MenuModel, WithoutAnEditorTheOtherMenusShowOneDisabledItem)
{
    // For each menu, the title key of the single row that stands in for its contents when there is
    // no editor.
    const struct {
        NiltTopLevelMenu menu;
        const char* item;
    } cases[] = {
        {NiltTopLevelMenu::layer, "imageEditor.action.layerNew"},
        {NiltTopLevelMenu::select, "imageEditor.action.selectAll"},
        {NiltTopLevelMenu::filter, "imageEditor.action.lastFilter"},
        {NiltTopLevelMenu::view, "imageEditor.action.extrasVisible"},
        {NiltTopLevelMenu::window, "imageEditor.action.workspaceResetDefault"},
    };
    // The builders get a null context here, so the fallback has to come out without asking a
    // context for anything.
    for (const auto& c : cases) {
        const NiltMenu menu = buildTopLevelMenu(c.menu, nullptr);
        ASSERT_EQ(menu.items.size(), 1u) << c.item;
        EXPECT_EQ(menu.items[0].titleKey, QString::fromLatin1(c.item));
        EXPECT_FALSE(menu.items[0].available());
    }
}

TEST(MenuModel, NoTwoCommandsShareAKeyAndTheUsualKeysAreWhereTheyBelong)
{
    // Two actions with one sequence in a window are ambiguous: neither fires.
    RecordingContext context;
    // Maps a key sequence to the id of the first row seen with it, across the three menus
    // together, so a clash between Edit and Image is caught as well as one inside a single menu.
    std::map<QString, QString> owners;
    for (const NiltTopLevelMenu which : {NiltTopLevelMenu::file, NiltTopLevelMenu::edit, NiltTopLevelMenu::image}) {
        const NiltMenu menu = buildTopLevelMenu(which, &context);
        for (const NiltMenuItem* row : actionsOf(menu)) {
            for (const QKeySequence& keys : row->shortcuts) {
                // emplace leaves an existing entry alone, so on a clash `at` still names the first
                // owner and the message can give both rows. toString() uses Qt's portable form by
                // default, which is why the table below can spell keys as "Ctrl+Del" whatever the
                // platform's own notation.
                const auto [at, inserted] = owners.emplace(keys.toString(), row->id);
                EXPECT_TRUE(inserted) << keys.toString().toStdString() << ": " << at->second.toStdString() << " and "
                                      << row->id.toStdString();
            }
        }
    }
    const std::map<QString, QString> expected{
        {"Ctrl+N", "imageEditor.action.canvasNew"},
        {"Ctrl+Alt+N", "imageEditor.action.canvasNewFromClipboard"},
        {"Ctrl+Shift+S", "imageEditor.action.projectSaveAs"},
        {"Ctrl+W", "imageEditor.action.close"},
        {"Ctrl+Shift+Z", "imageEditor.action.redo"},
        {"Ctrl+Alt+Shift+V", "imageEditor.action.pasteClipboardInPlaceLayer"},
        {"Shift+F5", "imageEditor.action.fillDialog"},
        {"Alt+Backspace", "imageEditor.action.fillSelection"},
        {"Ctrl+Del", "imageEditor.action.fillSelectionBackground"},
        {"Backspace", "imageEditor.action.deleteSelectedObject"},
        {"Ctrl+L", "imageEditor.adjustment.levels"},
        {"Ctrl+Alt+I", "imageEditor.action.imageResize"},
    };
    // Indexing adds an empty id for a key that no row owns, so a lost shortcut shows up as a
    // mismatch. The two keys checked after this loop are not in the table, so the loop cannot add
    // them by accident.
    for (const auto& [keys, id] : expected)
        EXPECT_EQ(owners[keys], id) << keys.toStdString();
    // The desktop keeps Ctrl+Alt+Backspace and Ctrl+Alt+L for itself.
    EXPECT_FALSE(owners.contains(QStringLiteral("Ctrl+Alt+Backspace")));
    EXPECT_FALSE(owners.contains(QStringLiteral("Ctrl+Alt+L")));
}

TEST(MenuModel, RevertAndRevealNeedAProjectFile)
{
    RecordingContext context;
    // The order matters: the model starts without a project file and the second pass sets one that
    // is not taken back. The menu is built afresh in each pass.
    for (const bool hasFile : {false, true}) {
        if (hasFile)
            context.model->documentLevel.currentProjectURL = QUrl::fromLocalFile(QStringLiteral("/tmp/a.niltproject"));
        const NiltMenu file = buildFileMenu(&context);
        EXPECT_EQ(item(file, "imageEditor.action.projectRevert").available(), hasFile);
        EXPECT_EQ(item(file, "imageEditor.action.projectRevealInFinder").available(), hasFile);
    }
}

TEST(MenuModel, OpenRecentListsFileNamesThenClear)
{
    RecordingContext context;
    // With no recent paths the submenu still has one row, a disabled one, so it can be opened.
    NiltMenuItem empty = item(buildFileMenu(&context), "imageEditor.action.openRecent");
    ASSERT_EQ(empty.children.size(), 1u);
    EXPECT_FALSE(empty.children[0].available());

    context.recent = {QStringLiteral("/work/a/Poster.niltproject"), QStringLiteral("/work/b/photo.PNG")};
    const NiltMenuItem recent = item(buildFileMenu(&context), "imageEditor.action.openRecent");
    // Two paths give four children: the two files, a divider and the clear row.
    ASSERT_EQ(recent.children.size(), 4u);
    // The title is the file name with its extension and letter case kept; the folder appears in
    // the tooltip, which tells apart files of the same name.
    EXPECT_EQ(recent.children[0].literalTitle, QStringLiteral("Poster.niltproject"));
    EXPECT_EQ(recent.children[0].toolTip, QStringLiteral("/work/a/Poster.niltproject"));
    EXPECT_EQ(recent.children[1].literalTitle, QStringLiteral("photo.PNG"));
    EXPECT_EQ(recent.children[2].kind, NiltMenuItemKind::divider);
    EXPECT_EQ(recent.children[3].id, QStringLiteral("imageEditor.action.clearRecent"));
    // The second file is triggered, not the first, to show that a row opens its own path. The
    // recorded call holds the full path, not the shortened title.
    EXPECT_TRUE(recent.children[1].trigger());
    EXPECT_TRUE(recent.children[3].trigger());
    EXPECT_EQ(context.calls, (std::vector<QString>{QStringLiteral("open /work/b/photo.PNG"), QStringLiteral("clear")}));
}

// Builds a snapshot without a real clipboard. Plain text and URL text are separate because a link
// may arrive through either, and the two may disagree.
NiltClipboardSnapshot offering(bool image, bool layersArchive, const QString& plainText = {},
                               const QString& urlText = {})
{
    NiltClipboardSnapshot snapshot;
    snapshot.offersImage = image;
    snapshot.offersLayersArchive = layersArchive;
    snapshot.plainText = plainText;
    snapshot.urlText = urlText;
    return snapshot;
}

TEST(MenuModel, PasteIsTitledAndEnabledByWhatTheClipboardOffers)
{
    const QString link = QStringLiteral("https://www.figma.com/design/AbCdEf123/Poster?node-id=1-2");
    // The cases fix the order of preference. An image or copied layers win over a link and keep
    // the general title. A link by itself changes the title and enables the row. When the plain
    // text and the URL text link to different files, neither is picked, and the row is disabled
    // just as for ordinary text.
    const struct {
        const char* name;
        NiltClipboardSnapshot clipboard;
        const char* title;
        bool available;
    } cases[] = {
        {"empty", offering(false, false), "imageEditor.action.pasteClipboardLayer", false},
        {"image", offering(true, false), "imageEditor.action.pasteClipboardLayer", true},
        {"layers archive", offering(false, true), "imageEditor.action.pasteClipboardLayer", true},
        {"plain text", offering(false, false, QStringLiteral("hello")), "imageEditor.action.pasteClipboardLayer",
         false},
        {"figma link", offering(false, false, link), "imageEditor.action.pasteFigmaLink", true},
        {"figma link beside an image", offering(true, false, {}, link), "imageEditor.action.pasteClipboardLayer", true},
        {"figma link beside layers", offering(false, true, link), "imageEditor.action.pasteClipboardLayer", true},
        {"links to two files",
         offering(false, false, link, QStringLiteral("https://www.figma.com/design/Other99/Card")),
         "imageEditor.action.pasteClipboardLayer", false},
    };
    RecordingContext context;
    for (const auto& c : cases) {
        context.clip = c.clipboard;
        // The row is looked up by an id that stays the same while its title key changes, so a link
        // case is found here although its title is pasteFigmaLink.
        const NiltMenuItem paste = item(buildEditMenu(&context), "imageEditor.action.pasteClipboardLayer");
        EXPECT_EQ(paste.titleKey, QString::fromLatin1(c.title)) << c.name;
        EXPECT_EQ(paste.available(), c.available) << c.name;
    }
}

TEST(MenuModel, TheClipboardIsReadForFormatsAndLinksOnly)
{
    QMimeData archiveOnly;
    // The bytes are no valid archive, yet the snapshot must report layers: the presence of the
    // format decides, not its content.
    archiveOnly.setData(QStringLiteral("application/x-nilt-layers"), QByteArray("not parsed"));
    NiltClipboardSnapshot snapshot = NiltClipboardSnapshot::read(&archiveOnly);
    EXPECT_TRUE(snapshot.offersLayersArchive);
    EXPECT_FALSE(snapshot.offersImage);

    QMimeData rich;
    rich.setHtml(QStringLiteral("<p><img src=\"http://example.invalid/x.png\"><a "
                                "href=\"https://www.figma.com/design/AbCdEf123/Poster\">poster</a></p>"));
    snapshot = NiltClipboardSnapshot::read(&rich);
    // The image source in the same markup is also an address, but the anchor's href is the one
    // entry expected.
    EXPECT_EQ(snapshot.richTextLinks, QStringList{QStringLiteral("https://www.figma.com/design/AbCdEf123/Poster")});
    EXPECT_EQ(clipboardPasteRoute(snapshot).route, NiltClipboardPasteRoute::figmaLink);

    // Past the cap the rich text is not searched at all.
    QMimeData huge;
    QString html = QStringLiteral("<a href=\"https://www.figma.com/design/AbCdEf123/Poster\">x</a>");
    // The link stands at the very start and is followed by as many spaces as the limit allows, so
    // the whole is over the limit by the length of the link markup. An empty result shows that
    // long text is skipped, not cut to the limit and then searched.
    html += QString(NiltClipboardSnapshot::richTextLimit, QLatin1Char(' '));
    huge.setHtml(html);
    EXPECT_TRUE(NiltClipboardSnapshot::read(&huge).richTextLinks.isEmpty());
    // Null clipboard data is accepted and reads as offering no image.
    EXPECT_EQ(NiltClipboardSnapshot::read(nullptr).offersImage, false);
}

TEST(MenuModel, ImageMenuCropsTheCentreAndOpensAdjustments)
{
    RecordingContext context;
    const NiltMenu image = buildImageMenu(&context);
    EXPECT_TRUE(item(image, "imageEditor.action.cropCenter").trigger());
    // The centre crop keeps 84 percent of each side: 1000 becomes 840 and 500 becomes 420.
    EXPECT_EQ(context.model->document.get().canvasSize, QSizeF(840, 420));

    // Hidden first, so that finding the panel visible afterwards proves the adjustment command
    // opened it.
    context.model->workspace.isPropertiesPanelVisible = false;
    EXPECT_TRUE(item(image, "imageEditor.adjustment.levels").trigger());
    EXPECT_EQ(context.model->adjustmentControls.selectedAdjustment.get(), ImageEditorAdjustment::levels);
    EXPECT_TRUE(context.model->workspace.isPropertiesPanelVisible.get());
    // Opening an adjustment leaves the canvas as the crop left it.
    EXPECT_EQ(context.model->document.get().canvasSize, QSizeF(840, 420));

    // A reference is enough here because `image` is a named variable that lives to the end of the
    // test.
    const NiltMenuItem& adjustments = item(image, "imageEditor.menu.image.adjustments");
    std::vector<QString> ids;
    // Taking the id from its third dotted part shortens "imageEditor.adjustment.levels" to
    // "levels". Levels is missing from the expected list although it was triggered above, so its
    // row sits outside this submenu.
    for (const NiltMenuItem& row : adjustments.children)
        ids.push_back(row.kind == NiltMenuItemKind::divider ? QStringLiteral("-") : row.id.section(u'.', 2));
    EXPECT_EQ(ids, (std::vector<QString>{"brightnessContrast", "channelMixer", "selectiveColor", "gradientMap",
                                         "posterize", "threshold", "-", "exposure", "vibrance", "shadowsHighlights",
                                         "blackWhite", "photoFilter", "colorLookup"}));
}

TEST(MenuModel, AnItemAsksAgainWhenTriggered)
{
    RecordingContext context;
    // Built once, while the clipboard is empty, and kept through the change below. Availability is
    // therefore worked out when the item is triggered, not stored when the menu is built.
    const NiltMenu edit = buildEditMenu(&context);
    const NiltMenuItem& paste = item(edit, "imageEditor.action.pasteClipboardLayer");
    EXPECT_FALSE(paste.trigger());
    // The clipboard changed after the menu was built: the same item now runs.
    context.clip.offersImage = true;
    EXPECT_TRUE(paste.trigger());
    // One call for two triggers: the refused first one recorded nothing.
    EXPECT_EQ(context.calls.size(), 1u);
}

TEST(MenuModel, CropToSelectionNeedsASelectionThatLeavesSomethingOut)
{
    // The crop takes whole pixels and stays on the canvas. The rectangle spans 10.5 to 110.5
    // across, so it covers pixels 10 to 111 and gives a width of 101. The one past the edge runs
    // from 900 to 1200 and from 400 to 700, which the 1000 by 500 canvas cuts to 100 by 100. An
    // empty `cropped` means that the command is unavailable and the size stays put.
    const struct {
        const char* name;
        std::optional<ImageEditorSelection> selection;
        std::optional<QSizeF> cropped;
    } cases[] = {
        {"none", std::nullopt, std::nullopt},
        {"rectangle", ImageEditorSelection::fromRect(QRectF(10.5, 20, 100, 50)), QSizeF(101, 50)},
        {"past the edge", ImageEditorSelection::fromRect(QRectF(900, 400, 300, 300)), QSizeF(100, 100)},
        {"whole canvas", ImageEditorSelection::fromRect(QRectF(0, 0, 1000, 500)), std::nullopt},
        {"off the canvas", ImageEditorSelection::fromRect(QRectF(2000, 0, 10, 10)), std::nullopt},
    };
    for (const auto& c : cases) {
        RecordingContext context;
        ImageEditorDocument document = context.model->document.get();
        document.selection = c.selection;
        context.model->document = document;
        const NiltMenuItem crop = item(buildImageMenu(&context), "imageEditor.action.cropSelection");
        EXPECT_EQ(crop.available(), c.cropped.has_value()) << c.name;
        // Called directly, past the menu row, so the function has to refuse the unavailable cases
        // by itself and leave 1000 by 500.
        cropToSelection(*context.model);
        EXPECT_EQ(context.model->document.get().canvasSize, c.cropped.value_or(QSizeF(1000, 500))) << c.name;
    }
    RecordingContext inverted;
    ImageEditorDocument document = inverted.model->document.get();
    document.selection = ImageEditorSelection::fromRect(QRectF(10, 10, 10, 10));
    // Inverting a small inner square selects everything around it. The bounds of that area are the
    // whole canvas, so a crop would cut nothing off.
    document.selection->isInverted = true;
    inverted.model->document = document;
    EXPECT_FALSE(canCropToSelection(*inverted.model));
}

TEST(MenuModel, CanvasSizeMovesTheContentByTheAnchor)
{
    // Going from 1000 by 500 to 1200 by 600 adds 200 by 100. The anchor decides how much of that
    // lands before the content: none at the top left, half at the centre, all of it at the bottom
    // right. The left anchor adds none across and half down, giving (0, 50).
    const struct {
        ImageEditorCanvasAnchor anchor;
        QPointF moved;
    } cases[] = {
        {ImageEditorCanvasAnchor::topLeft, {0, 0}},
        {ImageEditorCanvasAnchor::center, {100, 50}},
        {ImageEditorCanvasAnchor::bottomRight, {200, 100}},
        {ImageEditorCanvasAnchor::left, {0, 50}},
    };
    for (const auto& c : cases) {
        RecordingContext context;
        ImageEditorViewModel& model = *context.model;
        // Copied before the resize, because the document it is read from changes afterwards.
        const QRectF frame = model.document.get().layers.front().frame;
        model.readouts.selectedCanvasAnchor = c.anchor;
        model.readouts.targetCanvasWidth = 1200;
        model.readouts.targetCanvasHeight = 600;
        EXPECT_TRUE(item(buildImageMenu(&context), "imageEditor.action.canvasResize").trigger());
        EXPECT_EQ(model.document.get().canvasSize, QSizeF(1200, 600));
        EXPECT_EQ(model.document.get().layers.front().frame, frame.translated(c.moved)) << int(c.anchor);
        // A single undo has to bring back the old size, so the resize counts as one step.
        model.undo();
        EXPECT_EQ(model.document.get().canvasSize, QSizeF(1000, 500));
    }
    // Sizes out of range, or the size it has, change nothing.
    RecordingContext context;
    // The first size is too narrow and the second too tall. The third rounds to 1000 by 500, the
    // size the canvas already has, and is answered with the same status message.
    for (const QSizeF size : {QSizeF(7, 500), QSizeF(1000, 12001), QSizeF(1000.4, 499.6)}) {
        resizeCanvas(*context.model, ImageEditorCanvasAnchor::center, size.width(), size.height());
        EXPECT_EQ(context.model->document.get().canvasSize, QSizeF(1000, 500));
        EXPECT_EQ(context.model->workspace.statusText.get(),
                  L10n::string(QStringLiteral("imageEditor.status.resizeInvalid")));
    }
}

TEST(MenuModel, TrimAndRevealAllFitTheCanvasToThePixels)
{
    RecordingContext context;
    ImageEditorViewModel& model = *context.model;
    // Uses the canvas size at the time of the call, so the second use below works on the trimmed
    // canvas, not on the original one.
    const auto placeBlock = [&model](const QRectF& frame) {
        // Every other layer clear and on the canvas, one red block at `frame`.
        ImageEditorDocument document = model.document.get();
        for (ImageEditorLayer& layer : document.layers.editAll()) {
            // Clear layers of exactly the canvas size neither hold back a trim nor stick out
            // beyond the edge, so the red block alone decides both results.
            QImage clear(document.canvasSize.toSize(), QImage::Format_ARGB32_Premultiplied);
            clear.fill(Qt::transparent);
            layer.image = PlatformImage(clear);
            layer.frame = QRectF(QPointF(0, 0), document.canvasSize);
        }
        // The image has as many pixels as the frame has units, so the block is drawn unscaled and
        // its edges fall on whole pixels.
        QImage block(int(frame.width()), int(frame.height()), QImage::Format_ARGB32_Premultiplied);
        block.fill(Qt::red);
        document.layers.editBack().image = PlatformImage(block);
        document.layers.editBack().frame = frame;
        model.document = std::move(document);
    };
    placeBlock(QRectF(200, 100, 100, 50));
    // The block lies wholly inside the canvas, so there is nothing hidden to reveal.
    EXPECT_FALSE(canRevealAll(model));
    EXPECT_TRUE(item(buildImageMenu(&context), "imageEditor.action.trimTransparentPixels").trigger());
    EXPECT_EQ(model.document.get().canvasSize, QSizeF(100, 50));
    // The trim moves the content along with the edges: the block that began at (200, 100) now
    // begins at the origin.
    EXPECT_EQ(model.document.get().layers.back().frame, QRectF(0, 0, 100, 50));
    // Nothing left to trim.
    trimCanvas(model);
    EXPECT_EQ(model.workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.trimNoTransparentEdges")));

    // The canvas is now 100 by 50 and the block spans -30 to 70 across and 20 to 70 down. Both
    // together span -30 to 100 and 0 to 70, hence 130 by 70, and the content moves 30 to the right
    // to bring the block's left edge to 0.
    placeBlock(QRectF(-30, 20, 100, 50));
    ASSERT_TRUE(canRevealAll(model));
    EXPECT_TRUE(item(buildImageMenu(&context), "imageEditor.action.revealAll").trigger());
    EXPECT_EQ(model.document.get().canvasSize, QSizeF(130, 70));
    EXPECT_EQ(model.document.get().layers.back().frame, QRectF(0, 20, 100, 50));
    EXPECT_FALSE(canRevealAll(model));
}

TEST(MenuModel, PasteAsSmartObjectEmbedsAnImageAndRefusesCopiedLayersAlone)
{
    RecordingContext context;
    ImageEditorViewModel& model = *context.model;
    // Counts taken before the refusals, so that a refused paste can be shown to add neither a
    // layer nor an undo step.
    const std::size_t layers = model.document.get().layers.size();
    const std::size_t undoSteps = model.undoStack.size();

    QMimeData archiveOnly;
    // Offers the layers format alone, with bytes that form no usable archive. The paste needs an
    // image and says so in the status text.
    archiveOnly.setData(QStringLiteral("application/x-nilt-layers"), QByteArray(64, '\xff'));
    EXPECT_FALSE(pasteClipboardAsSmartObject(model, &archiveOnly));
    EXPECT_EQ(model.workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.pasteSmartObjectNeedsImage")));
    EXPECT_FALSE(pasteClipboardAsSmartObject(model, nullptr));
    EXPECT_EQ(model.document.get().layers.size(), layers);
    EXPECT_EQ(model.undoStack.size(), undoSteps);

    QImage image(16, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QMimeData withImage;
    withImage.setImageData(image);
    ASSERT_TRUE(pasteClipboardAsSmartObject(model, &withImage));
    ASSERT_EQ(model.document.get().layers.size(), layers + 1);
    EXPECT_EQ(model.undoStack.size(), undoSteps + 1);
    // The new layer is found through the selection, so this also relies on the paste leaving its
    // layer selected.
    const ImageEditorLayer& pasted =
        model.document.get().layers[std::size_t(*model.document.get().selectedLayerIndex())];
    ASSERT_TRUE(pasted.smartObjectContent().has_value());
    // The smart object keeps the pixel size of the pasted image, 16 by 8.
    EXPECT_EQ(pasted.smartObjectContent()->originalSize, QSizeF(16, 8));
}

} // namespace
} // namespace nilt
