/*
 * Checks how component property values reach layers, starting with the parts: how a text layer
 * gets its name, which properties are valid, what counts as an override, and how one layer takes a
 * new text. The later tests run whole documents through two paths. Applying values looks for
 * member layers that still show the old text and respects locks, while applying overrides takes an
 * explicit list of layer indices with their texts. Layers are compared with copies taken
 * beforehand to show what was left alone.
 */
#include "document/layers/LayerContentImages.h"
#include "editor/ImageEditorTextLayerNames.h"
#include "editor/NiltFigmaComponentPropertyApplication.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

NiltFigmaComponentProperty
componentPropertyApplicationProperty(const char* type, const QString& value,
                                     std::vector<NiltFigmaComponentPreferredValue> preferred = {})
{
    return {QString::fromUtf8(type), value, std::move(preferred)};
}

// With both box sides left at zero the frame follows the measured text, while a box of a given
// size keeps that size when the text changes. The name does not match the text, so a rename after
// retexting shows up.
ImageEditorLayer textLayer(const QString& text, double boxWidth = 0, double boxHeight = 0)
{
    ImageEditorTextContent content;
    content.text = text;
    content.fontSize = 17;
    content.boxWidth = boxWidth;
    content.boxHeight = boxHeight;
    return ImageEditorLayer::text(QStringLiteral("old name"), content, 3, 4);
}

QString textOf(const ImageEditorLayer& layer)
{
    return layer.textContent() ? layer.textContent()->text : QStringLiteral("<not text>");
}

TEST(TextLayerNames, ExcerptIsTheFirstEighteenCharactersAfterTrimming)
{
    // The fallback and the name format both come from the localised strings, so the expectations
    // hold in whatever language the tests run.
    const QString fallback = L10n::string(QStringLiteral("imageEditor.layer.textFallbackName"));
    struct Case {
        QString text;
        QString excerpt;
    };
    // In the first case the two leading spaces go first and then 23 letters are cut to 18, a to r;
    // cutting before trimming would leave only 16 letters. Text that is nothing but white space
    // trims to nothing and takes the fallback.
    const Case cases[] = {
        {QStringLiteral("  abcdefghijklmnopqrstuvw"), QStringLiteral("abcdefghijklmnopqr")},
        {QStringLiteral("short\n"), QStringLiteral("short")},
        {QStringLiteral(" \n\t \n"), fallback},
        {QString(), fallback},
        // A letter with a combining accent and a family emoji are one
        // character each.
        {QStringLiteral("e\u0301") + QStringLiteral("x").repeated(17) + QStringLiteral("y"),
         QStringLiteral("e\u0301") + QStringLiteral("x").repeated(17)},
        {QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467") + QStringLiteral("z").repeated(18),
         QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467") + QStringLiteral("z").repeated(17)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textLayerNameExcerpt(c.text), c.excerpt) << c.text.toStdString();
        EXPECT_EQ(textLayerName(c.text), L10n::format(QStringLiteral("imageEditor.layer.textName"), c.excerpt));
    }
}

// Each refused case breaks a single rule, so its name in the failure message points at that rule.
// TEXT takes an empty value and BOOLEAN only the exact lower-case words, while VARIANT and
// INSTANCE_SWAP refuse values of white space alone. Preferred values are checked for TEXT as well
// as VARIANT: keys must be unique, compared without trimming, and neither key nor name may be
// blank.
TEST(FigmaComponentProperty, ValidityChecksTypeThenPreferredValuesThenValue)
{
    const NiltFigmaComponentPreferredValue a{QStringLiteral("a"), QStringLiteral("A")};
    const NiltFigmaComponentPreferredValue b{QStringLiteral("b"), QStringLiteral("B")};
    struct Case {
        const char* name;
        NiltFigmaComponentProperty property;
        bool valid;
    };
    const Case cases[] = {
        {"text, empty value", componentPropertyApplicationProperty("TEXT", QString()), true},
        {"lower-case type", componentPropertyApplicationProperty("text", QStringLiteral("x")), false},
        {"unknown type", componentPropertyApplicationProperty("NUMBER", QStringLiteral("1")), false},
        {"boolean false", componentPropertyApplicationProperty("BOOLEAN", QStringLiteral("false")), true},
        {"boolean true", componentPropertyApplicationProperty("BOOLEAN", QStringLiteral("true")), true},
        {"boolean capitalised", componentPropertyApplicationProperty("BOOLEAN", QStringLiteral("True")), false},
        {"variant of one space", componentPropertyApplicationProperty("VARIANT", QStringLiteral(" ")), false},
        {"variant", componentPropertyApplicationProperty("VARIANT", QStringLiteral("Large"), {a, b}), true},
        {"instance swap blank", componentPropertyApplicationProperty("INSTANCE_SWAP", QStringLiteral("\n")), false},
        {"instance swap", componentPropertyApplicationProperty("INSTANCE_SWAP", QStringLiteral("1:2")), true},
        {"repeated key",
         componentPropertyApplicationProperty("VARIANT", QStringLiteral("Large"),
                                              {a, {QStringLiteral("a"), QStringLiteral("Z")}}),
         false},
        {"keys differing by spaces are different",
         componentPropertyApplicationProperty("VARIANT", QStringLiteral("L"),
                                              {a, {QStringLiteral(" a"), QStringLiteral("Z")}}),
         true},
        {"blank name",
         componentPropertyApplicationProperty("TEXT", QStringLiteral("x"),
                                              {{QStringLiteral("k"), QStringLiteral("   ")}}),
         false},
        {"blank key",
         componentPropertyApplicationProperty("TEXT", QStringLiteral("x"), {{QStringLiteral(""), QStringLiteral("n")}}),
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isValid(c.property), c.valid) << c.name;
}

// The comparison covers type, value and preferred values including their order. Values are
// compared by canonical equivalence, so U+00E9 equals a plain e followed by the combining accent
// U+0301. A name the layer does not hold yet counts as a change, even in the Color case, which
// pastes exactly what Size holds.
TEST(FigmaComponentProperty, AnOverrideIsAChangeUnlessItEqualsTheCurrentProperty)
{
    const NiltFigmaComponentPreferredValue a{QStringLiteral("a"), QStringLiteral("A")};
    const NiltFigmaComponentPreferredValue b{QStringLiteral("b"), QStringLiteral("B")};
    ImageEditorLayer layer = ImageEditorLayer::group(QStringLiteral("Card"), {10, 10});
    layer.niltFigma.edit().niltFigmaComponentProperties[QStringLiteral("Size")] =
        componentPropertyApplicationProperty("VARIANT", QStringLiteral("Caf\u00e9"), {a, b});
    struct Case {
        const char* name;
        QString propertyName;
        NiltFigmaComponentProperty pasted;
        bool change;
    };
    const Case cases[] = {
        {"equal", QStringLiteral("Size"),
         componentPropertyApplicationProperty("VARIANT", QStringLiteral("Caf\u00e9"), {a, b}), false},
        {"canonically equal value", QStringLiteral("Size"),
         componentPropertyApplicationProperty("VARIANT", QStringLiteral("Cafe\u0301"), {a, b}), false},
        {"preferred values reordered", QStringLiteral("Size"),
         componentPropertyApplicationProperty("VARIANT", QStringLiteral("Caf\u00e9"), {b, a}), true},
        {"other value", QStringLiteral("Size"),
         componentPropertyApplicationProperty("VARIANT", QStringLiteral("Small"), {a, b}), true},
        {"other type", QStringLiteral("Size"),
         componentPropertyApplicationProperty("TEXT", QStringLiteral("Caf\u00e9"), {a, b}), true},
        {"missing name", QStringLiteral("Color"),
         componentPropertyApplicationProperty("VARIANT", QStringLiteral("Caf\u00e9"), {a, b}), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isNiltFigmaComponentPropertyOverrideChange(layer, c.propertyName, c.pasted), c.change) << c.name;
}

TEST(FigmaComponentProperty, RetextingFollowsTheTextWithSizeImageFrameKindAndName)
{
    ImageEditorLayer layer = textLayer(QStringLiteral("Hello"));
    const QPointF origin = layer.frame.topLeft();
    // Only the text differs from the layer's content, so the later comparison also proves that
    // font size and box settings survive.
    ImageEditorTextContent expected = *layer.textContent();
    expected.text = QStringLiteral("A much longer greeting");
    const QSizeF newSize = expected.measuredSize();
    // If both texts measured the same, the size checks below would pass without any resizing, so
    // the test stops here.
    ASSERT_NE(newSize, layer.frame.size());
    layer.setMask(makeWhiteImage({5, 5}));
    layer.maskFeatherSamplingScale = 2;

    retextNiltFigmaTextLayer(layer, expected.text);
    EXPECT_EQ(layer.textContent(), expected);
    EXPECT_EQ(layer.frame, QRectF(origin, newSize));
    EXPECT_EQ(layer.image.size, newSize);
    ASSERT_TRUE(layer.image.hasBitmap());
    EXPECT_EQ(layer.image.bitmap.pixel(0, 0), 0u);
    EXPECT_EQ(layer.name, textLayerName(expected.text));
    // A mask of another size is redrawn to fill the new size.
    ASSERT_TRUE(layer.mask);
    EXPECT_EQ(layer.mask->size, newSize);
    const QImage mask = layer.mask->bitmap;
    // The far corner is read because a mask copied over unscaled would cover only the top left.
    EXPECT_EQ(qRed(mask.pixel(mask.width() - 1, mask.height() - 1)), 255);
    EXPECT_EQ(layer.maskFeatherSamplingScale, 2);

    // A box keeps the size, so a mask of that size is kept as it is.
    ImageEditorLayer boxed = textLayer(QStringLiteral("Hello"), 40, 20);
    boxed.setMask(makeWhiteImage(boxed.frame.size()));
    const PlatformImage keptMask = *boxed.mask;
    retextNiltFigmaTextLayer(boxed, QStringLiteral("Bye"));
    EXPECT_EQ(boxed.mask, keptMask);

    ImageEditorLayer pixels = ImageEditorLayer::make(QStringLiteral("Pixels"), {4, 4});
    const ImageEditorLayer before = pixels;
    retextNiltFigmaTextLayer(pixels, QStringLiteral("Bye"));
    EXPECT_EQ(pixels, before);
}

// A component group with member text layers; one member keeps its pixels
// locked, one sits in a locked group, one was edited by the user, and one
// text layer with the old text is no member at all.
struct Component {
    ImageEditorDocument document;
    // Copies of a layer keep its ID, so these still find the layers after they were copied into
    // the document and changed there.
    QUuid card, plain, pixelLocked, inLockedGroup, edited, outsider;

    Component()
    {
        ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Card"), {200, 200});
        group.niltFigma.edit().niltFigmaComponentProperties[QStringLiteral("Title")] =
            componentPropertyApplicationProperty("TEXT", QStringLiteral("Caf\u00e9"));
        ImageEditorLayer lockedGroup = ImageEditorLayer::group(QStringLiteral("Locked"), {200, 200});
        // The lock sits on the parent alone: the member inside it is not locked itself, so sparing
        // that member takes a look at its enclosing group.
        lockedGroup.isLocked = true;
        lockedGroup.groupID = group.id;
        card = group.id;
        auto member = [&](const QString& text, const QUuid& parent) {
            ImageEditorLayer layer = textLayer(text);
            layer.groupID = parent;
            return layer;
        };
        ImageEditorLayer a = member(QStringLiteral("Cafe\u0301"), card); // canonically the old value
        ImageEditorLayer b = member(QStringLiteral("Caf\u00e9"), card);
        b.locksPixels = true;
        ImageEditorLayer c = member(QStringLiteral("Caf\u00e9"), lockedGroup.id);
        // Differs from the old value only by the case of its first letter, which is enough to
        // count as the user's own text, unlike another spelling of the accent.
        ImageEditorLayer d = member(QStringLiteral("caf\u00e9"), card);
        ImageEditorLayer e = textLayer(QStringLiteral("Caf\u00e9"));
        plain = a.id, pixelLocked = b.id, inLockedGroup = c.id, edited = d.id, outsider = e.id;
        // Groups come after the layers they hold, which puts the card last, at index 6 of 7
        // layers.
        document.layers = {e, a, b, c, d, lockedGroup, group};
    }
    qsizetype indexOf(const QUuid& id) const
    {
        for (qsizetype i = 0; i < qsizetype(document.layers.size()); ++i) {
            if (document.layers[std::size_t(i)].id == id)
                return i;
        }
        return -1;
    }
    // The ID must belong to this document: the -1 of a failed search would turn into a huge index
    // here.
    const ImageEditorLayer& layer(const QUuid& id) const { return document.layers[std::size_t(indexOf(id))]; }
    std::set<QUuid> members() const { return {plain, pixelLocked, inLockedGroup, edited}; }
};

// The property is replaced in each case, even by one of another type, but the plain member follows
// only when the new value is TEXT and differs canonically from the old one.
TEST(FigmaComponentProperty, ATextValueChangeRetextsOnlyUnlockedMembersShowingTheOldText)
{
    struct Case {
        const char* name;
        NiltFigmaComponentProperty applied;
        bool retextsPlainMember;
    };
    const Case cases[] = {
        {"new text", componentPropertyApplicationProperty("TEXT", QStringLiteral("Tea")), true},
        {"same text", componentPropertyApplicationProperty("TEXT", QStringLiteral("Caf\u00e9")), false},
        {"canonically same text", componentPropertyApplicationProperty("TEXT", QStringLiteral("Cafe\u0301")), false},
        {"boolean", componentPropertyApplicationProperty("BOOLEAN", QStringLiteral("true")), false},
    };
    for (const Case& c : cases) {
        Component comp;
        const ImageEditorDocument before = comp.document;
        applyNiltFigmaComponentPropertyValues(comp.document, {{QStringLiteral("Title"), c.applied}},
                                              comp.indexOf(comp.card), comp.members());
        EXPECT_EQ(comp.layer(comp.card).niltFigma->niltFigmaComponentProperties.at(QStringLiteral("Title")), c.applied)
            << c.name;
        if (c.retextsPlainMember) {
            EXPECT_EQ(textOf(comp.layer(comp.plain)), c.applied.value) << c.name;
            EXPECT_EQ(comp.layer(comp.plain).name, textLayerName(c.applied.value)) << c.name;
        }
        // Indices found in the changed document are used on the copy, which works because applying
        // values keeps the layers in order.
        for (const QUuid& id : {comp.pixelLocked, comp.inLockedGroup, comp.edited, comp.outsider})
            EXPECT_EQ(comp.layer(id), before.layers[std::size_t(comp.indexOf(id))]) << c.name;
        if (!c.retextsPlainMember) {
            EXPECT_EQ(comp.layer(comp.plain), before.layers[std::size_t(comp.indexOf(comp.plain))]) << c.name;
        }
    }
}

TEST(FigmaComponentProperty, ValuesAreAppliedInOrderAndMissingNamesAdded)
{
    Component comp;
    applyNiltFigmaComponentPropertyValues(
        comp.document,
        {{QStringLiteral("Title"), componentPropertyApplicationProperty("TEXT", QStringLiteral("Tea"))},
         {QStringLiteral("Title"), componentPropertyApplicationProperty("TEXT", QStringLiteral("Milk"))},
         {QStringLiteral("Dark"), componentPropertyApplicationProperty("BOOLEAN", QStringLiteral("false"))}},
        comp.indexOf(comp.card), comp.members());
    // The second change found the text the first one had written.
    EXPECT_EQ(textOf(comp.layer(comp.plain)), QStringLiteral("Milk"));
    // Title is overwritten rather than added twice, so two names remain: Title and Dark.
    EXPECT_EQ(comp.layer(comp.card).niltFigma->niltFigmaComponentProperties.size(), 2u);
    EXPECT_EQ(comp.layer(comp.card).niltFigma->niltFigmaComponentProperties.at(QStringLiteral("Dark")).value,
              QStringLiteral("false"));
}

// With an empty member set the component at index 1 stands for itself and is retexted, as its own
// text equals the old value. The layer at index 0 shows the same text but stays, so a matching
// text alone is not enough.
TEST(FigmaComponentProperty, WithoutMembersOnlyATextComponentLayerItselfIsRetexted)
{
    ImageEditorDocument document;
    ImageEditorLayer component = textLayer(QStringLiteral("Caf\u00e9"));
    component.niltFigma.edit().niltFigmaComponentProperties[QStringLiteral("Title")] =
        componentPropertyApplicationProperty("TEXT", QStringLiteral("Caf\u00e9"));
    const ImageEditorLayer sameText = textLayer(QStringLiteral("Caf\u00e9"));
    document.layers = {sameText, component};
    applyNiltFigmaComponentPropertyValues(
        document, {{QStringLiteral("Title"), componentPropertyApplicationProperty("TEXT", QStringLiteral("Tea"))}}, 1,
        {});
    EXPECT_EQ(textOf(document.layers[1]), QStringLiteral("Tea"));
    EXPECT_EQ(document.layers[0], sameText);
}

// Here the caller has already chosen the layers, so the pixel-locked one and the one in the locked
// group both take their new texts. The plain member still shows the old title, yet stays unchanged
// because it is not listed.
TEST(FigmaComponentProperty, OverridesAreStoredAndTheListedTextLayersRetextedWithoutLockTests)
{
    Component comp;
    const ImageEditorDocument before = comp.document;
    const qsizetype cardIndex = comp.indexOf(comp.card);
    // The list also names the card itself, which is a group, and index 7, one past the last layer;
    // both entries must be skipped.
    applyNiltFigmaComponentPropertyOverrides(
        comp.document,
        {{QStringLiteral("Size"), componentPropertyApplicationProperty("VARIANT", QStringLiteral("Large"))}}, cardIndex,
        {{comp.indexOf(comp.pixelLocked), QStringLiteral("Tea")},
         {comp.indexOf(comp.inLockedGroup), QStringLiteral("Milk")},
         {cardIndex, QStringLiteral("not a text layer")},
         {qsizetype(before.layers.size()), QStringLiteral("out of range")}});
    const auto& properties = comp.layer(comp.card).niltFigma->niltFigmaComponentProperties;
    // Overrides are merged by name: Size is added, and Title, which the list does not mention,
    // keeps its value.
    EXPECT_EQ(properties.at(QStringLiteral("Title")).value, QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(properties.at(QStringLiteral("Size")).value, QStringLiteral("Large"));
    EXPECT_EQ(textOf(comp.layer(comp.pixelLocked)), QStringLiteral("Tea"));
    EXPECT_EQ(textOf(comp.layer(comp.inLockedGroup)), QStringLiteral("Milk"));
    EXPECT_TRUE(comp.layer(comp.card).isGroup());
    EXPECT_EQ(comp.layer(comp.plain), before.layers[std::size_t(comp.indexOf(comp.plain))]);
}

} // namespace
} // namespace nilt
