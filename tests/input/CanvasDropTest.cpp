/*
 * Pins down what a drop on the canvas may turn into. Separate policies route URLs, plain strings
 * and rich text to a local file import, a component or a Figma link, and an empty route means the
 * drop is refused. These policies are tested as plain functions on values, with no window or drag.
 * The last case runs the import itself against a real file and checks the layer it adds and how
 * undo takes it away.
 */
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "figma/NiltCanvasDropPolicies.h"
#include "import/ImageEditorFileLayerImport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nilt {
namespace {

const QString figmaLink = QStringLiteral("https://www.figma.com/design/AbCdEf123/Sketch?node-id=1-2");

TEST(CanvasDrop, URLsImportOnlyWhenEveryOneIsALocalFile)
{
    using Route = NiltCanvasURLDropRoute;
    const QUrl local = QUrl::fromLocalFile(QStringLiteral("/tmp/a.png"));
    const QUrl remote(QStringLiteral("https://example.com/a.png"));
    // Equality of whole routes is compared, so the payload is checked along with the kind. A
    // default-built Route stands for no route.
    EXPECT_EQ(NiltCanvasURLDropPolicy::route({local}), Route{Route::LocalFiles{{local}}});
    EXPECT_EQ(NiltCanvasURLDropPolicy::route({remote}), Route{});
    // One remote URL spoils the whole list: the local file beside it is not imported on its own.
    EXPECT_EQ(NiltCanvasURLDropPolicy::route({local, remote}), Route{}) << "nothing is fetched to be imported";
    EXPECT_EQ(NiltCanvasURLDropPolicy::route({QUrl(QStringLiteral("smb://server/share/a.png"))}), Route{});
    EXPECT_EQ(NiltCanvasURLDropPolicy::route({QUrl(figmaLink)}), Route{Route::FigmaLink{figmaLink}});
    EXPECT_EQ(NiltCanvasURLDropPolicy::route({}), Route{});
}

TEST(CanvasDrop, StringsRouteComponentNamesAndFigmaLinks)
{
    using Route = NiltCanvasStringDropRoute;
    const QStringList kinds{QStringLiteral("button"), QStringLiteral("card")};
    EXPECT_EQ(NiltCanvasStringDropPolicy::route({QStringLiteral("card")}, kinds),
              Route{Route::ComponentPayload{QStringLiteral("card")}});
    EXPECT_EQ(NiltCanvasStringDropPolicy::route({QStringLiteral("Card")}, kinds), Route{}) << "names match exactly";
    // The leading space is gone from the expected link, so text is trimmed before it is matched
    // and the trimmed form is what the route carries.
    EXPECT_EQ(NiltCanvasStringDropPolicy::route({QStringLiteral(" ") + figmaLink}, kinds),
              Route{Route::FigmaLink{figmaLink}});
    // A file address that arrives as text gets no route, although the same address as a URL would
    // be imported.
    EXPECT_EQ(NiltCanvasStringDropPolicy::route({QStringLiteral("file:///tmp/a.png")}, kinds), Route{});
}

TEST(CanvasDrop, RichTextIsScannedForLinksWithoutLoadingWhatItNames)
{
    // The sample mixes the forms a scanner has to cope with: single, double and missing quotes, an
    // upper-case HREF, an escaped ampersand and a Figma link inside a comment.
    const QByteArray html =
        "<html><head><link rel=stylesheet href='file:///etc/passwd'></head><body>"
        "<img src=\"https://tracker.example/pixel.png\">"
        "<!-- <a href=\"https://www.figma.com/design/Zz/Hidden\"> -->"
        "<a class=x HREF=\"https://www.figma.com/design/AbCdEf123/Sketch?node-id=1-2&amp;t=9\">x</a>"
        "</body></html>";
    // Links come back in document order with &amp; decoded to &. The stylesheet's href is listed
    // too, since any href counts at this stage; choosing among them is left to route.
    EXPECT_EQ(NiltCanvasRichLinkDropPolicy::htmlLinks(html),
              QStringList({QStringLiteral("file:///etc/passwd"),
                           QStringLiteral("https://www.figma.com/design/AbCdEf123/Sketch?node-id=1-2&t=9")}))
        << "image sources and comments are not links";
    // The file link comes first in the list, yet the Figma link is returned, so route skips
    // entries that are not Figma links.
    const std::optional<QString> routed = NiltCanvasRichLinkDropPolicy::route(html, std::nullopt);
    ASSERT_TRUE(routed);
    EXPECT_TRUE(routed->startsWith(QStringLiteral("https://www.figma.com/design/AbCdEf123")));

    const QByteArray rtf =
        "{\\rtf1{\\field{\\*\\fldinst{HYPERLINK \"" + figmaLink.toLatin1() + "\"}}{\\fldrslt Sketch}}}";
    EXPECT_EQ(NiltCanvasRichLinkDropPolicy::rtfLinks(rtf), QStringList{figmaLink});
    EXPECT_EQ(NiltCanvasRichLinkDropPolicy::route(std::nullopt, rtf), figmaLink);

    QByteArray huge = "<a href=\"" + figmaLink.toLatin1() + "\">x</a>";
    // The padding alone is as long as the cap, so the total exceeds it by the length of the link.
    // The valid link at the very front shows that oversized text is refused whole and not cut down
    // and scanned.
    huge.append(QByteArray(NiltCanvasRichLinkDropPolicy::maximumRichTextBytes, ' '));
    EXPECT_EQ(NiltCanvasRichLinkDropPolicy::route(huge, std::nullopt), std::nullopt) << "over the cap: not read";

    QByteArray many;
    // The 1000 distinct links have to outnumber maximumLinks for the size check below to show the
    // limit at work.
    for (int i = 0; i < 1000; ++i)
        many += "<a href=\"https://example.com/" + QByteArray::number(i) + "\">";
    EXPECT_EQ(NiltCanvasRichLinkDropPolicy::htmlLinks(many).size(), NiltCanvasRichLinkDropPolicy::maximumLinks);
    EXPECT_TRUE(NiltCanvasRichLinkDropPolicy::htmlLinks("<a href=").isEmpty()) << "a cut-off tag is no link";
}

TEST(CanvasDrop, DroppedFilesBecomeLayersInOneStepAndRemoteOnesNever)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("stamp.png"));
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(path));
    const auto viewModel = test::makeViewModel(QSizeF(100, 100));
    // A copy, not a reference: it has to keep the old state while the imports below act on the
    // document.
    const ImageEditorDocument before = viewModel->document.get();

    EXPECT_FALSE(
        importFilesAsLayers(*viewModel, {QUrl(QStringLiteral("https://example.com/stamp.png"))}, QPointF(50, 50)));
    EXPECT_FALSE(importFilesAsLayers(*viewModel, {QUrl::fromLocalFile(folder.filePath(QStringLiteral("none.png")))},
                                     QPointF(50, 50)));
    EXPECT_EQ(viewModel->document.get(), before) << "nothing readable: no change, no history";

    ASSERT_TRUE(importFilesAsLayers(*viewModel, {QUrl::fromLocalFile(path)}, QPointF(50, 50)));
    const ImageEditorDocument& after = viewModel->document.get();
    ASSERT_EQ(after.layers.size(), before.layers.size() + 1);
    const ImageEditorLayer& layer = after.layers.back();
    EXPECT_EQ(layer.name, QStringLiteral("stamp"));
    // The 6 × 4 image is centred on (50, 50): 50 - 3 = 47 and 50 - 2 = 48.
    EXPECT_EQ(layer.frame, QRectF(47, 48, 6, 4)) << "centred on the drop point";
    EXPECT_EQ(after.selectedLayerIDs, std::set<QUuid>{layer.id});
    // A single undo has to remove the layer, which shows that the import is one history step.
    viewModel->undo();
    EXPECT_EQ(viewModel->document.get().layers, before.layers);
}

} // namespace
} // namespace nilt
