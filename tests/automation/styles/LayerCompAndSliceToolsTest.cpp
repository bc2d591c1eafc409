/*
 * Drives the slice, hotspot, layer comp and selection tools by name, the way a client does, and
 * checks both the answers and the state left in the document. Slices and hotspots take their first
 * frame from the current pixel selection, so those tests select a rectangle before they create
 * anything. After that the id from the answer links the steps: it is passed to update and delete,
 * and is used to look the object up in the model. The history count is read around many calls,
 * because reads, refusals and updates without effect must not add an undo step.
 */
#include "automation/styles/AutomationStylesSupport.h"

#include "export/ImageEditorDeliveryObjects.h"
#include "platform/L10n.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::array;
using test::callError;
using test::callTool;
using test::historyCount;
using test::object;

// Used for two different refusals: when nothing is selected, and when the document already holds
// the maximum number of slices.
const QString noSliceSelection = u"Create slice requires a non-empty pixel selection or an inverted selection"_s;

// GoogleTest builds a new fixture for each test, so slices and hotspots do not carry over. The
// document name matters to the export, which builds its file name from it.
struct DeliveryToolsTest : ::testing::Test {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(200, 100), u"Poster.png"_s);
    ImageEditorViewModel& model() { return *viewModel; }

    // Leaves the rectangle selected afterwards, and later steps of a test rely on that. A failed
    // creation is recorded as a test failure and gives an empty object.
    NiltJSONObject createSlice(QRectF rect, NiltJSONObject arguments = {})
    {
        EXPECT_TRUE(selectRectangle(model(), rect.topLeft(), rect.bottomRight()));
        const auto slice = callTool(u"nilt.slice.create"_s, arguments, model());
        EXPECT_TRUE(slice.has_value());
        return slice ? object(*slice) : NiltJSONObject{};
    }
};

TEST_F(DeliveryToolsTest, SliceCreationNeedsASelectionAndAnswersWholePixels)
{
    const qsizetype before = historyCount(model());
    EXPECT_EQ(callError(u"nilt.slice.create"_s, {}, model()), noSliceSelection);
    EXPECT_EQ(historyCount(model()), before);
    EXPECT_EQ(callTool(u"nilt.slice.list"_s, {}, model()), NiltJSONValue(NiltJSONArray{}));

    // The selection runs from 10.4 to 40.6 and from 20.6 to 60.6. Rounding outwards gives 10 to 41
    // and 20 to 61, hence a width of 31 and a height of 41, larger than the 30.2 and 40 asked for.
    const NiltJSONObject slice = createSlice(QRectF(10.4, 20.6, 30.2, 40), {{u"name"_s, 7}});
    EXPECT_EQ(slice.at(u"x"_s), NiltJSONValue(10));
    EXPECT_EQ(slice.at(u"y"_s), NiltJSONValue(20));
    EXPECT_EQ(slice.at(u"width"_s), NiltJSONValue(31));
    EXPECT_EQ(slice.at(u"height"_s), NiltJSONValue(41));
    // A name that is not a text is no name: the default one is used.
    EXPECT_EQ(slice.at(u"name"_s), NiltJSONValue(sliceWithID(model(), QUuid(*slice.at(u"id"_s).stringValue()))->name));
    EXPECT_FALSE(slice.at(u"name"_s).stringValue()->isEmpty());

    // A name of 100 characters is cut to 80, not refused.
    const NiltJSONObject named = createSlice(QRectF(0, 0, 20, 20), {{u"name"_s, QString(100, u'n')}});
    EXPECT_EQ(named.at(u"name"_s), NiltJSONValue(QString(80, u'n')));

    const auto list = callTool(u"nilt.slice.list"_s, {}, model());
    ASSERT_TRUE(list);
    ASSERT_EQ(array(*list).size(), 2u);
    // The list keeps the order of creation, and an entry equals the answer that creating it gave.
    EXPECT_EQ(array(*list)[1], NiltJSONValue(named));

    // At the limit the status says so while the tool names the selection.
    ImageEditorDocument document = model().document.get();
    // Filling up with copies of the first slice avoids creating them one by one. The copies share
    // its id, so each gets a new one to keep the ids unique.
    document.slices.resize(ImageEditorSlice::maximumCount, document.slices.front());
    for (ImageEditorSlice& slice : document.slices)
        slice.id = QUuid::createUuid();
    model().document = document;
    // A selection still exists here, so the limit is what stops the call. Only the status text
    // tells a client which of the two causes it was.
    EXPECT_EQ(callError(u"nilt.slice.create"_s, {}, model()), noSliceSelection);
    EXPECT_EQ(model().workspace.statusText.get(), L10n::string(u"imageEditor.status.sliceLimitReached"_s));
}

TEST_F(DeliveryToolsTest, SliceUpdateChecksExistenceOnlyForFrames)
{
    const NiltJSONObject slice = createSlice(QRectF(10, 10, 40, 30));
    const NiltJSONValue id = slice.at(u"id"_s);
    // Well formed, but belonging to no slice. It is written in lower case while the error shows it
    // in upper case, the form in which ids are answered.
    const QString unknown = u"6f1c5a1e-3b7d-4c2a-9e8f-0123456789ab"_s;

    // Without a frame key the id is not looked up first, and the update just fails as invalid. The
    // mere presence of x, even as a text, brings the lookup and its "Not found" message.
    EXPECT_EQ(callError(u"nilt.slice.update"_s, {{u"id"_s, unknown}, {u"name"_s, u"A"_s}}, model()),
              u"Slice update is invalid"_s);
    EXPECT_EQ(callError(u"nilt.slice.update"_s, {{u"id"_s, unknown}, {u"x"_s, u"10"_s}}, model()),
              u"Not found: Slice 6F1C5A1E-3B7D-4C2A-9E8F-0123456789AB"_s);
    // An id that cannot be parsed fails before the slice is looked for.
    EXPECT_EQ(callError(u"nilt.slice.update"_s, {{u"id"_s, u"nope"_s}}, model()),
              u"Invalid argument: Invalid UUID argument: id"_s);

    // A text where a number belongs keeps the current value.
    const auto moved = callTool(u"nilt.slice.update"_s, {{u"id"_s, id}, {u"x"_s, u"99"_s}, {u"y"_s, 5}}, model());
    ASSERT_TRUE(moved);
    EXPECT_EQ(object(*moved).at(u"x"_s), NiltJSONValue(10));
    EXPECT_EQ(object(*moved).at(u"y"_s), NiltJSONValue(5));

    const qsizetype before = historyCount(model());
    // x = 500 lies beyond the canvas width of 200. The frame must keep the values of the last good
    // update, x = 10 and y = 5, and the history must not grow.
    EXPECT_EQ(callError(u"nilt.slice.update"_s, {{u"id"_s, id}, {u"x"_s, 500}}, model()), u"Slice update is invalid"_s);
    EXPECT_EQ(historyCount(model()), before);
    EXPECT_EQ(sliceWithID(model(), QUuid(*id.stringValue()))->frame, QRectF(10, 5, 40, 30));

    // Ids are matched regardless of case, and the answer gives the id in its usual form. Deleting
    // the same slice again must then fail.
    const auto removed = callTool(u"nilt.slice.delete"_s, {{u"id"_s, id.stringValue()->toLower()}}, model());
    ASSERT_TRUE(removed);
    EXPECT_EQ(object(*removed).at(u"id"_s), id);
    EXPECT_EQ(callError(u"nilt.slice.delete"_s, {{u"id"_s, id}}, model()), u"Not found: Slice "_s + *id.stringValue());
}

TEST_F(DeliveryToolsTest, HotspotsKeepTheirLinkAndUnchangedUpdatesRecordNothing)
{
    EXPECT_TRUE(selectRectangle(model(), QPointF(5, 5), QPointF(25, 25)));
    const auto created = callTool(u"nilt.hotspot.create"_s, {{u"name"_s, u"Home"_s}}, model());
    ASSERT_TRUE(created);
    const NiltJSONObject hotspot = object(*created);
    // A hotspot made without a link has an empty url, not a missing key.
    EXPECT_EQ(hotspot.at(u"url"_s), NiltJSONValue(u""_s));
    EXPECT_EQ(hotspot.at(u"name"_s), NiltJSONValue(u"Home"_s));

    const qsizetype before = historyCount(model());
    // Sends the name and x that the hotspot already has. An update that changes nothing succeeds,
    // returns the same object and adds no undo step.
    const auto same = callTool(u"nilt.hotspot.update"_s,
                               {{u"id"_s, hotspot.at(u"id"_s)}, {u"name"_s, u"Home"_s}, {u"x"_s, 5}}, model());
    ASSERT_TRUE(same);
    EXPECT_EQ(NiltJSONValue(object(*same)), NiltJSONValue(hotspot));
    EXPECT_EQ(historyCount(model()), before);

    const auto linked = callTool(u"nilt.hotspot.update"_s,
                                 {{u"id"_s, hotspot.at(u"id"_s)}, {u"url"_s, u"https://example.com"_s}}, model());
    ASSERT_TRUE(linked);
    EXPECT_EQ(object(*linked).at(u"url"_s), NiltJSONValue(u"https://example.com"_s));
    // A real change, by contrast, is exactly one step.
    EXPECT_EQ(historyCount(model()), before + 1);
    EXPECT_EQ(array(*callTool(u"nilt.hotspot.list"_s, {}, model())).size(), 1u);

    const auto removed = callTool(u"nilt.hotspot.delete"_s, {{u"id"_s, hotspot.at(u"id"_s)}}, model());
    ASSERT_TRUE(removed);
    EXPECT_TRUE(hotspots(model()).empty());
    // The width makes the tool look the id up, so the error names the deleted hotspot.
    EXPECT_EQ(callError(u"nilt.hotspot.update"_s, {{u"id"_s, hotspot.at(u"id"_s)}, {u"width"_s, 3}}, model()),
              u"Not found: Hotspot "_s + *hotspot.at(u"id"_s).stringValue());
    // The rectangle selected at the start has to go, since creation would otherwise have a frame
    // to use.
    ImageEditorDocument document = model().document.get();
    document.selection.reset();
    model().document = document;
    EXPECT_EQ(callError(u"nilt.hotspot.create"_s, {}, model()),
              u"Create hotspot requires a non-empty pixel selection or an inverted selection"_s);
}

TEST_F(DeliveryToolsTest, ImageMapPageEscapesNamesAndDropsUnsafeLinks)
{
    EXPECT_EQ(callError(u"nilt.hotspot.export_html"_s, {}, model()), u"HTML export requires at least one hotspot"_s);

    EXPECT_TRUE(selectRectangle(model(), QPointF(5, 5), QPointF(25, 25)));
    // Creation accepts both texts as they are, so it is the export that has to deal with them. The
    // name holds a tag and also a quote that would end an HTML attribute.
    ASSERT_TRUE(callTool(
        u"nilt.hotspot.create"_s,
        {{u"name"_s, u"<script>alert(1)</script>\" onclick=\"x"_s}, {u"url"_s, u"javascript:alert(document.cookie)"_s}},
        model()));
    const qsizetype before = historyCount(model());
    const auto exported = callTool(u"nilt.hotspot.export_html"_s, {}, model());
    ASSERT_TRUE(exported);
    const NiltJSONObject page = object(*exported);
    // The document's own extension stays in the name; the new ending is added after it.
    EXPECT_EQ(page.at(u"filename"_s), NiltJSONValue(u"Poster.png.hotspots.html"_s));
    EXPECT_EQ(page.at(u"mimeType"_s), NiltJSONValue(u"text/html"_s));
    // Base64 text is plain ASCII, so toLatin1 loses nothing; the decoded bytes are UTF-8.
    const QString html = QString::fromUtf8(QByteArray::fromBase64(page.at(u"base64"_s).stringValue()->toLatin1()));
    EXPECT_TRUE(html.contains(u"<map"_s));
    // The escaped form has to be present. Without this check the next two would also pass if the
    // name were simply left out.
    EXPECT_TRUE(html.contains(u"&lt;script&gt;"_s));
    EXPECT_FALSE(html.contains(u"<script>alert"_s));
    EXPECT_FALSE(html.contains(u"\" onclick=\""_s));
    // A javascript link is left out of the page altogether, not escaped like the name.
    EXPECT_FALSE(html.contains(u"javascript:"_s));
    // Exporting only reads the document, so it is no undo step.
    EXPECT_EQ(historyCount(model()), before);
}

TEST(AutomationLayerComps, ActionsRunTheCompsOperationsAndListSummaries)
{
    auto viewModel = test::makeViewModel();
    ImageEditorViewModel& model = *viewModel;
    EXPECT_EQ(callTool(u"nilt.layer_comp.list"_s, {}, model), NiltJSONValue(NiltJSONArray{}));

    const qsizetype before = historyCount(model);
    // With no comps there is nothing to step to, yet the call succeeds and reports the unchanged
    // history count.
    const auto next = callTool(u"nilt.layer_comp.action"_s, {{u"action"_s, u"next"_s}}, model);
    ASSERT_TRUE(next);
    EXPECT_EQ(object(*next).at(u"historyCount"_s), NiltJSONValue(double(before)));

    ASSERT_TRUE(callTool(u"nilt.layer_comp.action"_s, {{u"action"_s, u"create"_s}, {u"name"_s, u"First"_s}}, model));
    // A numeric name does not stop creation; it counts as no name.
    ASSERT_TRUE(callTool(u"nilt.layer_comp.action"_s, {{u"action"_s, u"create"_s}, {u"name"_s, 3}}, model));
    EXPECT_EQ(historyCount(model), before + 2);
    // A copy, because the list is changed below and the id is still needed after this comp has
    // been deleted.
    const ImageEditorLayerComp first = model.document.get().layerComps.front();
    EXPECT_TRUE(first.capturesVisibility && first.capturesPosition && first.capturesAppearance);

    const auto list = callTool(u"nilt.layer_comp.list"_s, {}, model);
    ASSERT_TRUE(list);
    ASSERT_EQ(array(*list).size(), 2u);
    const NiltJSONObject summary = object(array(*list)[0]);
    EXPECT_EQ(summary.at(u"id"_s), NiltJSONValue(automationUUIDText(first.id)));
    EXPECT_EQ(summary.at(u"name"_s), NiltJSONValue(u"First"_s));
    // A newly created comp becomes the selected one, so after two creations only the second is
    // marked.
    EXPECT_EQ(summary.at(u"selected"_s), NiltJSONValue(false));
    EXPECT_EQ(summary.at(u"layerStateCount"_s), NiltJSONValue(first.layerStates.size()));
    EXPECT_EQ(summary.at(u"createdAt"_s), NiltJSONValue(automationDateText(first.createdAt)));
    EXPECT_EQ(object(array(*list)[1]).at(u"selected"_s), NiltJSONValue(true));

    // A well-formed id of no comp reaches the operation, which does nothing.
    const qsizetype withComps = historyCount(model);
    EXPECT_TRUE(callTool(u"nilt.layer_comp.action"_s,
                         {{u"action"_s, u"select"_s}, {u"id"_s, u"6f1c5a1e-3b7d-4c2a-9e8f-0123456789ab"_s}}, model));
    EXPECT_EQ(historyCount(model), withComps);

    ASSERT_TRUE(callTool(u"nilt.layer_comp.action"_s,
                         {{u"action"_s, u"duplicate"_s}, {u"id"_s, automationUUIDText(first.id)}}, model));
    EXPECT_EQ(model.document.get().layerComps.size(), 3u);
    ASSERT_TRUE(callTool(u"nilt.layer_comp.action"_s,
                         {{u"action"_s, u"rename"_s}, {u"id"_s, automationUUIDText(first.id)}, {u"name"_s, u"Hero"_s}},
                         model));
    // The renamed comp is still at the front, so duplicating did not put the copy before it.
    EXPECT_EQ(model.document.get().layerComps.front().name, u"Hero"_s);
    ASSERT_TRUE(callTool(u"nilt.layer_comp.action"_s,
                         {{u"action"_s, u"delete"_s}, {u"id"_s, automationUUIDText(first.id)}}, model));
    EXPECT_EQ(model.document.get().layerComps.size(), 2u);

    // The id in the last row belongs to the comp just deleted, yet the error is about the missing
    // name: the arguments are complete before any comp is looked for. Action names are
    // case-sensitive, so "Next" is unknown.
    const std::pair<NiltJSONObject, QString> failures[] = {
        {{}, u"Invalid argument: Missing string argument: action"_s},
        {{{u"action"_s, u"Next"_s}}, u"Invalid argument: Unknown layer comp action"_s},
        {{{u"action"_s, u"apply"_s}}, u"Invalid argument: Missing string argument: id"_s},
        {{{u"action"_s, u"rename"_s}, {u"id"_s, automationUUIDText(first.id)}},
         u"Invalid argument: Missing string argument: name"_s},
    };
    for (const auto& [arguments, message] : failures)
        EXPECT_EQ(callError(u"nilt.layer_comp.action"_s, arguments, model), message);
}

TEST(AutomationSelectionBounds, BoundsAreRoundedOutwardsAndClippedToTheCanvas)
{
    auto viewModel = test::makeViewModel(QSizeF(100, 80));
    ImageEditorViewModel& model = *viewModel;
    // With nothing selected the answer is this single key; there are no zero bounds that could be
    // taken for a real rectangle.
    const NiltJSONValue inactive(NiltJSONObject{{u"active"_s, false}});
    EXPECT_EQ(callTool(u"nilt.selection.get"_s, {}, model), inactive);

    // The edges 10.4 and 40.6 become 10 and 41, so the width is 31; 20.6 and 60.6 become 20 and
    // 61, so the height is 41.
    ASSERT_TRUE(selectRectangle(model, QPointF(10.4, 20.6), QPointF(40.6, 60.6)));
    const qsizetype before = historyCount(model);
    EXPECT_EQ(callTool(u"nilt.selection.get"_s, {}, model), NiltJSONValue(NiltJSONObject{{u"active"_s, true},
                                                                                         {u"inverted"_s, false},
                                                                                         {u"x"_s, 10},
                                                                                         {u"y"_s, 20},
                                                                                         {u"width"_s, 31},
                                                                                         {u"height"_s, 41}}));
    EXPECT_EQ(historyCount(model), before);

    ImageEditorDocument document = model.document.get();
    // Written straight into the document so that the stored rectangle is sure to overhang. It
    // spans 90 to 120 and 70 to 100; on a canvas of 100 by 80 that leaves 10 by 10.
    document.selection = ImageEditorSelection::fromRect(QRectF(90, 70, 30, 30));
    model.document = document;
    const auto overhang = callTool(u"nilt.selection.get"_s, {}, model);
    ASSERT_TRUE(overhang);
    EXPECT_EQ(object(*overhang).at(u"width"_s), NiltJSONValue(10));
    EXPECT_EQ(object(*overhang).at(u"height"_s), NiltJSONValue(10));

    // From x = 150 on, nothing lies on the canvas. The document does hold a selection, but the
    // answer is the same as for none.
    document.selection = ImageEditorSelection::fromRect(QRectF(150, 10, 20, 20));
    model.document = document;
    EXPECT_EQ(callTool(u"nilt.selection.get"_s, {}, model), inactive);
}

} // namespace
} // namespace nilt
