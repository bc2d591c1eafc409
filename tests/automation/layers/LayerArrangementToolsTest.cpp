/*
 * Exercises the automation tools that create, order, transform, align, select, link, convert and
 * otherwise act on layers. Each test prepares layers and a selection, calls tools by name and then
 * looks at the document, the history count, the panel values or the status in the answer. Two
 * kinds of refusal are kept apart: a bad argument is an error with a fixed prefix, while an
 * operation that cannot run on the current selection often returns normally and tells only through
 * the status or an unchanged history. Selection matters throughout, so it is set again whenever an
 * earlier call may have moved it.
 */
#include "LayerToolTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace nilt::test {
namespace {

using LayerArrangementTest = LayerToolTest;

TEST_F(LayerArrangementTest, CreateMakesEachKindAndDefaultsToPixel)
{
    model().textTool.textValue = u"Hello"_s;
    // A null predicate stands for a pixel layer, which is tested through its kind instead. The
    // first two rows expect that: no kind at all, and a kind that is a number and so is treated as
    // absent.
    const struct {
        NiltJSONObject arguments;
        bool (ImageEditorLayer::*is)() const;
    } kinds[] = {
        {{}, nullptr},
        {{{u"kind"_s, 7}}, nullptr},
        {{{u"kind"_s, u"group"_s}}, &ImageEditorLayer::isGroup},
        {{{u"kind"_s, u"text"_s}, {u"x"_s, 5}, {u"y"_s, 6}}, &ImageEditorLayer::isTextLayer},
        {{{u"kind"_s, u"adjustment"_s}}, &ImageEditorLayer::isAdjustmentLayer},
        {{{u"kind"_s, u"filter"_s}}, &ImageEditorLayer::isFilterLayer},
        {{{u"kind"_s, u"solidColorFill"_s}}, &ImageEditorLayer::isSolidColorFillLayer},
        {{{u"kind"_s, u"gradientFill"_s}}, &ImageEditorLayer::isGradientFillLayer},
        {{{u"kind"_s, u"solidColorFill"_s}, {u"solidRed"_s, 0}, {u"solidGreen"_s, 2}, {u"solidBlue"_s, 0}},
         &ImageEditorLayer::isSolidColorFillLayer},
    };
    for (const auto& k : kinds) {
        // Read again in each round, so every creation must add exactly one history entry.
        const int history = historyCount();
        const NiltJSONValue answer = ok(u"nilt.layer.create"_s, k.arguments);
        const auto made = document().selectedLayer();
        // The new layer is expected to be the selected one; without it the comparisons below would
        // dereference an empty value.
        ASSERT_TRUE(made);
        EXPECT_EQ(member(answer, u"selectedLayerId"_s), NiltJSONValue(automationUUIDText(made->id)));
        EXPECT_EQ(member(answer, u"historyCount"_s), NiltJSONValue(history + 1));
        EXPECT_TRUE(k.is ? ((*made).*k.is)() : made->kind.isPixel());
    }
    // The last row sent green 2, which is clamped to 1 both in the layer and in the panel value
    // checked next.
    EXPECT_EQ(document().selectedLayer()->solidColorFill(), ImageEditorSolidColorFillContent(0, 1, 0));
    EXPECT_EQ(model().fillControls.solidColorFillGreen.get(), 1);
    // New layers go to the end of the list and five rows follow the text row, so it sits sixth
    // from the end. Adding or moving rows after it changes this number.
    const ImageEditorLayer text = document().layers[document().layers.size() - 6];
    EXPECT_EQ(text.frame.topLeft(), QPointF(5, 6));

    // A text that names no kind is an error, unlike the number 7 above, and the match depends on
    // case.
    EXPECT_EQ(error(u"nilt.layer.create"_s, {{u"kind"_s, u"Pixel"_s}}), u"Invalid argument: Unknown layer kind"_s);
}

TEST_F(LayerArrangementTest, PatternFillCreationReadsEveryArgumentBeforeWritingThePanel)
{
    const auto& controls = model().fillControls;
    // Remembered because the successful creation below sends no scale and should take the panel's
    // value.
    const double scale = controls.patternFillScale.get();
    const qsizetype layers = qsizetype(document().layers.size());
    // The red value is valid and comes with a bad scale. If arguments were written to the panel as
    // they were read, 0.5 would remain there after the failure.
    EXPECT_EQ(error(u"nilt.layer.create"_s,
                    {{u"kind"_s, u"patternFill"_s}, {u"patternRed"_s, 0.5}, {u"patternScale"_s, u"20"_s}}),
              u"Invalid argument: Missing number argument: patternScale"_s);
    EXPECT_EQ(error(u"nilt.layer.create"_s, {{u"kind"_s, u"patternFill"_s}, {u"patternKind"_s, u"stripes"_s}}),
              u"Invalid argument: Unknown pattern fill kind: stripes"_s);
    // Still the panel's earlier value, so the refused calls wrote nothing, not even the part that
    // was valid.
    EXPECT_EQ(controls.patternFillRed.get(), 0.1);
    EXPECT_EQ(qsizetype(document().layers.size()), layers);

    ok(u"nilt.layer.create"_s, {{u"kind"_s, u"patternFill"_s}, {u"patternKind"_s, u"dots"_s}, {u"offsetX"_s, 7}});
    const auto fill = document().selectedLayer()->patternFill();
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->kind, ImageEditorPatternOverlayKind::dots);
    EXPECT_EQ(fill->offsetX, 7);
    // Values missing from the arguments come from the panel, so a call needs to send only what
    // differs.
    EXPECT_EQ(fill->scale, scale);
}

TEST_F(LayerArrangementTest, OrderTransformAndRasterizeRunTheMenuOperations)
{
    const QUuid bottom = addPixelLayer(u"Bottom"_s);
    addPixelLayer(u"Top"_s);
    // The layer added last is on top and selected, so the lower one has to be selected before it
    // can be moved.
    select({bottom});
    fillSelectedLayers(model());
    ok(u"nilt.layer.order"_s, {{u"direction"_s, u"top"_s}});
    // The list runs from bottom to top, so the topmost layer is the last one.
    EXPECT_EQ(document().layers.back().id, bottom);

    const QRectF frame = layer(bottom).frame;
    const int history = historyCount();
    // A factor of zero or below is not an error: the call succeeds, changes nothing and adds no
    // history entry.
    for (const double factor : {0.0, -2.0})
        ok(u"nilt.layer.transform"_s, {{u"action"_s, u"scale"_s}, {u"value"_s, factor}});
    EXPECT_EQ(historyCount(), history);
    ok(u"nilt.layer.transform"_s, {{u"action"_s, u"scale"_s}, {u"value"_s, 0.5}});
    EXPECT_EQ(layer(bottom).frame.size(), frame.size() / 2);
    // The value 45 is ignored, because this action has a fixed angle. Halving left the frame 20 by
    // 15, and the quarter turn swaps the sides to 15 by 20.
    ok(u"nilt.layer.transform"_s, {{u"action"_s, u"rotateLeft90"_s}, {u"value"_s, 45}});
    EXPECT_EQ(layer(bottom).frame.size(), QSizeF(15, 20));

    edit(bottom, [](ImageEditorLayer& layer) { layer.isLocked = true; });
    // A locked layer does not make the call fail. A client has to read the status to learn that
    // nothing was flipped.
    const NiltJSONValue refused = ok(u"nilt.layer.transform"_s, {{u"action"_s, u"flipVertical"_s}});
    EXPECT_EQ(member(refused, u"status"_s), NiltJSONValue(L10n::string(u"imageEditor.status.layerLocked"_s)));

    // The rows also pin down the order of checks in the align tool: "spread" with the valid mode
    // "top" reports the action, but "spread" with "middle" reports the mode. The accepted modes
    // depend on the action too, as "vertical" fits spacing but not align.
    const struct {
        QString tool;
        NiltJSONObject arguments;
        QString message;
    } failures[] = {
        {u"nilt.layer.order"_s, {{u"direction"_s, u"Top"_s}}, u"Unknown layer order direction"_s},
        {u"nilt.layer.transform"_s, {{u"action"_s, u"scale"_s}}, u"Missing number argument: value"_s},
        {u"nilt.layer.transform"_s,
         {{u"action"_s, u"rotate"_s}, {u"value"_s, u"90"_s}},
         u"Missing number argument: value"_s},
        {u"nilt.layer.transform"_s, {{u"action"_s, u"skew"_s}}, u"Unknown layer transform action"_s},
        {u"nilt.layer.rasterize"_s, {{u"target"_s, u"text"_s}}, u"Unknown rasterize target: text"_s},
        {u"nilt.layer.align"_s, {{u"action"_s, u"align"_s}, {u"mode"_s, u"vertical"_s}}, u"Unknown alignment mode"_s},
        {u"nilt.layer.align"_s,
         {{u"action"_s, u"distributeSpacing"_s}, {u"mode"_s, u"left"_s}},
         u"Unknown spacing distribution mode"_s},
        {u"nilt.layer.align"_s,
         {{u"action"_s, u"spread"_s}, {u"mode"_s, u"top"_s}},
         u"Unknown layer alignment action"_s},
        {u"nilt.layer.align"_s, {{u"action"_s, u"spread"_s}, {u"mode"_s, u"middle"_s}}, u"Unknown alignment mode"_s},
        {u"nilt.layer.align"_s,
         {{u"action"_s, u"align"_s}, {u"mode"_s, u"top"_s}, {u"target"_s, u"page"_s}},
         u"Unknown alignment target"_s},
        {u"nilt.layer.align"_s, {{u"mode"_s, u"top"_s}}, u"Missing string argument: action"_s},
    };
    for (const auto& f : failures)
        EXPECT_EQ(error(f.tool, f.arguments), u"Invalid argument: "_s + f.message) << f.tool.toStdString();
}

TEST_F(LayerArrangementTest, AlignToTheCanvasOrTheSelectionBoundsAndDistributeIgnoresTheTarget)
{
    const QUuid a = addPixelLayer(u"A"_s);
    const QUuid b = addPixelLayer(u"B"_s);
    // The image is replaced together with the frame so that both are 10 by 10. The layers then
    // cover x 5 to 15 and x 20 to 30, with tops at 5 and 12.
    edit(a, [](ImageEditorLayer& layer) {
        layer.image = ImageEditorViewModel::makeClearImage(QSizeF(10, 10));
        layer.frame = QRectF(5, 5, 10, 10);
    });
    edit(b, [](ImageEditorLayer& layer) {
        layer.image = ImageEditorViewModel::makeClearImage(QSizeF(10, 10));
        layer.frame = QRectF(20, 12, 10, 10);
    });
    select({a, b});
    fillSelectedLayers(model());
    // A target that is not a text means the selection bounds.
    ok(u"nilt.layer.align"_s, {{u"action"_s, u"align"_s}, {u"mode"_s, u"top"_s}, {u"target"_s, 5}});
    // The selection bounds start at y 5, so the second layer moves up from 12 and the first stays.
    EXPECT_EQ(layer(b).frame.top(), 5);
    ok(u"nilt.layer.align"_s, {{u"action"_s, u"align"_s}, {u"mode"_s, u"right"_s}, {u"target"_s, u"canvas"_s}});
    // The canvas is 40 wide, so both right edges land on 40. Aligning to the selection bounds
    // would have given 30, which tells the two targets apart.
    EXPECT_EQ(layer(a).frame.right(), 40);
    EXPECT_EQ(layer(b).frame.right(), 40);
    const int history = historyCount();
    // The target "nowhere" passes here, while align refuses "page" in the test above, because
    // distributing does not read the target.
    ok(u"nilt.layer.align"_s, {{u"action"_s, u"distribute"_s}, {u"mode"_s, u"left"_s}, {u"target"_s, u"nowhere"_s}});
    ok(u"nilt.layer.align"_s, {{u"action"_s, u"distributeSpacing"_s}, {u"mode"_s, u"vertical"_s}});
    EXPECT_GE(historyCount(), history);
}

TEST_F(LayerArrangementTest, SelectionAndLinkActionsReportThroughTheStatus)
{
    const QUuid a = addPixelLayer(u"A"_s);
    const QUuid b = addPixelLayer(u"B"_s);
    // Read after both layers exist, so the later comparisons count only what the selection and
    // link tools add.
    const int history = historyCount();

    EXPECT_EQ(member(ok(u"nilt.layer.selection"_s, {{u"action"_s, u"clear"_s}}), u"selectedLayerId"_s),
              NiltJSONValue());
    ok(u"nilt.layer.selection"_s, {{u"action"_s, u"all"_s}});
    // Compares with all layers of the document, including those that were there before this test
    // added two.
    EXPECT_EQ(document().selectedLayerIDs.size(), document().layers.size());
    select({a, b});

    // Nothing is linked yet, so the call succeeds and only its status says so. It must not add a
    // history entry, as the next count shows.
    const NiltJSONValue noLinks = ok(u"nilt.layer.link"_s, {{u"action"_s, u"unlinkAll"_s}});
    EXPECT_EQ(member(noLinks, u"status"_s), NiltJSONValue(L10n::string(u"imageEditor.status.layerNoLinks"_s)));
    ok(u"nilt.layer.link"_s, {{u"action"_s, u"link"_s}});
    EXPECT_EQ(historyCount(), history + 1);
    select({a});
    // Starts from one selected layer and must reach its partner through the link made above.
    ok(u"nilt.layer.link"_s, {{u"action"_s, u"selectLinked"_s}});
    EXPECT_EQ(document().selectedLayerIDs, (std::set<QUuid>{a, b}));

    select({a});
    // Linking needs more than one selected layer. The selection was cut down to one first, since
    // selectLinked had just widened it.
    const NiltJSONValue single = ok(u"nilt.layer.link"_s, {{u"action"_s, u"link"_s}});
    EXPECT_EQ(member(single, u"status"_s),
              NiltJSONValue(L10n::string(u"imageEditor.status.layerLinkNeedsSelection"_s)));
    const NiltJSONValue parent = ok(u"nilt.layer.selection"_s, {{u"action"_s, u"parentGroup"_s}});
    EXPECT_EQ(member(parent, u"status"_s), NiltJSONValue(L10n::string(u"imageEditor.status.layerNotInGroup"_s)));
    EXPECT_EQ(document().selectedLayerIDs, std::set<QUuid>{a});
    // Out of all these calls only the successful link made a history entry; selecting, and linking
    // or unlinking without effect, left none.
    EXPECT_EQ(historyCount(), history + 1);

    EXPECT_EQ(error(u"nilt.layer.selection"_s, {{u"action"_s, u"SameKind"_s}}),
              u"Invalid argument: Unknown layer selection action"_s);
    EXPECT_EQ(error(u"nilt.layer.link"_s, {{u"action"_s, u""_s}}),
              u"Invalid argument: Missing string argument: action"_s);
    EXPECT_EQ(error(u"nilt.layer.link"_s, {{u"action"_s, u"unlinkEverything"_s}}),
              u"Invalid argument: Unknown layer link action"_s);
}

TEST_F(LayerArrangementTest, SmartObjectActionsFailOnlyWhereTheirOperationFails)
{
    const QUuid pixel = addPixelLayer();
    // There is no "Invalid argument: " prefix here, because the action is known and it is the
    // operation that cannot run on a plain pixel layer.
    EXPECT_EQ(error(u"nilt.layer.smart_object"_s, {{u"action"_s, u"newViaCopy"_s}}),
              u"New Smart Object via Copy requires one selected Smart Object"_s);
    EXPECT_EQ(error(u"nilt.layer.smart_object"_s, {{u"action"_s, u"placeEmbedded"_s}}),
              u"Invalid argument: Missing string argument: path"_s);
    EXPECT_EQ(error(u"nilt.layer.smart_object"_s, {{u"action"_s, u"place"_s}}),
              u"Invalid argument: Unknown smart object action"_s);
    // A fresh directory, removed together with its contents when the object goes out of scope. The
    // file missing.png is never created in it, so placing must fail.
    QTemporaryDir folder;
    EXPECT_EQ(error(u"nilt.layer.smart_object"_s,
                    {{u"action"_s, u"placeEmbedded"_s}, {u"path"_s, folder.filePath(u"missing.png"_s)}}),
              u"Embedded Smart Object placement failed"_s);

    // Convert with nothing selected: only the status tells.
    select({});
    const int history = historyCount();
    ok(u"nilt.layer.smart_object"_s, {{u"action"_s, u"convert"_s}});
    EXPECT_EQ(historyCount(), history);
    select({pixel});
    // Fills the layer before it is converted, so the smart object has pixels to export later.
    fillSelectedLayers(model(), Qt::blue);
    ok(u"nilt.layer.smart_object"_s, {{u"action"_s, u"convert"_s}});
    // The export calls below work on the selected smart object, so going on without one would only
    // produce misleading failures.
    ASSERT_TRUE(document().selectedLayer()->isSmartObjectLayer());

    // "~/" is the home folder; the extension may be in capitals.
    const QByteArray home = qgetenv("HOME");
    // HOME belongs to the whole process, so it is pointed at the temporary folder only for the
    // export calls and put back right after them, before the files are checked.
    qputenv("HOME", QFile::encodeName(folder.path()));
    EXPECT_EQ(
        error(u"nilt.layer.smart_object"_s, {{u"action"_s, u"exportSourcePNG"_s}, {u"path"_s, u"~/source.jpg"_s}}),
        u"Invalid argument: Smart Object source PNG export writes only .png files"_s);
    EXPECT_EQ(error(u"nilt.layer.smart_object"_s, {{u"action"_s, u"exportSourcePNG"_s}, {u"path"_s, u"source.png"_s}}),
              u"Invalid argument: Smart Object source PNG export needs an absolute path"_s);
    // Passes both rules tested above: the path is absolute once "~/" is expanded, and the
    // extension is compared without regard to case.
    ok(u"nilt.layer.smart_object"_s, {{u"action"_s, u"exportSourcePNG"_s}, {u"path"_s, u"~/source.PNG"_s}});
    qputenv("HOME", home);
    // Finding the file inside the temporary folder proves that "~/" was resolved through HOME. The
    // refused .jpg export must have left no file behind.
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(u"source.PNG"_s)));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(u"source.jpg"_s)));
}

TEST_F(LayerArrangementTest, LayerActionsRunWithoutErrorsOnceTheirNameIsKnown)
{
    addPixelLayer();
    // The selected pixel layer is no group, so there is nothing to expand. The action name is
    // known, so the call still returns normally and reports the failure in the status.
    const NiltJSONValue expand = ok(u"nilt.layer.action"_s, {{u"action"_s, u"expandSelectedGroups"_s}});
    EXPECT_EQ(member(expand, u"status"_s), NiltJSONValue(L10n::string(u"imageEditor.status.operationFailed"_s)));
    // Taken after the failed expand, so the count covers only the clipping mask toggle.
    const int history = historyCount();
    ok(u"nilt.layer.action"_s, {{u"action"_s, u"toggleClippingMask"_s}});
    EXPECT_TRUE(document().selectedLayer()->isClippingMask);
    EXPECT_EQ(historyCount(), history + 1);
    EXPECT_EQ(error(u"nilt.layer.action"_s, {{u"action"_s, u"stamp"_s}}), u"Invalid argument: Unknown layer action"_s);
}

} // namespace
} // namespace nilt::test
