/*
 * Turns the current selection into slices and hotspots on a view model's document, then changes,
 * nudges, deletes and exports them. The functions under test take the view model, and the fixture
 * reads the outcome back from the document, export settings, workspace and undo stack. Which slice
 * is selected is kept in the export settings as a scope and an id, while the selected hotspot is
 * an id in the workspace. Several tests therefore check that acting on one kind leaves the other
 * alone or deselects it. The image map is first checked as strings built from plain data, and then
 * through the view model as a written file.
 */
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorSelection.h"
#include "document/export/ImageEditorExportScope.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorDeliveryObjectCreation.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "export/ImageEditorHotspotHTMLExporter.h"
#include "platform/L10n.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nilt {
namespace {

namespace HTML = ImageEditorHotspotHTMLExporter;

// GoogleTest constructs this anew for each test, so slices, hotspots, status text and undo steps
// do not carry over. The accessors ask the view model on each call, so they show the state after
// the latest operation.
class SlicesHotspots : public ::testing::Test {
protected:
    // The canvas of 200 by 100 is what the clipping and nudging numbers in the tests are worked
    // out from.
    SlicesHotspots() : viewModel(test::makeViewModel(QSizeF(200, 100))) {}

    ImageEditorViewModel& model() { return *viewModel; }
    const ImageEditorDocument& document() const { return viewModel->document.get(); }
    const ImageEditorExportSettings& exportSettings() const { return viewModel->documentLevel.exportSettings.get(); }
    std::size_t undoCount() const { return viewModel->undoStack.size(); }
    QString status() const { return viewModel->workspace.statusText.get(); }
    // Writes the selection straight into the document. Creating a slice or hotspot reads its frame
    // from there, so this has to run first.
    void select(const QRectF& rect)
    {
        viewModel->document.modify([&](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(rect); });
    }

    std::shared_ptr<ImageEditorViewModel> viewModel;
};

TEST_F(SlicesHotspots, CreatingTakesTheWholePixelRectangleAndAFreeDefaultName)
{
    // A new document has no selection, so there is no rectangle to build a frame from and creation
    // returns nothing.
    EXPECT_FALSE(canCreateSliceFromSelection(model()));
    EXPECT_FALSE(createSliceFromSelection(model(), std::nullopt).has_value());

    // Edges are rounded outward to whole pixels: x runs from 10.5 to 40.5 and becomes 10 to 41, y
    // from 20.25 to 60.25 and becomes 20 to 61. That gives a size of 31 by 41.
    select(QRectF(10.5, 20.25, 30, 40));
    viewModel->document.modify([](ImageEditorDocument& d) {
        d.slices.push_back(
            ImageEditorSlice(QUuid::createUuid(), QStringLiteral("SLICE 2"), QRectF(0, 0, 5, 5), std::nullopt));
    });
    // A name of nothing but white space counts as no name. One slice exists, so the number starts
    // at 2, but SLICE 2 is taken when case is ignored, and 3 is used.
    const ImageEditorSlice slice = *createSliceFromSelection(model(), QStringLiteral(" \n "));
    EXPECT_EQ(slice.frame, QRectF(10, 20, 31, 41));
    EXPECT_EQ(slice.name, L10n::format(QStringLiteral("imageEditor.slice.defaultName"), qint64(3)))
        << "the count plus one, skipping a name taken in another case";
    // Creating a slice also makes it the export target and opens the slices panel.
    EXPECT_EQ(exportSettings().scope, ImageEditorExportScope::slice);
    EXPECT_EQ(exportSettings().sliceID, slice.id);
    EXPECT_TRUE(viewModel->workspace.isSlicesPanelVisible.get());
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.sliceCreated"), slice.name));

    // A name that is too long is cut to 80 characters rather than refused.
    const ImageEditorSlice longName = *createSliceFromSelection(model(), QString(100, u'x'));
    EXPECT_EQ(longName.name.size(), 80);

    // The selection reaches x 250 and y 150, past the canvas edges at 200 and 100, which leaves 50
    // by 50 inside.
    select(QRectF(150, 50, 100, 100));
    // The link is shortened to 2048 characters, in the same way as a long name.
    const ImageEditorHotspot hotspot = *createHotspotFromSelection(model(), std::nullopt, QString(3000, u'u'));
    EXPECT_EQ(hotspot.frame, QRectF(150, 50, 50, 50)) << "clipped to the canvas";
    EXPECT_EQ(hotspot.url.size(), 2048);
    EXPECT_EQ(viewModel->workspace.selectedHotspotID.get(), hotspot.id);
    EXPECT_EQ(exportSettings().sliceID, longName.id) << "the export settings stay";
}

TEST_F(SlicesHotspots, TheLimitIsReportedOnlyWithAUsableSelection)
{
    // Fills the list directly up to the maximum, so the creation function meets the limit on its
    // first call.
    viewModel->document.modify([](ImageEditorDocument& d) {
        for (int i = 0; i < ImageEditorHotspot::maximumCount; ++i)
            d.hotspots.push_back(ImageEditorHotspot{QUuid::createUuid(), QStringLiteral("h"), QRectF(0, 0, 1, 1), {}});
    });
    EXPECT_FALSE(createHotspotFromSelection(model(), std::nullopt, std::nullopt).has_value());
    // Accepts an empty status or any other message. What matters is that the limit is not
    // mentioned while there is no selection to use.
    EXPECT_TRUE(status().isEmpty()
                || status() != L10n::string(QStringLiteral("imageEditor.status.hotspotLimitReached")));
    select(QRectF(1, 1, 5, 5));
    EXPECT_FALSE(canCreateHotspotFromSelection(model()));
    // Counted after the selection is made, so the comparison below covers the refused creation
    // alone.
    const std::size_t undo = undoCount();
    EXPECT_FALSE(createHotspotFromSelection(model(), std::nullopt, std::nullopt).has_value());
    EXPECT_EQ(status(), L10n::string(QStringLiteral("imageEditor.status.hotspotLimitReached")));
    EXPECT_EQ(undoCount(), undo);
}

TEST_F(SlicesHotspots, DeletingTheSelectedOneMovesTheSelectionToTheFirstLeft)
{
    select(QRectF(0, 0, 10, 10));
    // All three slices come from the same selection, and each creation makes the new slice the
    // selected one, so C is selected at the end.
    const ImageEditorSlice a = *createSliceFromSelection(model(), QStringLiteral("a"));
    const ImageEditorSlice b = *createSliceFromSelection(model(), QStringLiteral("b"));
    const ImageEditorSlice c = *createSliceFromSelection(model(), QStringLiteral("c"));
    ASSERT_EQ(exportSettings().sliceID, c.id);
    deleteSlice(model(), a.id);
    EXPECT_EQ(exportSettings().sliceID, c.id) << "another slice: settings untouched";
    // A is already gone, so the first slice left is B, and the export settings move to it.
    deleteSlice(model(), c.id);
    EXPECT_EQ(exportSettings().sliceID, b.id);
    EXPECT_EQ(exportSettings().scope, ImageEditorExportScope::slice);
    // Deletes B, the last slice. With none to fall back on, the id is cleared and the scope
    // returns to composited, so the settings do not point at a missing slice. A second call finds
    // nothing selected and reports false.
    EXPECT_TRUE(deleteSelectedDeliveryObject(model()));
    EXPECT_EQ(exportSettings().sliceID, std::nullopt);
    EXPECT_EQ(exportSettings().scope, ImageEditorExportScope::composited);
    EXPECT_FALSE(deleteSelectedDeliveryObject(model()));

    const ImageEditorHotspot h1 = *createHotspotFromSelection(model(), QStringLiteral("h1"), std::nullopt);
    const ImageEditorHotspot h2 = *createHotspotFromSelection(model(), QStringLiteral("h2"), std::nullopt);
    // H2 was created last and is therefore selected; deleting it passes the selection to h1, in
    // the workspace rather than in the export settings.
    deleteHotspot(model(), h2.id);
    EXPECT_EQ(viewModel->workspace.selectedHotspotID.get(), h1.id);
}

TEST_F(SlicesHotspots, UpdatesSanitiseAndRecordOnlyChanges)
{
    select(QRectF(10, 10, 50, 20));
    const ImageEditorHotspot hotspot =
        *createHotspotFromSelection(model(), QStringLiteral("h"), QStringLiteral("a.html"));
    const ImageEditorSlice slice = *createSliceFromSelection(model(), QStringLiteral("s"));
    // Taken after both objects exist, so their own undo steps are not counted below.
    std::size_t undo = undoCount();

    // An argument of nullopt leaves that field as it is. The link is trimmed to a.html, which is
    // already stored, so the unchanged hotspot comes back and nothing is recorded.
    EXPECT_EQ(updateHotspot(model(), hotspot.id, std::nullopt, QStringLiteral("  a.html "), std::nullopt), hotspot);
    EXPECT_EQ(updateSlice(model(), slice.id, QStringLiteral("s"), slice.frame), slice);
    // Creation replaces a blank name with a default, but an update refuses it and keeps the old
    // one.
    EXPECT_FALSE(updateSlice(model(), slice.id, QStringLiteral("  "), std::nullopt).has_value());
    // This frame lies wholly outside the canvas, so clipping would leave nothing of it, and the
    // update is refused.
    EXPECT_FALSE(updateSlice(model(), slice.id, std::nullopt, QRectF(500, 500, 10, 10)).has_value());
    EXPECT_EQ(undoCount(), undo);

    // Selecting the slice deselects the hotspot; updating the hotspot
    // selects it again.
    selectSlice(model(), slice.id);
    EXPECT_EQ(viewModel->workspace.selectedHotspotID.get(), std::nullopt);
    // The x edges 0.5 and 10.5 round outward to 0 and 11, so an update treats frames as creation
    // does.
    const auto moved = updateHotspot(model(), hotspot.id, std::nullopt, std::nullopt, QRectF(0.5, 0, 10, 10));
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->frame, QRectF(0, 0, 11, 10));
    EXPECT_EQ(viewModel->workspace.selectedHotspotID.get(), hotspot.id);
    // The move is the one recorded step. Selecting the slice and reselecting the hotspot add none
    // of their own.
    EXPECT_EQ(undoCount(), undo + 1);
}

TEST_F(SlicesHotspots, NudgesMoveTheSelectedObjectAndStopAtTheCanvas)
{
    // The size is kept and the position limited: x would be -20 and stops at 0. With a large
    // offset the corner stops at 200 - 50 = 150 and 100 - 20 = 80. A frame larger than the canvas
    // is cut to the canvas and placed at the origin.
    EXPECT_EQ(movedDeliveryFrame(model(), QRectF(10, 10, 50, 20), QPointF(-30, 5)), QRectF(0, 15, 50, 20));
    EXPECT_EQ(movedDeliveryFrame(model(), QRectF(10, 10, 50, 20), QPointF(500, 500)), QRectF(150, 80, 50, 20));
    EXPECT_EQ(movedDeliveryFrame(model(), QRectF(10, 10, 300, 200), QPointF(5, 5)), QRectF(0, 0, 200, 100));

    select(QRectF(10, 10, 50, 20));
    const ImageEditorSlice slice = *createSliceFromSelection(model(), QStringLiteral("s"));
    // Created after the slice, so the hotspot is what the nudges below act on.
    const ImageEditorHotspot hotspot = *createHotspotFromSelection(model(), QStringLiteral("h"), std::nullopt);
    // Offsets of 0.05 are too small to count as a nudge, while 0.1 is enough. The edges 10.1 and
    // 60.1 then round outward to 10 and 61, so the frame grows to 51 wide instead of shifting.
    EXPECT_FALSE(nudgeSelectedDeliveryObject(model(), 0.05, 0.05));
    EXPECT_TRUE(nudgeSelectedDeliveryObject(model(), 0.1, 0));
    EXPECT_EQ(hotspotWithID(model(), hotspot.id)->frame, QRectF(10, 10, 51, 20));

    // A selected hotspot that is gone: the test and delete say no, the nudge
    // moves the export slice.
    viewModel->document.modify([](ImageEditorDocument& d) { d.hotspots.clear(); });
    EXPECT_FALSE(hasSelectedDeliveryObject(model()));
    EXPECT_FALSE(deleteSelectedDeliveryObject(model()));
    // The slice is still the export slice from its creation, since creating the hotspot left the
    // export settings alone. Its x goes from 10 to 15.
    EXPECT_TRUE(nudgeSelectedDeliveryObject(model(), 5, 0));
    EXPECT_EQ(sliceWithID(model(), slice.id)->frame, QRectF(15, 10, 50, 20));
}

// --- the HTML image map -------------------------------------------------------

TEST(HotspotHTML, LinksAreGuardedAndTextsEscaped)
{
    struct Case {
        QString url;
        QString href;
    };
    // An accepted link is trimmed but otherwise returned as typed, including the case of its
    // scheme and a bare ampersand, as escaping is a separate step. Schemes are compared without
    // regard to case. Refused links become #, among them those starting with two slashes or
    // backslashes, and those with a tab or a soft hyphen inside; the soft hyphen would keep a
    // plain comparison from recognising the scheme name. Relative paths and fragments pass.
    const std::vector<Case> cases{
        {QStringLiteral(" HTTPS://Example.com/?a=1&b=2 "), QStringLiteral("HTTPS://Example.com/?a=1&b=2")},
        {QStringLiteral("mailto:x@example.com"), QStringLiteral("mailto:x@example.com")},
        {QStringLiteral("tel:+123"), QStringLiteral("tel:+123")},
        {QStringLiteral("javascript:alert(1)"), QStringLiteral("#")},
        {QStringLiteral("JavaScript:alert(1)"), QStringLiteral("#")},
        {QStringLiteral("data:text/html,hi"), QStringLiteral("#")},
        {QStringLiteral("file:///etc/passwd"), QStringLiteral("#")},
        {QStringLiteral("ftp://example.com"), QStringLiteral("#")},
        {QStringLiteral("//evil.example"), QStringLiteral("#")},
        {QStringLiteral("\\\\evil\\share"), QStringLiteral("#")},
        {QStringLiteral("pages/about.html"), QStringLiteral("pages/about.html")},
        {QStringLiteral("#top"), QStringLiteral("#top")},
        {QStringLiteral("   "), QStringLiteral("#")},
        {QStringLiteral("http://a\tb"), QStringLiteral("#")},
        {QStringLiteral("java\u00ADscript:alert(1)"), QStringLiteral("#")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HTML::sanitizedHref(c.url), c.href) << c.url.toStdString();
    // Both kinds of quote are replaced, so the result can stand inside an attribute whichever
    // quote encloses it.
    EXPECT_EQ(HTML::escapeHTML(QStringLiteral("a&b\"c'd<e>")), QStringLiteral("a&amp;b&quot;c&#39;d&lt;e&gt;"));
}

TEST(HotspotHTML, ThePageWritesOneClippedAreaPerHotspot)
{
    // On a canvas of 100 by 50 the first hotspot would end at 120,70 and is clipped to 100,50. The
    // second runs from 1.5,2.5 to 4.5,5.5 and is rounded outward to 1,2,5,6. The third lies
    // outside and the fourth has a blank name, so neither gets an area.
    const std::vector<ImageEditorHotspot> hotspots{
        {QUuid::createUuid(), QStringLiteral("A&\"'"), QRectF(90, 40, 30, 30),
         QStringLiteral("https://x.example/?a=1&b=2")},
        {QUuid::createUuid(), QStringLiteral("frac"), QRectF(1.5, 2.5, 3, 3), QStringLiteral("javascript:alert(1)")},
        {QUuid::createUuid(), QStringLiteral("outside"), QRectF(300, 300, 5, 5), QStringLiteral("a.html")},
        {QUuid::createUuid(), QStringLiteral("   "), QRectF(0, 0, 5, 5), QStringLiteral("a.html")},
    };
    // The three bytes are not a real image. They are only encoded, as UE5H, and the width and
    // height in the page come from the arguments.
    const QString page =
        QString::fromUtf8(HTML::html(QByteArray("PNG"), hotspots, QStringLiteral("<Poster>"), 100, 50));
    // The checks below address lines by position, so adding a line to the head of the page shifts
    // the indexes that follow.
    const QStringList lines = page.split(u'\n');
    EXPECT_EQ(lines.first(), QStringLiteral("<!doctype html>"));
    // A page ending in a line break would give an empty last entry here, so this also shows that
    // there is none.
    EXPECT_EQ(lines.last(), QStringLiteral("</html>"));
    EXPECT_EQ(lines[5], QStringLiteral("  <title>&lt;Poster&gt;</title>"));
    EXPECT_EQ(lines[9], QStringLiteral("  <img src=\"data:image/png;base64,UE5H\" width=\"100\" height=\"50\" "
                                       "data-original-width=\"100\" data-original-height=\"50\" "
                                       "usemap=\"#nilt-hotspots\" alt=\"&lt;Poster&gt;\">"));
    // Coordinates are left, top, right and bottom edges, not a position and a size. The link and
    // the name are escaped here, so & becomes &amp; in both.
    EXPECT_EQ(lines[11],
              QStringLiteral("    <area shape=\"rect\" coords=\"90,40,100,50\" data-original-coords=\"90,40,100,50\" "
                             "href=\"https://x.example/?a=1&amp;b=2\" alt=\"A&amp;&quot;&#39;\" "
                             "data-hotspot=\"A&amp;&quot;&#39;\">"));
    EXPECT_EQ(lines[12], QStringLiteral("    <area shape=\"rect\" coords=\"1,2,5,6\" data-original-coords=\"1,2,5,6\" "
                                        "href=\"#\" alt=\"frac\" data-hotspot=\"frac\">"));
    EXPECT_EQ(lines[13], QStringLiteral("  </map>"));
    // Thirteen lines come before the closing map tag, two of them areas, and 33 run from that tag
    // to the end.
    EXPECT_EQ(lines.size(), 13 + 33);

    // No hotspot inside the canvas: one empty line holds the map's place.
    const QStringList empty =
        QString::fromUtf8(HTML::html(QByteArray("PNG"), {hotspots[2]}, QString(), 100, 50)).split(u'\n');
    EXPECT_EQ(empty[11], QString());
    EXPECT_EQ(empty[12], QStringLiteral("  </map>"));
}

TEST_F(SlicesHotspots, TheHTMLExportWritesTheFileAndNamesIt)
{
    // Just the last extension is replaced, so banner.final keeps its inner dot. An empty name
    // falls back to nilt.
    EXPECT_EQ(hotspotHTMLSuggestedFilename(QStringLiteral("banner.final.png")),
              QStringLiteral("banner.final.hotspots.html"));
    EXPECT_EQ(hotspotHTMLSuggestedFilename(QString()), QStringLiteral("nilt.hotspots.html"));
    // Without a hotspot there is no map to write, so both the check and the page itself decline.
    EXPECT_FALSE(canExportHotspotHTML(model()));
    EXPECT_FALSE(hotspotHTML(model()).has_value());

    select(QRectF(0, 0, 20, 10));
    createHotspotFromSelection(model(), QStringLiteral("h"), QStringLiteral("https://example.com"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.html"));
    // Remembered before exporting, because writing the file must not add an entry to the
    // document's history.
    const std::size_t history = document().history.size();
    EXPECT_TRUE(finishHotspotHTMLExport(model(), path));
    // The status shows the file name alone, not the folder it was written to.
    EXPECT_EQ(status(),
              L10n::format(QStringLiteral("imageEditor.status.hotspotHTMLExported"), QStringLiteral("map.html")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("coords=\"0,0,20,10\""));
    EXPECT_EQ(document().history.size(), history);

    // The folder does not exist and is not created, so opening the file fails and the reason goes
    // into the status.
    EXPECT_FALSE(finishHotspotHTMLExport(model(), dir.filePath(QStringLiteral("missing/map.html"))));
    // Formatting with an empty reason gives the text that comes before it, so the check does not
    // depend on how the platform words the error.
    EXPECT_TRUE(status().startsWith(
        L10n::format(QStringLiteral("imageEditor.status.hotspotHTMLExportFailedWithReason"), QString())));
    EXPECT_FALSE(QDir(dir.path()).exists(QStringLiteral("missing")));
}

} // namespace
} // namespace nilt
