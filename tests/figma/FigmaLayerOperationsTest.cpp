// What an imported Figma layer keeps, changed and copied through the view
// model: component property diagnosis and writes, the image fill's
// placement, and the source and fill texts put on the clipboard.
#include "figma/FigmaInstanceFixture.h"

#include "document/ImageEditorTextContent.h"
#include "document/figma/NiltFigmaComponentPropertyDiagnosis.h"
#include "editor/ImageEditorViewModel.h"
#include "figma/ImageEditorFigmaComponentPropertyEditing.h"
#include "figma/ImageEditorFigmaImageFillOperations.h"
#include "platform/L10n.h"
#include "platform/PlatformImage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace nilt {
namespace {

using Code = NiltFigmaComponentPropertyDiagnosticCode;
using Editor = NiltFigmaComponentPropertyEditorKind;
using Result = NiltFigmaComponentPropertyUpdateResult;
using Component = NiltFigmaImageFillTransformComponent;

// Takes plain literals so that the tables below stay readable. Leaving out the preferred values
// gives an empty list, which for a variant is a case of its own and not a neutral default.
NiltFigmaComponentProperty property(const char* type, const char* value,
                                    std::vector<NiltFigmaComponentPreferredValue> preferred = {})
{
    return {QString::fromUtf8(type), QString::fromUtf8(value), std::move(preferred)};
}

// The key comes first, then the name. The order matters in the tables below, where both are often
// short digits or letters.
NiltFigmaComponentPreferredValue pv(const char* key, const char* name)
{
    return {QString::fromUtf8(key), QString::fromUtf8(name)};
}

// The list is passed by value, so each property gets its own copy and no test can change what
// another sees.
const std::vector<NiltFigmaComponentPreferredValue> primarySecondary{pv("1", "Primary"), pv("2", "Secondary")};

TEST(FigmaComponentPropertyDiagnosis, PicksTheEditorAndNamesTheFirstDefect)
{
    // The fields writable and editor are separate answers: a property can be shown read-only and
    // still accept a write. An empty selection means the picker has no candidate to mark.
    struct Case {
        const char* name;
        NiltFigmaComponentProperty property;
        Editor editor;
        bool writable;
        std::optional<Code> code;
        std::optional<QString> selection;
    };
    // Three groups of outcomes. A value that does not fit leaves the property writable: "True" is
    // shown read-only, an orphan or ambiguous value keeps the picker without a selection, and a
    // variant without candidates falls back to a text field. A defect in the candidate list itself
    // forbids writing. So does an unknown type. Two equal names are a list defect for a variant,
    // which stores names, but merely ambiguous for an instance swap, which stores keys.
    const Case cases[] = {
        {"text", property("TEXT", "Hi"), Editor::text, true, {}, {}},
        {"boolean", property("BOOLEAN", "false"), Editor::boolean, true, {}, {}},
        {"capitalised boolean",
         property("BOOLEAN", "True"),
         Editor::readOnly,
         true,
         Code::booleanValueNonCanonical,
         {}},
        {"variant without values", property("VARIANT", "Big"), Editor::text, true, Code::preferredValuesMissing, {}},
        {"selected by key", property("VARIANT", "2", primarySecondary), Editor::picker, true, {}, QStringLiteral("2")},
        {"selected by name",
         property("VARIANT", "Primary", primarySecondary),
         Editor::picker,
         true,
         {},
         QStringLiteral("1")},
        {"orphan",
         property("VARIANT", "Tertiary", primarySecondary),
         Editor::picker,
         true,
         Code::currentValueOrphan,
         {}},
        {"ambiguous",
         property("INSTANCE_SWAP", "Icon", {pv("1:1", "Icon"), pv("1:2", "Icon")}),
         Editor::picker,
         true,
         Code::currentValueAmbiguous,
         {}},
        {"blank key",
         property("VARIANT", "A", {pv(" ", "A")}),
         Editor::readOnly,
         false,
         Code::preferredValueKeyEmpty,
         {}},
        {"blank name",
         property("VARIANT", "1", {pv("1", "\n")}),
         Editor::readOnly,
         false,
         Code::preferredValueNameEmpty,
         {}},
        {"duplicate key",
         property("VARIANT", "1", {pv("1", "A"), pv("1", "B")}),
         Editor::readOnly,
         false,
         Code::preferredValueKeyDuplicate,
         {}},
        {"duplicate variant name",
         property("VARIANT", "1", {pv("1", "A"), pv("2", "A")}),
         Editor::readOnly,
         false,
         Code::variantNameDuplicate,
         {}},
        {"name is another key",
         property("INSTANCE_SWAP", "1", {pv("1", "2"), pv("2", "B")}),
         Editor::readOnly,
         false,
         Code::preferredValueNamespaceCollision,
         {}},
        {"unknown type", property("SLOT", "x"), Editor::readOnly, false, Code::unknownType, {}},
    };
    for (const Case& c : cases) {
        const NiltFigmaComponentPropertyDiagnosis d = diagnose(c.property);
        EXPECT_EQ(d.editor, c.editor) << c.name;
        EXPECT_EQ(d.writable, c.writable) << c.name;
        EXPECT_EQ(d.diagnostic, c.code) << c.name;
        // The selection is the candidate's key whichever way the value is stored: "2" matches by
        // key, and "Primary" matches by name and gives "1".
        EXPECT_EQ(d.selectionKey, c.selection) << c.name;
    }
}

TEST(FigmaComponentPropertyDiagnosis, WriteResolutionStoresWhatEachTypeAccepts)
{
    // An empty expected value means that the write is refused.
    struct Case {
        const char* name;
        NiltFigmaComponentProperty property;
        const char* requested;
        std::optional<NiltFigmaComponentPropertyAcceptedWrite> expected;
    };
    // The flag tells an accepted write that leaves the property as it was from one that changes
    // it, so a caller can skip the undo step.
    const auto accepted = [](const char* value, bool unchanged) {
        return std::optional(NiltFigmaComponentPropertyAcceptedWrite{QString::fromUtf8(value), unchanged});
    };
    // A request may name a candidate by key or by name, but the type decides what is stored: a
    // variant stores the name, so "2" is written as "Secondary", and an instance swap stores the
    // key, so "Secondary" is written as "2". Sameness is judged by candidate: with "1" stored, a
    // request for "Primary" is unchanged though the strings differ. Text keeps its trailing space,
    // while booleans and free variants are trimmed.
    const Case cases[] = {
        {"text verbatim", property("TEXT", "Buy"), "Buy ", accepted("Buy ", false)},
        {"same text", property("TEXT", "Buy"), "Buy", accepted("Buy", true)},
        {"boolean trimmed", property("BOOLEAN", "false"), " true ", accepted("true", false)},
        {"boolean capitalised", property("BOOLEAN", "false"), "True", std::nullopt},
        {"boolean yes", property("BOOLEAN", "false"), "yes", std::nullopt},
        {"variant by key stores name", property("VARIANT", "Primary", primarySecondary), "2",
         accepted("Secondary", false)},
        {"variant by name", property("VARIANT", "2", primarySecondary), "Primary", accepted("Primary", false)},
        {"variant same by key", property("VARIANT", "1", primarySecondary), "Primary", accepted("Primary", true)},
        {"swap by name stores key", property("INSTANCE_SWAP", "1", primarySecondary), "Secondary",
         accepted("2", false)},
        {"no such value", property("VARIANT", "1", primarySecondary), "Tertiary", std::nullopt},
        {"blank choice", property("VARIANT", "1", primarySecondary), "  ", std::nullopt},
        {"free variant trimmed", property("VARIANT", "Big"), " Small ", accepted("Small", false)},
        {"defective list", property("VARIANT", "1", {pv("1", "A"), pv("1", "B")}), "1", std::nullopt},
        {"unknown type", property("SLOT", "x"), "y", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(writeResolution(c.property, QString::fromUtf8(c.requested)), c.expected) << c.name;
}

TEST(FigmaComponentPropertyDiagnosis, BadgesAndPickerTitles)
{
    // For a known type the text is a key to be translated, not the words shown.
    EXPECT_EQ(typePresentation(property("BOOLEAN", "")).text,
              QStringLiteral("imageEditor.properties.figmaComponentPropertyType.boolean"));
    // A blank type is treated as unknown and gets a translated label.
    const auto blank = typePresentation(property("  ", ""));
    EXPECT_TRUE(blank.localized);
    EXPECT_EQ(blank.text, QStringLiteral("imageEditor.properties.figmaComponentPropertyType.unknown"));
    EXPECT_EQ(blank.rawType, QStringLiteral("  ")) << "the tooltip carries the type as stored";
    // A type that is present but not known is shown as it stands, without translation.
    const auto slot = typePresentation(property("SLOT", ""));
    EXPECT_FALSE(slot.localized);
    EXPECT_EQ(slot.shownText(), QStringLiteral("SLOT"));

    const auto swap = property("INSTANCE_SWAP", "1:1", {pv("1:1", "Icon"), pv("1:2", "Icon"), pv("1:3", "Star")});
    // Two candidates are called Icon, so the title has to include the key for the user to tell
    // them apart.
    EXPECT_EQ(preferredValueTitle(QStringLiteral("1:2"), QStringLiteral("Icon"), swap),
              L10n::format(QStringLiteral("imageEditor.properties.figmaComponentPropertyCandidateWithKey"),
                           QStringLiteral("Icon"), QStringLiteral("1:2")));
    // Star occurs once, so its name alone is enough.
    EXPECT_EQ(preferredValueTitle(QStringLiteral("1:3"), QStringLiteral("Star"), swap), QStringLiteral("Star"));
}

// A button instance whose "Shown" property has no imported default.
struct InstanceFixture : test::FigmaInstanceFixture {
    // The second map leaves out "Shown" on purpose: a test below relies on its default being
    // recorded at the first edit. The text layer shows "Buy", the same as "Label", so a change of
    // the property can be followed into the layer.
    InstanceFixture()
        : FigmaInstanceFixture(QStringLiteral("Button"), QStringLiteral("Buy"),
                               {
                                   {QStringLiteral("Label"), property("TEXT", "Buy")},
                                   {QStringLiteral("Size"), property("VARIANT", "Primary", primarySecondary)},
                                   {QStringLiteral("Shown"), property("BOOLEAN", "true")},
                               },
                               {
                                   {QStringLiteral("Label"), property("TEXT", "Buy")},
                                   {QStringLiteral("Size"), property("VARIANT", "Primary", primarySecondary)},
                               })
    {}
};

TEST(FigmaComponentPropertyEditing, ATextChangeRewritesTheInstancesTextAsOneUndoStep)
{
    InstanceFixture f;
    // Counted before the edit, so the checks below compare growth and do not depend on how many
    // steps the model starts with.
    const std::size_t undo = f.model->undoStack.size();
    const std::size_t history = f.model->document.get().history.size();
    // One call must do four things together: store the new value, rewrite the text layer in the
    // group, add one undo step and one history entry, and report the property by name.
    EXPECT_EQ(setNiltFigmaComponentPropertyValue(*f.model, QStringLiteral("Label"), QStringLiteral("Buy now")),
              Result::changed);
    EXPECT_EQ(f.value("Label"), QStringLiteral("Buy now"));
    EXPECT_EQ(f.layer(f.textID).textContent()->text, QStringLiteral("Buy now"));
    EXPECT_EQ(f.model->undoStack.size(), undo + 1);
    EXPECT_EQ(f.model->document.get().history.size(), history + 1);
    EXPECT_EQ(
        f.model->workspace.statusText.get(),
        L10n::format(QStringLiteral("imageEditor.status.figmaComponentPropertyUpdated"), QStringLiteral("Label")));

    // The same text again changes nothing and says nothing.
    f.model->workspace.statusText = QString();
    // The status text was cleared just before, so an unwanted message from this call would be
    // seen. An unchanged write must not add an undo step that undoes nothing.
    EXPECT_EQ(setNiltFigmaComponentPropertyValue(*f.model, QStringLiteral("Label"), QStringLiteral("Buy now")),
              Result::unchanged);
    EXPECT_EQ(f.model->undoStack.size(), undo + 1);
    EXPECT_TRUE(f.model->workspace.statusText.get().isEmpty());

    // The reset goes back to the default "Buy" and has to carry the text layer along, as the edit
    // did; otherwise property and drawn text would disagree.
    resetNiltFigmaComponentProperty(*f.model, QStringLiteral("Label"));
    EXPECT_EQ(f.value("Label"), QStringLiteral("Buy"));
    EXPECT_EQ(f.layer(f.textID).textContent()->text, QStringLiteral("Buy"));
}

TEST(FigmaComponentPropertyEditing, RefusalsLeaveTheLayerAndSayWhy)
{
    InstanceFixture f;
    // Only "true" and "false" are accepted for a boolean, so "yes" is refused with a message.
    EXPECT_EQ(setNiltFigmaComponentPropertyValue(*f.model, QStringLiteral("Shown"), QStringLiteral("yes")),
              Result::invalid);
    EXPECT_EQ(f.model->workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.figmaComponentPropertyInvalidValue")));
    // A name the instance does not have is told apart from a bad value by its own result.
    EXPECT_EQ(setNiltFigmaComponentPropertyValue(*f.model, QStringLiteral("Missing"), QStringLiteral("x")),
              Result::notFound);

    f.editGroup([](ImageEditorLayer& group) { group.isLocked = true; });
    // Counted after the lock is set, so the comparison below covers the refused call alone.
    const std::size_t undo = f.model->undoStack.size();
    // The lock is checked before the value.
    EXPECT_EQ(setNiltFigmaComponentPropertyValue(*f.model, QStringLiteral("Shown"), QStringLiteral("yes")),
              Result::locked);
    // The same request gave the invalid-value message while the group was unlocked. Now the lock's
    // message must appear, since the value is not looked at.
    EXPECT_EQ(f.model->workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.layerLocked")));
    EXPECT_EQ(f.model->undoStack.size(), undo);
    EXPECT_EQ(f.value("Shown"), QStringLiteral("true"));
}

TEST(FigmaComponentPropertyEditing, AFirstEditRecordsTheDefaultAndResetAllRestoresEveryOverride)
{
    InstanceFixture f;
    EXPECT_EQ(setNiltFigmaComponentPropertyBoolean(*f.model, QStringLiteral("Shown"), false), Result::changed);
    // The recorded default is the value from before the edit, "true". If it were taken after the
    // write it would be "false", the property would not count as overridden and a reset could not
    // bring it back.
    EXPECT_EQ(f.layer(f.groupID).niltFigma->niltFigmaComponentPropertyDefaults.at(QStringLiteral("Shown")).value,
              QStringLiteral("true"));
    // The property passed in holds "false" and the recorded default "true"; the difference is what
    // makes it overridden.
    EXPECT_EQ(
        niltFigmaComponentPropertySourcePresentation(*f.model, QStringLiteral("Shown"), property("BOOLEAN", "false")),
        NiltFigmaComponentPropertySourcePresentation::overridden);
    EXPECT_EQ(setNiltFigmaComponentPropertyValue(*f.model, QStringLiteral("Size"), QStringLiteral("2")),
              Result::changed);
    EXPECT_EQ(f.value("Size"), QStringLiteral("Secondary"));
    // Both edited properties are listed, in code-point order, and the untouched "Label" is not.
    EXPECT_EQ(overriddenNiltFigmaComponentPropertyKeys(*f.model),
              (std::vector<QString>{QStringLiteral("Shown"), QStringLiteral("Size")}));

    // Two properties are reset in one undo step, so a single undo brings both overrides back. The
    // status message carries the count, 2.
    const std::size_t undo = f.model->undoStack.size();
    resetAllNiltFigmaComponentPropertyOverrides(*f.model);
    EXPECT_EQ(f.model->undoStack.size(), undo + 1);
    EXPECT_EQ(f.value("Shown"), QStringLiteral("true"));
    EXPECT_EQ(f.value("Size"), QStringLiteral("Primary"));
    EXPECT_EQ(f.model->workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.figmaComponentPropertyOverridesResetAll"), qint64(2)));
    EXPECT_TRUE(overriddenNiltFigmaComponentPropertyKeys(*f.model).empty());
}

TEST(FigmaComponentPropertyEditing, FilterFoldsCaseAndAccentsAndSortsByCodePoint)
{
    InstanceFixture f;
    // Adds two properties without defaults to the three of the fixture. One has an accent in its
    // name, the other in its value.
    f.editGroup([](ImageEditorLayer& group) {
        group.niltFigma.edit().niltFigmaComponentProperties[QStringLiteral("\u00C9tat")] = property("TEXT", "on");
        group.niltFigma.edit().niltFigmaComponentProperties[QStringLiteral("alpha")] = property("TEXT", "\u00C4rger");
    });

    const auto filter = [&](bool overrides, bool diagnostics, const char* query) {
        return filterNiltFigmaComponentProperties(*f.model, overrides, diagnostics, QString::fromUtf8(query));
    };
    const auto all = filter(false, false, "   ");
    EXPECT_FALSE(all.isActive) << "a query of spaces is no query";
    // By code point the order is Label, Shown, Size, alpha, État: small letters follow the
    // capitals, and É follows both.
    EXPECT_EQ(all.visibleKeys.front(), QStringLiteral("Label")) << "code-point order: capitals first";
    // The total, 3 + 2, counts all properties whether or not the filter shows them.
    EXPECT_EQ(all.totalCount, 5);
    // The query is trimmed, and case and accents are folded on both sides, so " ETAT " finds
    // "État".
    EXPECT_EQ(filter(false, false, " ETAT ").visibleKeys, std::vector<QString>{QStringLiteral("\u00C9tat")});
    EXPECT_EQ(filter(false, false, "arg").visibleKeys, std::vector<QString>{QStringLiteral("alpha")})
        << "values are searched too";
    // The overrides switch makes the filter active even without a query. The list is empty because
    // no value was edited; a property that merely lacks a default, like "Shown" and the two added
    // here, is not an override.
    const auto overrides = filter(true, false, "");
    EXPECT_TRUE(overrides.isActive);
    EXPECT_TRUE(overrides.visibleKeys.empty());
}

// A layer with a preserved image fill and its source image.
struct FillFixture {
    std::shared_ptr<ImageEditorViewModel> model = test::makeViewModel(QSizeF(200, 200));

    FillFixture()
    {
        ImageEditorDocument document = model->document.get();
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Photo"), QSizeF(40, 40));
        // The metadata must exist before the next line writes its reference, because the field is
        // an optional and writing through an empty one is undefined. Scale mode and transform are
        // left unset, which tests below depend on.
        layer.niltFigma.edit().niltFigmaImageFill = NiltFigmaImageFillMetadata{};
        layer.niltFigma.edit().niltFigmaImageFill->imageReference = QStringLiteral("abc123");
        layer.niltFigma.edit().niltFigmaImageFillSourceImage = makeWorkingImage(QSizeF(4, 4));
        layer.niltFigma.edit().niltFigmaSourceID = QStringLiteral("1:2");
        document.layers.push_back(layer);
        document.selectedLayerID = layer.id;
        document.selectedLayerIDs = {layer.id};
        model->document = std::move(document);
    }
    // Reads the last layer of the document, so a test that adds a layer must put it in front of
    // the photo.
    const NiltFigmaImageFillMetadata& fill() const
    {
        return *model->document.get().layers.back().niltFigma->niltFigmaImageFill;
    }
    // Edits the copy the caller passes in; the model sees nothing of it until the caller assigns
    // that document back.
    ImageEditorLayer& edit(ImageEditorDocument& document) const { return document.layers.editBack(); }
};

TEST(FigmaImageFill, SettersClampReplaceNonFiniteValuesAndSkipNoChange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    FillFixture f;
    ASSERT_TRUE(canEditSelectedLayerNiltFigmaImageFill(*f.model));
    const std::size_t undo = f.model->undoStack.size();
    // These three calls must leave no undo step. Infinity is replaced by 1, which is already the
    // factor, m11 = 1 is what a missing transform means, and an unknown mode is ignored.
    setNiltFigmaImageFillScalingFactor(*f.model, inf);
    setNiltFigmaImageFillTransformValue(*f.model, Component::m11, 1);
    setNiltFigmaImageFillScaleMode(*f.model, QStringLiteral("cover"));
    EXPECT_EQ(f.model->undoStack.size(), undo) << "infinity is 1, m11 1 is the identity, 'cover' is no mode";
    // Setting an identity value must not create a stored transform either.
    EXPECT_FALSE(f.fill().imageTransform);

    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<bool()> stored;
    };
    // The cases share one model and run in this order, and some need it. The m11 case reads the
    // transform that the offset case created, and NaN, which becomes 0, counts as a change only
    // because 725 was stored before it. Factors are held between 0.01 and 100 and transform values
    // between -10 and 10. A rotation is kept beyond a full turn, and the mode is stored in
    // capitals.
    const Case cases[] = {
        {"factor 0", [&] { setNiltFigmaImageFillScalingFactor(*f.model, 0); },
         [&] { return f.fill().scalingFactor == 0.01; }},
        {"factor 250", [&] { setNiltFigmaImageFillScalingFactor(*f.model, 250); },
         [&] { return f.fill().scalingFactor == 100.0; }},
        {"rotation 725", [&] { setNiltFigmaImageFillRotation(*f.model, 725); },
         [&] { return f.fill().rotation == 725.0; }},
        {"rotation NaN", [&] { setNiltFigmaImageFillRotation(*f.model, nan); },
         [&] { return f.fill().rotation == 0.0; }},
        {"offset X 12", [&] { setNiltFigmaImageFillTransformValue(*f.model, Component::offsetX, 12); },
         [&] { return f.fill().imageTransform && f.fill().imageTransform->translationX == 10; }},
        {"m11 -15", [&] { setNiltFigmaImageFillTransformValue(*f.model, Component::m11, -15); },
         [&] { return f.fill().imageTransform->m11 == -10; }},
        {"mode tile", [&] { setNiltFigmaImageFillScaleMode(*f.model, QStringLiteral("tile")); },
         [&] { return f.fill().scaleMode == QStringLiteral("TILE"); }},
        {"filters off", [&] { setNiltFigmaImageFillFiltersEnabled(*f.model, false); },
         [&] { return !f.model->document.get().layers.back().niltFigma->niltFigmaImageFillFiltersEnabled; }},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so that each setter is shown to add exactly one step.
        const std::size_t before = f.model->undoStack.size();
        c.set();
        EXPECT_TRUE(c.stored()) << c.name;
        EXPECT_EQ(f.model->undoStack.size(), before + 1) << c.name;
    }
    // Only the last message remains, so this checks the case that ran last; a case appended to the
    // table would change it.
    EXPECT_EQ(f.model->workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.figmaImageFillFiltersDisabled")));
}

TEST(FigmaImageFill, ATransformBackAtTheIdentityIsRemoved)
{
    FillFixture f;
    setNiltFigmaImageFillTransformValue(*f.model, Component::m12, 0.5);
    ASSERT_TRUE(f.fill().imageTransform);
    // Writing one component fills the others from the identity, so the stored transform is 1, 0.5,
    // 0 and 0, 1, 0.
    EXPECT_EQ(*f.fill().imageTransform, (NiltFigmaPlanTransform{1, 0.5, 0, 0, 1, 0}));
    EXPECT_DOUBLE_EQ(selectedLayerNiltFigmaImageFillTransformValue(*f.model, Component::m12), 0.5);
    // With m12 back at 0 the transform equals the identity and is dropped, leaving the fill as it
    // was before the first edit.
    setNiltFigmaImageFillTransformValue(*f.model, Component::m12, 0);
    EXPECT_FALSE(f.fill().imageTransform);
    // Without a stored transform the getter answers with the identity's value, which for m22 is 1
    // and not 0.
    EXPECT_DOUBLE_EQ(selectedLayerNiltFigmaImageFillTransformValue(*f.model, Component::m22), 1);
}

TEST(FigmaImageFill, ALockedLayerIgnoresSettersButItsFillAndSourceCanBeCopied)
{
    FillFixture f;
    {
        ImageEditorDocument document = f.model->document.get();
        // The lock sits on the parent group while the selected photo itself is unlocked, so the
        // test fails if only the layer's own flag is looked at.
        ImageEditorLayer group = ImageEditorLayer::make(QStringLiteral("Frame"), QSizeF(40, 40));
        group.kind = ImageEditorLayerKind::Group{};
        group.isLocked = true;
        f.edit(document).groupID = group.id;
        f.edit(document).niltFigma.edit().niltFigmaNodeType = QStringLiteral("INSTANCE");
        // The group goes in front, which keeps the photo last, where the fixture looks for it.
        document.layers.insert(document.layers.begin(), group);
        f.model->document = std::move(document);
    }
    EXPECT_FALSE(canEditSelectedLayerNiltFigmaImageFill(*f.model));
    const std::size_t undo = f.model->undoStack.size();
    // Both setters would change something on an unlocked layer, so the unchanged undo count shows
    // that they were refused and not merely without effect.
    setNiltFigmaImageFillScalingFactor(*f.model, 3);
    setNiltFigmaImageFillFiltersEnabled(*f.model, false);
    EXPECT_EQ(f.model->undoStack.size(), undo);

    QClipboard* clipboard = QGuiApplication::clipboard();
    copyNiltFigmaImageFill(*f.model);
    // The clipboard text is parsed as JSON and looked up by name, so the test does not depend on
    // the order or spacing of its fields.
    const QJsonObject copied = QJsonDocument::fromJson(clipboard->text().toUtf8()).object();
    EXPECT_EQ(copied.value(QStringLiteral("imageReference")).toString(), QStringLiteral("abc123"));
    EXPECT_FALSE(copied.contains(QStringLiteral("scaleMode"))) << "missing values are left out";
    EXPECT_EQ(f.model->workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.figmaImageFillCopied")));

    copyNiltFigmaSource(*f.model);
    // The node type and the id are joined by a colon. The id "1:2" has one of its own, so the type
    // ends at the first colon.
    EXPECT_EQ(clipboard->text(), QStringLiteral("INSTANCE:1:2"));
}

TEST(FigmaSourceCopy, TheBareIdWithoutANodeTypeAndNothingForABlankId)
{
    FillFixture f;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The fixture sets no node type, so the id is copied without a prefix or a leading colon.
    copyNiltFigmaSource(*f.model);
    EXPECT_EQ(clipboard->text(), QStringLiteral("1:2"));

    ImageEditorDocument document = f.model->document.get();
    // An id of blanks and a line break counts as missing, although the string is not empty.
    f.edit(document).niltFigma.edit().niltFigmaSourceID = QStringLiteral(" \n");
    f.model->document = std::move(document);
    // Known text is put on the clipboard first, so the test can tell "left alone" from
    // "overwritten with nothing". The status text is cleared for the same reason.
    clipboard->setText(QStringLiteral("kept"));
    f.model->workspace.statusText = QString();
    copyNiltFigmaSource(*f.model);
    EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));
    EXPECT_TRUE(f.model->workspace.statusText.get().isEmpty());
}

} // namespace
} // namespace nilt
