/*
 * Checks how shapes are created, described and updated through nilt.shape.create, nilt.shape.get
 * and nilt.shape.update. Tests send JSON arguments, then compare the reply, the selected layer's
 * shape content and the description from get, which should agree. The refusal tests pin both the
 * wording of each error and the order in which arguments are read, and use layer and history
 * counts to show that a refused call leaves no trace. Update works on the selected shape layers,
 * so a test creates its shapes first and relies on the newest one being selected.
 */
#include "AutomationVectorToolTestSupport.h"

#include "document/ImageEditorShapeContent.h"

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::AutomationVectorToolTest;
using test::member;
using test::number;
using test::text;

// The helpers act on whatever layer is selected, and creating a shape selects it, so after two
// creations they read the second.
struct ShapeTools : AutomationVectorToolTest {
    // A rectangle from the tool, selected; its description.
    NiltJSONObject
    createRectangle(const char* arguments = R"({"kind":"rectangle","x":10,"y":20,"width":40,"height":30})")
    {
        return object(u"nilt.shape.create"_s, arguments);
    }
    // Dereferences without a check, so a shape layer must be selected. It returns a copy, which
    // has to be fetched again after each change.
    ImageEditorShapeContent selectedShape() const { return *document().selectedLayer()->shapeContent(); }
};

// Bare pointers are enough because each one refers to a string literal, which lives for the whole
// run.
struct RejectedArguments {
    const char* arguments;
    const char* error;
};

// The first failing argument decides, in the order the tool reads them.
TEST_F(ShapeTools, CreateRefusesBadArgumentsBeforeAddingAnything)
{
    // Many cases leave out width and height and still expect their own error, so corners, fill and
    // stroke are read before the size. The case of a gradient kind without a gradient does give a
    // size, so that a missing width cannot answer in its place. With an empty cornerRadii beside
    // cornerRadius the missing topLeft is reported, because the object is read before the two
    // forms are found to clash.
    const RejectedArguments cases[] = {
        {R"({"x":0})", "Invalid argument: Missing string argument: kind"},
        {R"({"kind":"path","x":0,"y":0,"width":9,"height":9})",
         "Invalid argument: Shape kind must be rectangle or ellipse"},
        {R"({"kind":"Rectangle"})", "Invalid argument: Shape kind must be rectangle or ellipse"},
        // The corner check comes before x is read.
        {R"({"kind":"ellipse","cornerRadius":2})",
         "Invalid argument: cornerRadius is only supported when kind is rectangle"},
        {R"({"kind":"ellipse","cornerSmoothing":0,"x":0,"y":0})",
         "Invalid argument: cornerSmoothing is only supported when kind is rectangle"},
        {R"({"kind":"rectangle","y":0})", "Invalid argument: Missing number argument: x"},
        {R"({"kind":"rectangle","x":0,"y":0,"cornerRadius":-1})",
         "Invalid argument: cornerRadius must be a nonnegative number"},
        {R"({"kind":"rectangle","x":0,"y":0,"cornerRadii":{"topLeft":1,"topRight":1,"bottomRight":1}})",
         "Invalid argument: Missing number argument: bottomLeft"},
        {R"({"kind":"rectangle","x":0,"y":0,"cornerRadii":[1]})", "Invalid argument: cornerRadii must be an object"},
        {R"({"kind":"rectangle","x":0,"y":0,"cornerRadius":1,"cornerRadii":{}})",
         "Invalid argument: Missing number argument: topLeft"},
        {R"({"kind":"rectangle","x":0,"y":0,"cornerRadius":1,"cornerRadii":{"topLeft":1,"topRight":1,"bottomRight":1,"bottomLeft":1}})",
         "Invalid argument: Use either cornerRadius or cornerRadii, not both"},
        {R"({"kind":"rectangle","x":0,"y":0,"fillGradient":{}})", "Invalid argument: Missing startColor"},
        {R"({"kind":"rectangle","x":0,"y":0,"fillGradient":3})", "Invalid argument: fillGradient must be an object"},
        {R"({"kind":"rectangle","x":0,"y":0,"fillGradient":{"stops":"bad","endColor":{}}})",
         "Invalid argument: fillGradient.stops cannot be combined with startColor or endColor"},
        {R"({"kind":"rectangle","x":0,"y":0,"fillGradient":{"angle":200}})",
         "Invalid argument: fillGradient.angle must be between -180.0 and 180.0"},
        {R"({"kind":"rectangle","x":0,"y":0,"fillGradient":{"scale":"2"}})",
         "Invalid argument: Missing number argument: scale"},
        {R"({"kind":"rectangle","x":0,"y":0,"fillGradient":{"dither":1}})",
         "Invalid argument: fillGradient.dither must be a boolean"},
        {R"({"kind":"rectangle","x":0,"y":0,"fillGradient":{"startColor":{"red":0,"green":0,"blue":0,"alpha":0.5},"endColor":{"red":1,"green":1,"blue":1}}})",
         "Invalid argument: startColor.alpha must be 1; use fillOpacity for the shared gradient opacity"},
        {R"({"kind":"rectangle","x":0,"y":0,"fillGradient":{"startColor":{"red":0,"green":0,"blue":0},"endColor":{"red":1,"green":1,"blue":1},"centerY":-4.5}})",
         "Invalid argument: fillGradient.centerY must be between -4.0 and 5.0"},
        {R"({"kind":"rectangle","x":0,"y":0,"fillKind":"plaid"})",
         "Invalid argument: fillKind must be solid, linearGradient, radialGradient, angleGradient, reflectedGradient, "
         "or diamondGradient"},
        {R"({"kind":"rectangle","x":0,"y":0,"fillKind":"solid","fillGradient":{"startColor":{"red":0,"green":0,"blue":0},"endColor":{"red":1,"green":1,"blue":1}}})",
         "Invalid argument: fillGradient cannot be combined with fillKind=solid"},
        {R"({"kind":"rectangle","x":0,"y":0,"fillKind":"radialGradient","width":9,"height":9})",
         "Invalid argument: fillGradient is required when creating a gradient fill"},
        {R"({"kind":"rectangle","x":0,"y":0,"fillOpacity":null})",
         "Invalid argument: fillOpacity must be a number from 0 through 1"},
        {R"({"kind":"rectangle","x":0,"y":0,"strokePosition":"middle"})",
         "Invalid argument: strokePosition must be outside, center, or inside"},
        {R"({"kind":"rectangle","x":0,"y":0,"strokeCap":"flat"})",
         "Invalid argument: strokeCap must be butt, round, or square"},
        {R"({"kind":"rectangle","x":0,"y":0,"strokeJoin":"sharp"})",
         "Invalid argument: strokeJoin must be miter, round, or bevel"},
        {R"({"kind":"rectangle","x":0,"y":0,"strokeWidth":0.09})",
         "Invalid argument: strokeWidth must be a number from 0.1 through 96"},
        {R"({"kind":"rectangle","x":0,"y":0,"strokeWidth":96.5})",
         "Invalid argument: strokeWidth must be a number from 0.1 through 96"},
        {R"({"kind":"rectangle","x":0,"y":0,"strokeWidth":"2"})",
         "Invalid argument: strokeWidth must be a number from 0.1 through 96"},
        {R"({"kind":"rectangle","x":0,"y":0,"strokeMiterLimit":0.5})",
         "Invalid argument: strokeMiterLimit must be a number from 1 through 1000"},
        {R"({"kind":"rectangle","x":0,"y":0,"strokeDashPattern":4})",
         "Invalid argument: strokeDashPattern must be an array"},
        {R"({"kind":"rectangle","x":0,"y":0,"strokeDashPattern":[4]})",
         "Invalid argument: strokeDashPattern must be empty or contain 2 to 16 lengths"},
        {R"({"kind":"rectangle","x":0,"y":0,"strokeDashPattern":[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]})",
         "Invalid argument: strokeDashPattern must be empty or contain 2 to 16 lengths"},
        {R"({"kind":"rectangle","x":0,"y":0,"strokeDashPattern":[4,0]})",
         "Invalid argument: strokeDashPattern[1] must be greater than 0 and at most 2048"},
        {R"({"kind":"rectangle","x":0,"y":0,"strokeDashOffset":-2049})",
         "Invalid argument: strokeDashOffset must be a number from -2048 through 2048"},
        {R"({"kind":"rectangle","x":0,"y":0,"width":3,"height":9})",
         "Invalid argument: Shape width and height must both be greater than 3"},
        {R"({"kind":"rectangle","x":0,"y":0,"width":9,"height":-9})",
         "Invalid argument: Shape width and height must both be greater than 3"},
        // Each number is finite, the far corner would not be: the position is
        // refused before any corner is worked out.
        {R"({"kind":"rectangle","x":1e308,"y":0,"width":1e308,"height":9})",
         "Invalid argument: x must be between -1000000 and 1000000"},
        {R"({"kind":"rectangle","x":0,"y":0,"width":9,"height":2e6})",
         "Invalid argument: height must be between -1000000 and 1000000"},
    };
    // Values sit just outside their limits where the edge matters: 0.09 against a least stroke
    // width of 0.1, a single dash length against a least of 2, and a width of 3, which must be
    // exceeded and not just reached. The index in strokeDashPattern[1] counts from zero and names
    // the second length.
    for (const RejectedArguments& rejected : cases)
        EXPECT_EQ(error(u"nilt.shape.create"_s, rejected.arguments), QString::fromUtf8(rejected.error))
            << rejected.arguments;
    // Counted once after the loop, so a layer or undo step left by any of the refused calls would
    // show here.
    EXPECT_EQ(document().layers.size(), initialLayerCount);
    EXPECT_EQ(document().history.size(), initialHistoryCount);
}

// A wrong type is not treated alike everywhere: a number for strokeCap is passed over here, while
// text for strokeWidth is an error in the table above.
TEST_F(ShapeTools, CreateWithTheRequiredArgumentsAnswersTheNewLayer)
{
    // No bound against the canvas, and 3.5 is enough.
    const NiltJSONObject created =
        object(u"nilt.shape.create"_s, R"({"kind":"ellipse","x":-20,"y":-20,"width":3.5,"height":4,"strokeCap":3})");
    // Fatal, because the selected layer is dereferenced next.
    ASSERT_EQ(document().layers.size(), initialLayerCount + 1);
    const ImageEditorLayer layer = *document().selectedLayer();
    EXPECT_EQ(created.at(u"created"_s), NiltJSONValue(true));
    // Ids are answered in upper case and without the braces that QUuid adds by default.
    EXPECT_EQ(text(created, u"layerId"_s), layer.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(created.at(u"selectedLayerId"_s), created.at(u"layerId"_s));
    EXPECT_EQ(number(created, u"historyCount"_s), double(initialHistoryCount + 1));
    EXPECT_EQ(text(created, u"status"_s), status());
    EXPECT_EQ(text(created, u"kind"_s), u"ellipse"_s);
    EXPECT_EQ(text(created, u"fillKind"_s), u"solid"_s);
    // For a solid fill the gradient is present as null, not left out of the reply.
    EXPECT_TRUE(created.at(u"fillGradient"_s).isNull());
    // A cap that is no text counts as not given: the tool's own applies.
    EXPECT_EQ(text(created, u"strokeCap"_s), u"round"_s);
    // Position and size in the answer are those of the layer's frame, so they are compared with
    // the layer and not with the numbers sent.
    EXPECT_EQ(number(created, u"x"_s), layer.frame.left());
    EXPECT_EQ(number(created, u"width"_s), layer.frame.width());
}

TEST_F(ShapeTools, CreateTakesStyleCornersAndGradients)
{
    // The size is well above the minimum and the style values differ from one another, so a value
    // stored in the wrong field would show.
    createRectangle(R"({"kind":"rectangle","x":10,"y":10,"width":60,"height":40,"cornerRadius":8,
        "fillColor":{"red":1,"green":0,"blue":0},"fillOpacity":0.25,"strokeWidth":12,"strokeJoin":"bevel",
        "strokeDashPattern":[4,2,1],"strokeDashOffset":3})");
    ImageEditorShapeContent shape = selectedShape();
    // A colour sent without alpha is opaque. Transparency is kept apart, in fillOpacity.
    EXPECT_EQ(shape.fillColor, (RGBAColor{1, 0, 0, 1}));
    EXPECT_EQ(shape.fillOpacity, 0.25);
    EXPECT_EQ(shape.strokeWidth, 12);
    EXPECT_EQ(shape.strokeJoin, ImageEditorStrokeJoin::bevel);
    // An odd number of lengths is stored as sent, not doubled into pairs.
    EXPECT_EQ(shape.strokeDashPattern, (std::vector<double>{4, 2, 1}));

    const NiltJSONObject description = object(u"nilt.shape.get"_s);
    // One radius is described in both forms: as the single number and as four equal corners, with
    // usesIndependentCornerRadii false.
    EXPECT_EQ(number(description, u"cornerRadius"_s), 8);
    EXPECT_EQ(description.at(u"cornerRadii"_s),
              NiltJSONValue(
                  NiltJSONObject{{u"topLeft"_s, 8}, {u"topRight"_s, 8}, {u"bottomRight"_s, 8}, {u"bottomLeft"_s, 8}}));
    EXPECT_EQ(description.at(u"usesIndependentCornerRadii"_s), NiltJSONValue(false));
    // A rectangle is closed, and end decorations are for open paths only.
    EXPECT_EQ(description.at(u"supportsStrokeDecorations"_s), NiltJSONValue(false));

    // A gradient without a kind is linear; the centre's missing half is 0.5.
    createRectangle(R"({"kind":"rectangle","x":10,"y":10,"width":60,"height":40,
        "fillGradient":{"startColor":{"red":0,"green":0,"blue":0,"alpha":0.99995},"endColor":{"red":1,"green":1,"blue":1},"centerX":2,"angle":45}})");
    // The start colour's alpha of 0.99995 was accepted although the rule asks for 1, so a tiny
    // shortfall is tolerated; 0.5 is refused in the table above.
    shape = selectedShape();
    ASSERT_TRUE(shape.fillGradient);
    EXPECT_EQ(shape.fillGradient->style, ImageEditorGradientFillStyle::linear);
    // The centre may lie outside the shape's 0 to 1 range: 2 is kept as given and not pulled back
    // to the edge.
    EXPECT_EQ(shape.fillGradientCenter, QPointF(2, 0.5));
    const NiltJSONObject gradient = member(object(u"nilt.shape.get"_s), u"fillGradient"_s);
    EXPECT_EQ(number(gradient, u"angle"_s), 45);
    EXPECT_EQ(number(gradient, u"centerX"_s), 2);
    // A gradient given by two colours is described as two stops as well, so a reader of stops
    // needs no special case.
    EXPECT_EQ(gradient.at(u"stops"_s).arrayValue()->size(), 2u);
    EXPECT_EQ(number(member(gradient, u"endColor"_s), u"red"_s), 1);

    // The list form allows alpha in each stop, as in the middle one with 0.5, whereas startColor
    // and endColor must be opaque.
    createRectangle(R"({"kind":"rectangle","x":10,"y":10,"width":60,"height":40,"fillKind":"radialGradient",
        "fillGradient":{"stops":[{"position":0,"color":{"red":1,"green":0,"blue":0}},{"position":0.5,"midpoint":0.3,"color":{"red":0,"green":1,"blue":0,"alpha":0.5}},{"position":1,"color":{"red":0,"green":0,"blue":1}}]}})");
    EXPECT_EQ(text(object(u"nilt.shape.get"_s), u"fillKind"_s), u"radialGradient"_s);
    EXPECT_EQ(selectedShape().fillGradient->colorStops->size(), 3u);
}

TEST_F(ShapeTools, GetIsInactiveWithoutASelectedShape)
{
    EXPECT_EQ(object(u"nilt.shape.get"_s), (NiltJSONObject{{u"active"_s, false}}));
    // Adds a layer that is no shape, so the next query shows that a layer of another kind also
    // reads as inactive. The unknown argument in it is ignored.
    ASSERT_TRUE(call(u"nilt.text.create"_s, R"({"text":"Hello"})"));
    EXPECT_EQ(object(u"nilt.shape.get"_s, R"({"ignored":1})"), (NiltJSONObject{{u"active"_s, false}}));
}

TEST_F(ShapeTools, UpdateChangesOnlyWhatIsGiven)
{
    // The same empty arguments give two different errors: without a shape the missing layer is
    // reported, and with one selected, that nothing changed.
    EXPECT_EQ(error(u"nilt.shape.update"_s, "{}"), u"No selected shape layer"_s);
    createRectangle(
        R"({"kind":"rectangle","x":10,"y":10,"width":60,"height":40,"fillOpacity":1,"strokeOpacity":0.2,"strokeWidth":2})");
    // Taken after the setup, so only the updates below count.
    const std::size_t historyCount = document().history.size();

    EXPECT_EQ(error(u"nilt.shape.update"_s, "{}"), u"Shape update made no changes"_s);
    // Both corner forms fail before anything else is read.
    EXPECT_EQ(error(u"nilt.shape.update"_s, R"({"strokeWidth":900,"cornerRadius":1,"cornerRadii":1})"),
              u"Invalid argument: Use either cornerRadius or cornerRadii, not both"_s);
    EXPECT_EQ(
        error(u"nilt.shape.update"_s, R"({"strokeEndDecoration":"openArrow"})"),
        u"Invalid argument: Stroke endpoint decorations require every editable shape target to be an open path"_s);
    // The unknown name is reported although the rectangle could not take a decoration anyway, so
    // the value is checked before the target.
    EXPECT_EQ(
        error(u"nilt.shape.update"_s, R"({"strokeStartDecoration":"arrow"})"),
        u"Invalid argument: strokeStartDecoration must be none, openArrow, filledArrow, filledTriangle, filledDiamond, or filledCircle"_s);
    EXPECT_EQ(document().history.size(), historyCount);

    // The argument opacity sets the fill's opacity, here from 1 to 0.5, while the stroke has its
    // own, raised from 0.2 to 1.
    EXPECT_EQ(object(u"nilt.shape.update"_s, R"({"opacity":0.5,"strokeOpacity":1})"),
              (NiltJSONObject{{u"updatedLayerCount"_s, 1}}));
    ImageEditorShapeContent shape = selectedShape();
    EXPECT_EQ(shape.fillOpacity, 0.5);
    EXPECT_EQ(shape.strokeOpacity, 1);
    // Not among the arguments, so it must still be the 2 it was created with.
    EXPECT_EQ(shape.strokeWidth, 2);
    // Two properties changed in one call make a single undo step.
    EXPECT_EQ(document().history.size(), historyCount + 1);

    // A gradient kind on a solid shape runs from its fill to the background.
    viewModel->colors.backgroundColor = RGBAColor{0, 0, 1, 1};
    // Update accepts a gradient kind alone because the shape's own fill can supply the colours;
    // create refuses the same request without a gradient.
    ASSERT_TRUE(call(u"nilt.shape.update"_s, R"({"fillKind":"diamondGradient"})"));
    shape = selectedShape();
    ASSERT_TRUE(shape.fillGradient);
    EXPECT_EQ(shape.fillGradient->style, ImageEditorGradientFillStyle::diamond);
    const NiltJSONObject gradient = member(object(u"nilt.shape.get"_s), u"fillGradient"_s);
    // The solid colour stays stored beside the gradient, which is why it can be compared with the
    // gradient's start.
    EXPECT_EQ(member(gradient, u"startColor"_s), automationColorObject(shape.fillColor));
    EXPECT_EQ(member(gradient, u"endColor"_s), automationColorObject(RGBAColor{0, 0, 1, 1}));

    // A new gradient without a kind keeps the style the shape shows.
    ASSERT_TRUE(call(
        u"nilt.shape.update"_s,
        R"({"fillGradient":{"startColor":{"red":1,"green":1,"blue":0},"endColor":{"red":0,"green":1,"blue":1}}})"));
    // Create would have made this one linear, since it has no earlier style to keep.
    EXPECT_EQ(selectedShape().fillGradient->style, ImageEditorGradientFillStyle::diamond);
    ASSERT_TRUE(
        call(u"nilt.shape.update"_s,
             R"({"fillKind":"solid","cornerRadii":{"topLeft":4,"topRight":0,"bottomRight":2,"bottomLeft":0}})"));
    shape = selectedShape();
    // Going back to solid drops the gradient altogether.
    EXPECT_FALSE(shape.fillGradient);
    // The corners 4, 0, 2 and 0 differ, so no single radius describes them.
    EXPECT_EQ(object(u"nilt.shape.get"_s).at(u"usesIndependentCornerRadii"_s), NiltJSONValue(true));
}

// Create and update read the corner and stroke line arguments alike: the
// same arguments give the same shape either way.
TEST_F(ShapeTools, CreateAndUpdateTakeCornersAndStrokeLinesAlike)
{
    // A list of members without braces, so it can follow other members in create or stand alone in
    // update. The line break inside the raw string is plain white space to JSON.
    const char* style = R"("cornerRadius":6,"cornerSmoothing":0.4,"strokeJoin":"round","strokeWidth":5,
        "strokeMiterLimit":8,"strokeDashPattern":[3,1],"strokeDashOffset":2)";
    createRectangle(
        (std::string(R"({"kind":"rectangle","x":10,"y":10,"width":60,"height":40,)") + style + "}").c_str());
    // Copied before the second rectangle is made, which then becomes the selected shape.
    const ImageEditorShapeContent created = selectedShape();
    createRectangle(R"({"kind":"rectangle","x":10,"y":10,"width":60,"height":40})");
    // Goes to the second, plain rectangle only; the first keeps the style it was created with.
    ASSERT_TRUE(call(u"nilt.shape.update"_s, (std::string("{") + style + "}").c_str()));
    const ImageEditorShapeContent updated = selectedShape();
    // Fixed values come first: comparing the two shapes alone would also succeed if both calls had
    // ignored the arguments.
    EXPECT_EQ(updated.cornerRadius, 6);
    EXPECT_EQ(updated.strokeJoin, ImageEditorStrokeJoin::round);
    EXPECT_EQ(updated.strokeDashPattern, (std::vector<double>{3, 1}));
    // Only the fields named in the shared arguments are compared, one by one, so a failure names
    // the argument that was read differently.
    EXPECT_EQ(updated.cornerRadius, created.cornerRadius);
    EXPECT_EQ(updated.cornerSmoothing, created.cornerSmoothing);
    EXPECT_EQ(updated.strokeJoin, created.strokeJoin);
    EXPECT_EQ(updated.strokeWidth, created.strokeWidth);
    EXPECT_EQ(updated.strokeMiterLimit, created.strokeMiterLimit);
    EXPECT_EQ(updated.strokeDashPattern, created.strokeDashPattern);
    EXPECT_EQ(updated.strokeDashOffset, created.strokeDashOffset);
}

TEST_F(ShapeTools, EndpointDecorationsGoOnEveryOpenPath)
{
    // The two paths lie about 70 units or more apart, so the second starts a path of its own and
    // does not continue the first.
    ASSERT_TRUE(call(u"nilt.path.action"_s, R"({"action":"create","points":[{"x":10,"y":10},{"x":60,"y":30}]})"));
    // Kept now, since creating the second path moves the selection to it.
    const QUuid first = *document().selectedLayerID;
    ASSERT_TRUE(call(u"nilt.path.action"_s, R"({"action":"create","points":[{"x":10,"y":100},{"x":60,"y":130}]})"));
    // The selection is widened by editing a copy of the document and assigning it back whole. The
    // second path stays the primary selected layer while the first joins the set.
    ImageEditorDocument selectingBoth = document();
    selectingBoth.selectedLayerIDs.insert(first);
    viewModel->document = selectingBoth;

    // True only because both selected shapes are open paths.
    EXPECT_EQ(object(u"nilt.shape.get"_s).at(u"supportsStrokeDecorations"_s), NiltJSONValue(true));
    EXPECT_EQ(object(u"nilt.shape.update"_s, R"({"strokeStartDecoration":"filledCircle"})"),
              (NiltJSONObject{{u"updatedLayerCount"_s, 2}}));
    // Goes through the layers and not the selection, so each path is checked by itself; layers
    // without shape content are passed over.
    for (const ImageEditorLayer& layer : document().layers) {
        if (const auto shape = layer.shapeContent()) {
            EXPECT_EQ(shape->strokeStartDecoration, ImageEditorStrokeDecoration::filledCircle);
        }
    }
}

} // namespace
} // namespace nilt
