/*
 * Calls the text tools by name with JSON arguments and checks both the answer and what the call
 * leaves in the document and in the text tool's settings. Each test starts from the fixture's
 * fresh view model and compares against its starting layer and history counts. A successful create
 * leaves the new layer selected, and update, convert and fitBox then work on that selection, so
 * the order of calls within a test matters. Results are read either through nilt.text.get, as a
 * client sees them, or straight from the selected layer.
 */
#include "AutomationVectorToolTestSupport.h"

#include "document/ImageEditorTextContent.h"

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::AutomationVectorToolTest;
using test::number;
using test::text;

struct TextTools : AutomationVectorToolTest {
    // Dereferences the selected layer and its text content unchecked, so a text layer must be
    // selected first. It returns a copy, which does not follow later updates and has to be fetched
    // again after each one.
    ImageEditorTextContent selectedText() const { return *document().selectedLayer()->textContent(); }
};

TEST_F(TextTools, CreateChecksTheBoxBeforeTheText)
{
    // Each row breaks one rule, and the expected message tells which check answered. The third row
    // lacks both "text" and a box height, so its message shows which of the two is looked at
    // first.
    const struct {
        const char* arguments;
        const char* error;
    } cases[] = {
        {"{}", "Invalid argument: Missing string argument: text"},
        {R"({"text":""})", "Invalid argument: Missing string argument: text"},
        // "text" is read last: a bad box is reported even without it.
        {R"({"boxWidth":200,"autoHeight":false})", "Invalid argument: Fixed-height text requires a positive boxHeight"},
        {R"({"text":"a","autoHeight":true,"boxHeight":40})",
         "Invalid argument: autoHeight requires a paragraph text box width"},
        {R"({"text":"a","boxWidth":200,"autoHeight":true,"boxHeight":40})",
         "Invalid argument: autoHeight cannot be combined with boxHeight"},
        {R"({"text":"a","truncateOverflow":true,"boxWidth":200})",
         "Invalid argument: truncateOverflow requires a fixed-height paragraph text box"},
        {R"({"text":"a","textCase":"shouting"})", "Invalid argument: Unknown text case: shouting"},
        {R"({"text":"a","verticalAlignment":"middle","boxWidth":200,"boxHeight":40})",
         "Invalid argument: Unknown text vertical alignment: middle"},
        {R"({"text":"a","verticalAlignment":"center","boxWidth":200})",
         "Invalid argument: verticalAlignment requires a fixed-height paragraph text box"},
    };
    // The cases run one after another on the same view model, so the two checks after the loop
    // cover all of them at once.
    for (const auto& rejected : cases)
        EXPECT_EQ(error(u"nilt.text.create"_s, rejected.arguments), QString::fromUtf8(rejected.error))
            << rejected.arguments;
    EXPECT_EQ(document().layers.size(), initialLayerCount);
    // Most rows carry the text "a", yet the tool's text is still empty: a refused create stops
    // before it writes that setting.
    EXPECT_EQ(viewModel->textTool.textValue.get(), QString());
}

TEST_F(TextTools, CreateWritesTheTextSettingsAndAddsTheLayer)
{
    // A point text at the default place: x without y is no position.
    const NiltJSONObject summary =
        object(u"nilt.text.create"_s, R"({"text":"Hello","truncateOverflow":false,"x":150})");
    // Must hold before going on, because the next check dereferences the selected layer's id.
    ASSERT_EQ(document().layers.size(), initialLayerCount + 1);
    EXPECT_EQ(summary.at(u"selectedLayerId"_s), NiltJSONValue(automationUUIDText(*document().selectedLayerID)));
    EXPECT_EQ(number(summary, u"historyCount"_s), double(initialHistoryCount + 1));
    const NiltJSONObject point = object(u"nilt.text.get"_s);
    EXPECT_EQ(text(point, u"layoutMode"_s), u"point"_s);
    EXPECT_EQ(point.at(u"autoHeight"_s), NiltJSONValue(false));
    // A missing key reads as NaN, which equals nothing, so comparing with 0 also proves that the
    // key is there.
    EXPECT_EQ(number(point, u"requiredBoxHeight"_s), 0);
    EXPECT_EQ(text(point, u"verticalAlignment"_s), u"top"_s);
    // Copied by value, since the next create changes both the layer list and the selection.
    const QRectF defaultFrame = document().selectedLayer()->frame;

    // With both x and y given the layer is placed. The check below asks just that its corner
    // differs from the default one, not where exactly it lands.
    ASSERT_TRUE(call(
        u"nilt.text.create"_s,
        R"({"text":"Boxed words","boxWidth":200,"autoHeight":true,"fontSize":40,"textCase":"uppercase","x":30,"y":40})"));
    const NiltJSONObject paragraph = object(u"nilt.text.get"_s);
    EXPECT_EQ(text(paragraph, u"layoutMode"_s), u"paragraph"_s);
    EXPECT_EQ(paragraph.at(u"autoHeight"_s), NiltJSONValue(true));
    // Under auto height the stored box height is 0, and the height the text needs is reported
    // apart from it as requiredBoxHeight.
    EXPECT_EQ(number(paragraph, u"boxHeight"_s), 0);
    EXPECT_EQ(text(paragraph, u"displayText"_s), u"BOXED WORDS"_s);
    EXPECT_EQ(number(paragraph, u"fontSize"_s), 40);
    EXPECT_GT(number(paragraph, u"requiredBoxHeight"_s), 0);
    EXPECT_NE(document().selectedLayer()->frame.topLeft(), defaultFrame.topLeft());
    // The width is also left in the tool's settings, not just in the layer.
    EXPECT_EQ(viewModel->textTool.textBoxWidth.get(), 200);

    // Truncation and bottom alignment are accepted here because both boxWidth and boxHeight are
    // given; without the height either one is refused.
    ASSERT_TRUE(
        call(u"nilt.text.create"_s,
             R"({"text":"Fixed","boxWidth":120,"boxHeight":60,"truncateOverflow":true,"verticalAlignment":"bottom"})"));
    const ImageEditorTextContent fixed = selectedText();
    EXPECT_EQ(fixed.boxHeight, 60);
    EXPECT_TRUE(fixed.truncatesOverflow);
    EXPECT_EQ(fixed.verticalAlignment, ImageEditorTextVerticalAlignment::bottom);
}

TEST_F(TextTools, CreateWithBlankTextOnlySaysSo)
{
    // Three spaces pass the check that rejects an empty "text" as missing. The call therefore
    // succeeds, adds no layer and explains itself through the status alone.
    const NiltJSONObject summary = object(u"nilt.text.create"_s, R"({"text":"   "})");
    EXPECT_EQ(document().layers.size(), initialLayerCount);
    EXPECT_EQ(text(summary, u"status"_s), L10n::string(u"imageEditor.status.textEmpty"_s));
}

TEST_F(TextTools, UpdateResolvesTheBoxFromTheLayer)
{
    // The starting document has no text layer selected, so even an update without arguments is
    // refused.
    EXPECT_EQ(error(u"nilt.text.update"_s, "{}"), u"No selected text layer"_s);
    ASSERT_TRUE(
        call(u"nilt.text.create"_s, R"({"text":"A few words to wrap in a box","boxWidth":80,"autoHeight":true})"));
    // Measured while auto height is still on, to be compared with the box height that the next
    // update fixes.
    const double needed = selectedText().measuredHeight();
    // Guards the comparison below: a height near zero could match without proving anything.
    ASSERT_GT(needed, 1);

    // Turning auto height off fixes the box at the height the text needs now.
    ASSERT_TRUE(call(u"nilt.text.update"_s, R"({"autoHeight":false,"bold":true,"alignment":"center"})"));
    ImageEditorTextContent content = selectedText();
    // The expected value was measured before the call, so it must hold although the same call also
    // turns bold on.
    EXPECT_EQ(content.boxHeight, needed);
    EXPECT_TRUE(content.isBold);
    EXPECT_EQ(content.alignment, ImageEditorTextAlignment::center);
    // The update did not name "text", so the layer's own text is kept.
    EXPECT_EQ(content.text, u"A few words to wrap in a box"_s);

    // Neither a width nor a height is passed. The call is accepted because the box comes from the
    // layer, which the previous update gave a fixed height.
    ASSERT_TRUE(call(u"nilt.text.update"_s, R"({"truncateOverflow":true,"verticalAlignment":"center"})"));
    EXPECT_TRUE(selectedText().truncatesOverflow);
    // Point text loses truncation and alignment with its box.
    ASSERT_TRUE(call(u"nilt.text.update"_s, R"({"boxWidth":0})"));
    content = selectedText();
    EXPECT_FALSE(content.truncatesOverflow);
    EXPECT_EQ(content.verticalAlignment, ImageEditorTextVerticalAlignment::top);
    // Bold does not depend on a box, so it survives the change to point text.
    EXPECT_TRUE(content.isBold);

    // The layer is point text by now, so there is no width to take from it and auto height is
    // refused.
    EXPECT_EQ(error(u"nilt.text.update"_s, R"({"autoHeight":true})"),
              u"Invalid argument: autoHeight requires a paragraph text box width"_s);
    // Here the width is given, and the explicit height of 0 is what fails.
    EXPECT_EQ(error(u"nilt.text.update"_s, R"({"boxWidth":100,"autoHeight":false,"boxHeight":0})"),
              u"Invalid argument: Fixed-height text requires a positive boxHeight"_s);
    EXPECT_EQ(error(u"nilt.text.update"_s, R"({"verticalAlignment":"bottom"})"),
              u"Invalid argument: verticalAlignment requires a fixed-height paragraph text box"_s);
}

TEST_F(TextTools, AnUnknownAlignmentFailsAfterTheOtherSettingsWereWritten)
{
    ASSERT_TRUE(call(u"nilt.text.create"_s, R"({"text":"Hello"})"));
    // Counted after the create, so that the create's own entry does not hide one written by the
    // failed update.
    const std::size_t historyCount = document().history.size();
    EXPECT_EQ(error(u"nilt.text.update"_s, R"({"text":"Changed","italic":true,"alignment":"Left"})"),
              u"Invalid argument: Unknown text alignment"_s);
    // Text and italic reach the tool's settings before the alignment is rejected. The layer and
    // the history stay as they were, so after this error the settings and the layer differ.
    EXPECT_EQ(viewModel->textTool.textValue.get(), u"Changed"_s);
    EXPECT_TRUE(viewModel->textTool.textItalic.get());
    EXPECT_EQ(selectedText().text, u"Hello"_s);
    EXPECT_EQ(document().history.size(), historyCount);
}

TEST_F(TextTools, ConvertAndFitBoxCheckTheModeAndReportRefusalsInTheStatus)
{
    // No text layer exists yet, but the error is about the mode, so the mode is checked before the
    // selection. Names are matched by case: "Paragraph" fails where "paragraph" is accepted below.
    EXPECT_EQ(error(u"nilt.text.convert"_s, R"({"mode":"Paragraph"})"),
              u"Invalid argument: Unknown text layout mode: Paragraph"_s);
    EXPECT_EQ(error(u"nilt.text.convert"_s, "{}"), u"Invalid argument: Missing string argument: mode"_s);
    EXPECT_EQ(error(u"nilt.text.fitBox"_s, R"({"mode":"shrink"})"),
              u"Invalid argument: Unknown text box fit mode: shrink"_s);

    ASSERT_TRUE(call(u"nilt.text.create"_s, R"({"text":"Hello there"})"));
    const NiltJSONObject converted = object(u"nilt.text.convert"_s, R"({"mode":"paragraph"})");
    EXPECT_GT(selectedText().boxWidth, 0);
    // Two entries above the start: one for the create and one for the conversion.
    EXPECT_EQ(number(converted, u"historyCount"_s), double(initialHistoryCount + 2));
    // Converting a paragraph again is a success, not an error. The status says why nothing
    // happened, and the history count stays at two above the start.
    const NiltJSONObject again = object(u"nilt.text.convert"_s, R"({"mode":"paragraph"})");
    EXPECT_EQ(text(again, u"status"_s), L10n::string(u"imageEditor.status.textAlreadyParagraph"_s));
    EXPECT_EQ(number(again, u"historyCount"_s), double(initialHistoryCount + 2));

    // Makes the box far taller than two words need, so that fitting has something to shrink.
    ASSERT_TRUE(call(u"nilt.text.update"_s, R"({"boxHeight":400})"));
    ASSERT_TRUE(call(u"nilt.text.fitBox"_s, R"({"mode":"fitContent"})"));
    EXPECT_EQ(selectedText().boxHeight, selectedText().measuredHeight());
}

} // namespace
} // namespace nilt
