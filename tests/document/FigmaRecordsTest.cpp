/*
 * Pins how the Figma records are read from JSON, repaired and written back. Reading gives an
 * optional, empty when a required key is missing or a value has the wrong type, while absent or
 * null optional keys are accepted. Round trips through toJson and fromJson show that accepted
 * records lose nothing. Size constraints and import scales also have rules of their own, for
 * contradictory limits and for values out of range.
 */
#include "document/figma/NiltFigmaComponentProperty.h"
#include "document/figma/NiltFigmaComponentRole.h"
#include "document/figma/NiltFigmaImageFillMetadata.h"
#include "document/figma/NiltFigmaSizeConstraints.h"
#include "document/figma/NiltFigmaVariableBinding.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

// Text that does not parse becomes an empty object, which reads as valid size constraints but is
// refused where a key is required. Literals in refusal checks must therefore be valid JSON for the
// refusal to mean anything.
QJsonValue figmaRecordsParse(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

constexpr double figmaRecordsInf = std::numeric_limits<double>::infinity();
constexpr double figmaRecordsNan = std::numeric_limits<double>::quiet_NaN();

TEST(FigmaComponentRole, StoredAsFigmaNodeTypeNames)
{
    EXPECT_EQ(fromString<NiltFigmaComponentRole>(u"COMPONENT_SET"), NiltFigmaComponentRole::componentSet);
    EXPECT_EQ(toString(NiltFigmaComponentRole::instance), "INSTANCE");
    // Matching is exact: neither the enumerator's own spelling nor a lower-case form is accepted
    // in place of the stored name.
    EXPECT_FALSE(fromString<NiltFigmaComponentRole>(u"componentSet"));
    EXPECT_FALSE(fromString<NiltFigmaComponentRole>(u"component"));
}

TEST(FigmaSizeConstraints, ConflictsAndTheirResolution)
{
    using C = NiltFigmaSizeConstraintConflict;
    struct Case {
        NiltFigmaSizeConstraints constraints;
        std::vector<C> conflicts;
    };
    // Values run minimum width, maximum width, minimum height, maximum height. A conflict needs a
    // finite minimum strictly above a finite maximum: 200 over 100 conflicts, 100 over 100 does
    // not, and an infinite minimum over 10 is ignored. With both axes in conflict, width is listed
    // before height.
    const Case cases[] = {
        {{200, 100, {}, {}}, {C::width}},
        {{100, 100, {}, {}}, {}},
        {{500, {}, {}, {}}, {}},
        {{figmaRecordsInf, 10, figmaRecordsNan, 5}, {}},
        {{500, figmaRecordsInf, {}, {}}, {}},
        {{3, 2, 9, 1}, {C::width, C::height}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.constraints.conflicts(), c.conflicts);
        const NiltFigmaSizeConstraints resolved = c.constraints.resolvingConflicts();
        EXPECT_TRUE(resolved.conflicts().empty());
        // Minimums never move (a NaN counts as itself here).
        const auto same = [](std::optional<double> a, std::optional<double> b) {
            return a == b || (a && b && std::isnan(*a) && std::isnan(*b));
        };
        EXPECT_TRUE(same(resolved.minWidth, c.constraints.minWidth));
        EXPECT_TRUE(same(resolved.minHeight, c.constraints.minHeight));
    }
    // Resolving raises the maximum to the minimum, here from 100 to 200.
    EXPECT_EQ(NiltFigmaSizeConstraints({200, 100, {}, {}}).resolvingConflicts().maxWidth, 200);

    NiltFigmaSizeConstraints one;
    one.setValue(4, NiltFigmaSizeConstraintField::maxHeight);
    EXPECT_EQ(one.maxHeight, 4);
    EXPECT_FALSE(one.isEmpty());
    // Setting nullopt clears the field, which makes the record equal to an unconstrained one
    // again.
    one.setValue(std::nullopt, NiltFigmaSizeConstraintField::maxHeight);
    EXPECT_TRUE(one.isEmpty());
    EXPECT_EQ(one, NiltFigmaSizeConstraints::unconstrained());

    EXPECT_EQ(localizationKey(NiltFigmaSizeConstraintField::minHeight), "imageEditor.properties.figmaMinHeight");
    EXPECT_FALSE(fromString<NiltFigmaSizeConstraintField>(u"MinHeight"));
    // A conflict maps to the maximum of its axis, the side that resolving moves.
    EXPECT_EQ(maximumField(C::height), NiltFigmaSizeConstraintField::maxHeight);
}

TEST(FigmaSizeConstraints, StoredFormHasOnlyTheSetKeys)
{
    EXPECT_TRUE(toJson(NiltFigmaSizeConstraints::unconstrained()).isEmpty());
    const auto empty = fromJson<NiltFigmaSizeConstraints>(figmaRecordsParse("{}"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());

    // A null limit reads as absent, and writing the record back drops its key rather than storing
    // null.
    const auto one = fromJson<NiltFigmaSizeConstraints>(figmaRecordsParse(R"({"minWidth":10,"maxHeight":null})"));
    ASSERT_TRUE(one);
    EXPECT_EQ(*one, (NiltFigmaSizeConstraints{10, {}, {}, {}}));
    EXPECT_EQ(toJson(*one), figmaRecordsParse(R"({"minWidth":10})").toObject());
    // Numbers in quotes are not converted; one such value refuses the whole record.
    EXPECT_FALSE(fromJson<NiltFigmaSizeConstraints>(figmaRecordsParse(R"({"minWidth":"10"})")));
}

TEST(FigmaImageFillMetadata, DefaultsOfAbsentKeysAndImportScaleFloor)
{
    const auto minimal = fromJson<NiltFigmaImageFillMetadata>(figmaRecordsParse(R"({"imageReference":"abc"})"));
    ASSERT_TRUE(minimal);
    EXPECT_EQ(minimal->imageReference, "abc");
    EXPECT_FALSE(minimal->scaleMode || minimal->imageTransform || minimal->scalingFactor || minimal->rotation
                 || minimal->sourcePixelSize);
    EXPECT_TRUE(minimal->filters.isNeutral());
    EXPECT_EQ(minimal->importScale, 1);
    const QJsonObject written = toJson(*minimal);
    // QJsonObject lists its keys in sorted order, so the expected list is alphabetical. Unset
    // optionals are left out, whereas the filters are written with their seven values even when
    // neutral.
    EXPECT_EQ(written.keys(), (QStringList{"filters", "imageReference", "importScale"}));
    EXPECT_EQ(written.value("filters").toObject().size(), 7);

    struct Case {
        double scale;
        double want;
    };
    // Both make and the reader raise scales below 0.01 to that floor, so 0, -3 and 0.005 become
    // 0.01 while 0.02 is kept.
    for (const Case c : {Case{0, 0.01}, Case{-3, 0.01}, Case{0.005, 0.01}, Case{0.02, 0.02}}) {
        EXPECT_EQ(NiltFigmaImageFillMetadata::make("r", {}, {}, {}, {}, {}, {}, c.scale).importScale, c.want);
        QJsonObject stored = written;
        stored.insert("importScale", c.scale);
        EXPECT_EQ(fromJson<NiltFigmaImageFillMetadata>(stored)->importScale, c.want) << c.scale;
    }
    // Infinity and NaN fall back to 1, not to the floor. JSON has no number for either, so they
    // are given to make alone.
    EXPECT_EQ(NiltFigmaImageFillMetadata::make("r", {}, {}, {}, {}, {}, {}, figmaRecordsInf).importScale, 1);
    EXPECT_EQ(NiltFigmaImageFillMetadata::make("r", {}, {}, {}, {}, {}, {}, figmaRecordsNan).importScale, 1);

    NiltFigmaImageFillMetadata full = *minimal;
    full.scaleMode = "FILL";
    full.imageTransform = NiltFigmaPlanTransform{1, 0.5, 3, -0.5, 1, 4};
    full.scalingFactor = 2;
    full.rotation = 90;
    // Minus zero compares equal to zero, so the shadows value is what makes these filters differ
    // from neutral ones.
    full.filters.tint = -0.0;
    full.filters.shadows = 0.25;
    full.sourcePixelSize = NiltFigmaPlanSize{64, 32};
    EXPECT_FALSE(full.filters.isNeutral());
    EXPECT_EQ(fromJson<NiltFigmaImageFillMetadata>(toJson(full)), full);

    // A missing image reference refuses the record. Filters and transform may be absent, but once
    // present they must be complete: a lone tint or m11 is not filled up with defaults.
    EXPECT_FALSE(fromJson<NiltFigmaImageFillMetadata>(figmaRecordsParse(R"({"scaleMode":"FILL"})")));
    EXPECT_FALSE(
        fromJson<NiltFigmaImageFillMetadata>(figmaRecordsParse(R"({"imageReference":"a","filters":{"tint":0}})")));
    EXPECT_FALSE(fromJson<NiltFigmaImageFillMetadata>(
        figmaRecordsParse(R"({"imageReference":"a","imageTransform":{"m11":1}})")));
}

TEST(FigmaComponentProperty, StoredFormRequiresStringTypeAndValue)
{
    // A null list of preferred values reads as empty and is written back as an array, so the
    // stored form changes although the meaning does not.
    const auto bare = fromJson<NiltFigmaComponentProperty>(
        figmaRecordsParse(R"({"type":"TEXT","value":"Hi","preferredValues":null})"));
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->preferredValues.empty());
    EXPECT_TRUE(toJson(*bare).value("preferredValues").isArray());

    const auto variants = componentPropertiesFromJson(figmaRecordsParse(R"({"Size":{"type":"VARIANT","value":"a",
        "preferredValues":[{"key":"a","name":"Large"},{"key":"b","name":"Small"}]}})"));
    ASSERT_TRUE(variants);
    const NiltFigmaComponentProperty& size = variants->at("Size");
    ASSERT_EQ(size.preferredValues.size(), 2u);
    EXPECT_EQ(size.preferredValues[1], (NiltFigmaComponentPreferredValue{"b", "Small"}));
    // The map keeps property names as its keys, so a round trip must restore the name Size as well
    // as the property under it.
    EXPECT_EQ(componentPropertiesFromJson(toJson(*variants)), *variants);

    // In turn: a value that is a boolean instead of a string, a missing type, and a preferred
    // value without a name. The last shows that one bad list entry refuses the whole property.
    const char* failing[] = {
        R"({"type":"BOOLEAN","value":true})",
        R"({"value":"x"})",
        R"({"type":"VARIANT","value":"a","preferredValues":[{"key":"a"}]})",
    };
    for (const char* json : failing)
        EXPECT_FALSE(fromJson<NiltFigmaComponentProperty>(figmaRecordsParse(json))) << json;
}

TEST(FigmaVariableBinding, IdentityJoinsFieldAndVariable)
{
    const NiltFigmaVariableBinding binding{"fills", "V"};
    // The id is built from both parts, so bindings of one variable to two fields have different
    // ids.
    EXPECT_EQ(binding.id(), "fills:V");
    EXPECT_EQ(fromJson<NiltFigmaVariableBinding>(toJson(binding)), binding);
    EXPECT_FALSE(fromJson<NiltFigmaVariableBinding>(figmaRecordsParse(R"({"field":"fills"})")));
}

} // namespace
} // namespace nilt
