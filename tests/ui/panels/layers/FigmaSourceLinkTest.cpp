// A layer imported from Figma keeps a link to its source node; the row menu
// of the layers panel opens it and copies it, and the status bar says
// whether that worked.
#include "layers/LayerStack.h"
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "figma/ImageEditorFigmaSourceLinkOperations.h"
#include "figma/NiltFigmaClipboardWriter.h"
#include "platform/L10n.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/panels/layers/ImageEditorLayerRowContextMenu.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace nilt {
namespace {

using test::settle;

// Follows a layer's Figma link from the two stored fields, source URL and source id, to the three
// places that use it: an opener callback, the clipboard item and the row menu. A link is rebuilt
// from both fields and checked for its host before anything is opened or copied, and the result is
// reported in the status text. The first tests use a bare view model or the clipboard writer
// alone; the last needs a real window, because the menu is filled from the editor view.
const QString stored = QStringLiteral("https://www.figma.com/design/abcdef/Poster-Kit?node-id=3-4&t=x");
// The stored link names node 3-4 and carries an extra t parameter. The layer's own id 1:2 takes
// precedence, so the result has node-id=1-2 and no t.
const QUrl expected(QStringLiteral("https://www.figma.com/design/abcdef/Poster-Kit?node-id=1-2"));

// Looks the message up by its key, so the comparisons hold whatever its wording is.
QString status(const char* key) { return L10n::string(QString::fromLatin1(key)); }

// Back (no link), Hero (a Figma layer), Forged (a link to another host).
struct LinkedStack {
    test::LayerStack stack;
    LinkedStack()
    {
        stack.add("Back");
        ImageEditorLayer& hero = stack.add("Hero");
        hero.niltFigma.edit().niltFigmaSourceURL = QUrl(stored);
        hero.niltFigma.edit().niltFigmaSourceID = QStringLiteral("1:2");
        ImageEditorLayer& forged = stack.add("Forged");
        // The host only begins with figma.com; its domain is example.net. A check on the start of
        // the text would accept it, so the whole host has to be compared.
        forged.niltFigma.edit().niltFigmaSourceURL =
            QUrl(QStringLiteral("https://figma.com.example.net/design/abcdef/X"));
        // A well-formed node id, so a refusal can only come from the URL.
        forged.niltFigma.edit().niltFigmaSourceID = QStringLiteral("1:2");
    }
    // Swaps the layers inside a copy of the current document and assigns it back as a whole, so
    // the other document fields stay. The named layer becomes both the active layer and the entire
    // selection.
    void install(ImageEditorViewModel& model, const char* selected)
    {
        ImageEditorDocument document = model.document.get();
        document.layers = stack.layers;
        document.selectedLayerID = stack.id(QString::fromLatin1(selected));
        document.selectedLayerIDs = {*document.selectedLayerID};
        model.document = std::move(document);
    }
};

TEST(FigmaSourceLink, OpeningReportsTheOpenersAnswerAndNeverOpensAForeignLink)
{
    const auto model = test::makeViewModel();
    LinkedStack layers;
    std::vector<QUrl> asked;
    const auto opener = [&](bool answer) {
        return [&asked, answer](const QUrl& url) {
            asked.push_back(url);
            return answer;
        };
    };

    layers.install(*model, "Hero");
    EXPECT_TRUE(openNiltFigmaSourceURL(*model, opener(true)));
    EXPECT_EQ(model->workspace.statusText.get(), status("imageEditor.status.figmaSourceOpened"));
    EXPECT_FALSE(openNiltFigmaSourceURL(*model, opener(false)));
    EXPECT_EQ(model->workspace.statusText.get(), status("imageEditor.status.figmaSourceOpenFailed"));
    // Both calls passed on the rebuilt link, not the stored one, whatever the opener then
    // answered.
    EXPECT_EQ(asked, (std::vector<QUrl>{expected, expected}));

    // No link, or one that is no Figma link: the opener is never asked.
    for (const char* name : {"Back", "Forged"}) {
        layers.install(*model, name);
        // This opener would answer true, so a false result shows that the link was refused before
        // the opener was reached.
        EXPECT_FALSE(openNiltFigmaSourceURL(*model, opener(true))) << name;
        EXPECT_EQ(model->workspace.statusText.get(), status("imageEditor.status.figmaSourceOpenFailed")) << name;
    }
    EXPECT_EQ(asked.size(), 2u);
}

TEST(FigmaSourceLink, TheClipboardItemCarriesTheLinkInEveryFormAndOnlyForFigmaLinks)
{
    const std::unique_ptr<QMimeData> data = NiltFigmaClipboardWriter::item(expected);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), expected.toString(QUrl::FullyEncoded));
    EXPECT_EQ(data->urls(), QList<QUrl>{expected});
    // The visible title comes from the last path segment with its hyphens turned into spaces:
    // Poster-Kit reads as Poster Kit.
    EXPECT_EQ(data->html(), QStringLiteral("<a href=\"%1\">Poster Kit</a>").arg(expected.toString(QUrl::FullyEncoded)));
    EXPECT_TRUE(data->data(QStringLiteral("text/rtf")).contains("HYPERLINK \"https://www.figma.com/design/abcdef/"));

    // Markup in the file name stays text in both rich forms.
    const std::unique_ptr<QMimeData> marked =
        NiltFigmaClipboardWriter::item(QUrl(QStringLiteral("https://www.figma.com/design/abcdef/%3Cb%3E%7Bx%7D")));
    ASSERT_TRUE(marked);
    // The escaped segment decodes to <b>{x}. HTML must escape the angle brackets and can leave the
    // braces, while RTF is the reverse: braces delimit groups there and need a backslash.
    EXPECT_TRUE(marked->html().contains(QStringLiteral("&lt;b&gt;{x}</a>"))) << marked->html().toStdString();
    EXPECT_TRUE(marked->data(QStringLiteral("text/rtf")).contains("\\fldrslt <b>\\{x\\}}"))
        << marked->data(QStringLiteral("text/rtf")).toStdString();

    // A missing link, a script URL and a foreign host each give a null item, so there is nothing
    // to put on the clipboard.
    EXPECT_FALSE(NiltFigmaClipboardWriter::item(std::nullopt));
    EXPECT_FALSE(NiltFigmaClipboardWriter::item(QUrl(QStringLiteral("javascript:alert(1)"))));
    EXPECT_FALSE(NiltFigmaClipboardWriter::item(QUrl(QStringLiteral("https://figma.com.example.net/design/abcdef/X"))));
}

// Through the row menu of the real panel: the items select the clicked
// layer, copy or open its node link, and report it.
TEST(FigmaSourceLink, TheRowMenuCopiesTheClickedLayersNodeLinkAndSaysSo)
{
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    // The unique_ptr owns the window. If closing it also deleted it, the pointer would delete it a
    // second time.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    ImageEditorView& view = *window->workspace().editorView();
    // The dock is not ready as soon as the window shows, so the event loop runs until it is.
    ASSERT_TRUE(test::waitUntil([&] { return test::isRightDockBuilt(view); }));
    ImageEditorViewModel& model = window->viewModel();
    LinkedStack layers;
    layers.install(model, "Back");
    settle();

    // Action names end in the layer id in upper case without braces, so the suffix has to be built
    // in the same form.
    const QString suffix = layers.stack.id(QStringLiteral("Hero")).toString(QUuid::WithoutBraces).toUpper();
    QMenu menu;
    populateLayerRowContextMenu(view, menu, layers.stack.id(QStringLiteral("Hero")));
    QAction* copy = menu.findChild<QAction*>(QStringLiteral("image-editor-layer-copy-figma-source-") + suffix);
    ASSERT_NE(copy, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Hero is clicked while Back is selected. Triggering the action runs it without showing the
    // menu; it must select Hero first, as the link is taken from the selection.
    copy->trigger();
    settle();
    EXPECT_EQ(model.document.get().selectedLayerID, layers.stack.id(QStringLiteral("Hero")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected.toString(QUrl::FullyEncoded));
    EXPECT_EQ(model.workspace.statusText.get(), status("imageEditor.status.figmaSourceURLCopied"));

    // A forged link gets no Figma items at all.
    QMenu forged;
    // Uses a menu of its own, so the search below sees only what was added for this layer.
    populateLayerRowContextMenu(view, forged, layers.stack.id(QStringLiteral("Forged")));
    const QString forgedSuffix = layers.stack.id(QStringLiteral("Forged")).toString(QUuid::WithoutBraces).toUpper();
    EXPECT_EQ(forged.findChild<QAction*>(QStringLiteral("image-editor-layer-copy-figma-source-") + forgedSuffix),
              nullptr);

    // Copying without a link keeps the clipboard and reports the failure.
    layers.install(model, "Back");
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    // Back is selected again and has no link, so the copy must fail before it writes to the
    // clipboard.
    EXPECT_FALSE(copyNiltFigmaSourceURL(model));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_EQ(model.workspace.statusText.get(), status("imageEditor.status.figmaSourceURLCopyFailed"));
}

} // namespace
} // namespace nilt
