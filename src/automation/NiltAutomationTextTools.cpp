/*
 * Reads, creates and edits text layers for automation calls, turning JSON arguments into text tool
 * settings. Create and update settle the box first, through helpers that return an error in place
 * of a value, then fill viewModel.textTool and start the layer operation, which is handed the view
 * model rather than the arguments. The box rules build on one another: the height comes first,
 * because whether the box is fixed decides if truncation and vertical alignment are allowed.
 * Inspection runs the other way, from the selected layer's text content to a JSON object. Convert
 * and fit translate a mode name to an enum and pass it on.
 */
#include "automation/NiltAutomationTextTools.h"

#include "automation/NiltAutomationArguments.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorTextContent.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "vector/ImageEditorTextBoxOperations.h"
#include "vector/ImageEditorTextLayerEdits.h"

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

// Returns the bare std::unexpected instead of a full result, so one helper serves functions whose
// results hold a double, an enum or nothing.
std::unexpected<NiltAutomationCallError> textToolsInvalid(const QString& message)
{
    return std::unexpected(NiltAutomationCallError::invalidArgument(message));
}

// A missing key and a value without a number both come back empty, so callers fall back to their
// default and do not report a wrong type.
std::optional<double> numberArgument(const QString& key, const NiltJSONObject& arguments)
{
    const auto value = optionalArgument(key, arguments);
    return value ? value->numberValue() : std::nullopt;
}

// Has three outcomes, and callers depend on that: a missing autoHeight takes a different path from
// an autoHeight of false.
std::optional<bool> boolArgument(const QString& key, const NiltJSONObject& arguments)
{
    const auto value = optionalArgument(key, arguments);
    return value ? value->boolValue() : std::nullopt;
}

// For optional texts. Required ones go through requiredStringArgument, which can fail the call.
std::optional<QString> textArgument(const QString& key, const NiltJSONObject& arguments)
{
    const auto value = optionalArgument(key, arguments);
    return value ? value->stringValue() : std::nullopt;
}

// Both sides have to be positive. A box of 200 by 0 follows its text and is not fixed, and neither
// is one of 0 by 50.
bool isFixedHeightBox(double boxWidth, double boxHeight) { return boxWidth > 0 && boxHeight > 0; }

// The fallback covers a missing argument, not a bad one: create passes the original case, update
// the layer's current case, and an unknown name is an error in both.
NiltAutomationResult<ImageEditorTextCase> textCaseValue(const NiltJSONObject& arguments, ImageEditorTextCase fallback)
{
    const auto text = textArgument(u"textCase"_s, arguments);
    if (!text)
        return fallback;
    if (const auto textCase = fromString<ImageEditorTextCase>(*text))
        return *textCase;
    return textToolsInvalid(u"Unknown text case: "_s + *text);
}

// The box height of the create tool: 0 follows the text.
NiltAutomationResult<double> textBoxHeightRule(double boxWidth, std::optional<double> boxHeight,
                                               std::optional<bool> autoHeight)
{
    // With no autoHeight the height passes unchecked, whatever the width is.
    if (!autoHeight)
        return boxHeight.value_or(0);
    // Applies to autoHeight true and false alike. Written as a negation so that a NaN width is
    // refused too.
    if (!(boxWidth > 0))
        return textToolsInvalid(u"autoHeight requires a paragraph text box width"_s);
    if (*autoHeight) {
        // Presence alone conflicts, so a boxHeight of 0 is refused here as well, although
        // automatic height is itself stored as 0.
        if (boxHeight)
            return textToolsInvalid(u"autoHeight cannot be combined with boxHeight"_s);
        return 0.0;
    }
    // Reached only with autoHeight false: a width of 200 and a height of 80 give 80, while a
    // missing height or one of 0 is an error.
    if (!boxHeight || !(*boxHeight > 0))
        return textToolsInvalid(u"Fixed-height text requires a positive boxHeight"_s);
    return *boxHeight;
}

// A given alignment needs a fixed-height box; without one the fallback
// holds for a fixed box and top for any other.
NiltAutomationResult<ImageEditorTextVerticalAlignment>
textVerticalAlignmentValue(const NiltJSONObject& arguments, bool isFixedHeight,
                           ImageEditorTextVerticalAlignment fallback)
{
    const auto text = textArgument(u"verticalAlignment"_s, arguments);
    // An update that makes the box non-fixed therefore moves the layer to top without an error,
    // because the alignment was inherited and not asked for.
    if (!text)
        return isFixedHeight ? fallback : ImageEditorTextVerticalAlignment::top;
    const auto alignment = fromString<ImageEditorTextVerticalAlignment>(*text);
    if (!alignment)
        return textToolsInvalid(u"Unknown text vertical alignment: "_s + *text);
    // Tested after the name is parsed, so a misspelt name is reported as unknown whatever the box
    // is. Asking for top outright is refused here too.
    if (!isFixedHeight)
        return textToolsInvalid(u"verticalAlignment requires a fixed-height paragraph text box"_s);
    return *alignment;
}

// Turning truncation off passes with any box; only turning it on needs a fixed one.
NiltAutomationResult<void> truncationCheck(bool truncates, bool isFixedHeight)
{
    if (truncates && !isFixedHeight)
        return textToolsInvalid(u"truncateOverflow requires a fixed-height paragraph text box"_s);
    return {};
}

// Names have to match exactly, including case. The message is a prefix to which the received text
// is appended. Callers spell out Mode, since it cannot be deduced from their nested braces.
template <typename Mode>
NiltAutomationResult<Mode> modeArgument(const NiltJSONObject& arguments,
                                        std::initializer_list<std::pair<QString, Mode>> modes, const QString& message)
{
    NILT_TRY(text, requiredStringArgument(u"mode"_s, arguments));
    for (const auto& [name, mode] : modes) {
        if (text == name)
            return mode;
    }
    return textToolsInvalid(message + text);
}

} // namespace

NiltJSONObject textInspectionObject(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    const std::optional<ImageEditorTextContent> text = layer ? layer->textContent() : std::nullopt;
    if (!text)
        return {{u"active"_s, false}};
    // Automatic height is reported for paragraph text whose stored height is exactly 0, so point
    // text gives false even with a height of 0. The boxHeight entry is the stored value and
    // requiredBoxHeight the measured one, so the two can differ. Likewise "text" is the stored
    // string and "displayText" the result of casedText().
    const bool isParagraph = layoutMode(*text) == ImageEditorTextLayoutMode::paragraph;
    return {
        {u"active"_s, true},
        {u"layerId"_s, automationUUIDText(layer->id)},
        {u"text"_s, text->text},
        {u"textCase"_s, toString(text->textCase)},
        {u"displayText"_s, text->casedText()},
        {u"fontSize"_s, text->fontSize},
        {u"bold"_s, text->isBold},
        {u"italic"_s, text->isItalic},
        {u"underline"_s, text->isUnderlined},
        {u"strikethrough"_s, text->isStruckThrough},
        {u"characterSpacing"_s, text->characterSpacing},
        {u"lineSpacing"_s, text->lineSpacing},
        {u"paragraphSpacing"_s, text->paragraphSpacing},
        {u"boxWidth"_s, text->boxWidth},
        {u"boxHeight"_s, text->boxHeight},
        {u"autoHeight"_s, isParagraph && text->boxHeight == 0},
        {u"requiredBoxHeight"_s, text->measuredHeight()},
        {u"hasOverflow"_s, text->boxOverflow().overflows},
        {u"truncateOverflow"_s, text->truncatesOverflow},
        {u"verticalAlignment"_s, toString(text->verticalAlignment)},
        {u"layoutMode"_s, isParagraph ? u"paragraph"_s : u"point"_s},
        {u"alignment"_s, toString(text->alignment)},
        {u"leftIndent"_s, text->leftIndent},
        {u"rightIndent"_s, text->rightIndent},
        {u"firstLineIndent"_s, text->firstLineIndent},
        {u"color"_s, automationColorObject(text->color)},
    };
}

// Everything that can be refused, the required text included, is read before the first setting is
// written, so a refused call leaves the text tool as it was. Settings not written here, such as
// bold or the indents, stay as the tool holds them.
NiltAutomationResult<void> textCreateTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    const double boxWidth = numberArgument(u"boxWidth"_s, arguments).value_or(0);
    const std::optional<double> givenBoxHeight = numberArgument(u"boxHeight"_s, arguments);
    NILT_TRY(textCase, textCaseValue(arguments, ImageEditorTextCase::original));
    NILT_TRY(boxHeight, textBoxHeightRule(boxWidth, givenBoxHeight, boolArgument(u"autoHeight"_s, arguments)));
    // Takes the resolved height, not the given one. Width 300 with autoHeight true resolves to 300
    // by 0, which is not fixed, so truncateOverflow true fails in the next check.
    const bool isFixedHeight = isFixedHeightBox(boxWidth, boxHeight);
    const bool truncates = boolArgument(u"truncateOverflow"_s, arguments) == true;
    NILT_TRY_CHECK(truncationCheck(truncates, isFixedHeight));
    NILT_TRY(verticalAlignment,
             textVerticalAlignmentValue(arguments, isFixedHeight, ImageEditorTextVerticalAlignment::top));
    NILT_TRY(text, requiredStringArgument(u"text"_s, arguments));

    ImageEditorTextToolState& settings = viewModel.textTool;
    settings.textValue = text;
    // A missing font size keeps the tool's present size, whereas a missing paragraph spacing goes
    // back to 0.
    if (const auto fontSize = numberArgument(u"fontSize"_s, arguments))
        settings.textSize = *fontSize;
    settings.textParagraphSpacing = numberArgument(u"paragraphSpacing"_s, arguments).value_or(0);
    settings.selectedTextCase = textCase;
    settings.textBoxWidth = boxWidth;
    settings.textBoxHeight = boxHeight;
    settings.textTruncatesOverflow = truncates;
    settings.selectedTextVerticalAlignment = verticalAlignment;
    addTextLayer(viewModel, optionalPointArgument(arguments));
    return {};
}

// Starts from the selected layer's own content: an argument that is missing keeps the layer's
// value, not the one the text tool happened to hold.
NiltAutomationResult<void> textUpdateTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    const std::optional<ImageEditorTextContent> current = layer ? layer->textContent() : std::nullopt;
    if (!current)
        return std::unexpected(NiltAutomationCallError::operationFailed(u"No selected text layer"_s));

    const double boxWidth = numberArgument(u"boxWidth"_s, arguments).value_or(current->boxWidth);
    const std::optional<bool> autoHeight = boolArgument(u"autoHeight"_s, arguments);
    const std::optional<double> givenBoxHeight = numberArgument(u"boxHeight"_s, arguments);
    // Four cases follow. Without autoHeight the given or current height stands; true gives 0;
    // false with a height takes that height; false alone keeps a positive current height or works
    // one out from the text.
    double boxHeight = current->boxHeight;
    if (!autoHeight) {
        // A given height is taken as it is, 0 and below included.
        boxHeight = givenBoxHeight.value_or(current->boxHeight);
    } else if (*autoHeight || givenBoxHeight) {
        // Called only when the arguments settle the height by themselves. False without a height
        // would be refused there, yet an update can answer it from the layer, so the branches
        // below handle it.
        NILT_TRY(ruled, textBoxHeightRule(boxWidth, givenBoxHeight, autoHeight));
        boxHeight = ruled;
    } else if (!(boxWidth > 0)) {
        return textToolsInvalid(u"autoHeight requires a paragraph text box width"_s);
    } else if (!(current->boxHeight > 0)) {
        // Turning auto height off fixes the box at the height the text needs now.
        boxHeight = fittedTextBoxHeight(*current);
    }
    // Uses the new size. A layer of 200 by 80 updated with autoHeight true becomes 200 by 0 and
    // stops being fixed.
    const bool isFixedHeight = isFixedHeightBox(boxWidth, boxHeight);
    NILT_TRY(textCase, textCaseValue(arguments, current->textCase));
    // Inherited truncation lapses quietly when the box is no longer fixed, while truncation asked
    // for in this call fails below.
    bool truncates = isFixedHeight && current->truncatesOverflow;
    if (const auto given = boolArgument(u"truncateOverflow"_s, arguments)) {
        NILT_TRY_CHECK(truncationCheck(*given, isFixedHeight));
        truncates = *given;
    }
    NILT_TRY(verticalAlignment, textVerticalAlignmentValue(arguments, isFixedHeight, current->verticalAlignment));

    // From here on the shared tool settings change, each one replaced by the argument or the
    // layer's value, so nothing from earlier use of the tool slips into the layer.
    ImageEditorTextToolState& settings = viewModel.textTool;
    settings.textValue = textArgument(u"text"_s, arguments).value_or(current->text);
    settings.textSize = numberArgument(u"fontSize"_s, arguments).value_or(current->fontSize);
    settings.textBold = boolArgument(u"bold"_s, arguments).value_or(current->isBold);
    settings.textItalic = boolArgument(u"italic"_s, arguments).value_or(current->isItalic);
    settings.textUnderlined = boolArgument(u"underline"_s, arguments).value_or(current->isUnderlined);
    settings.textStruckThrough = boolArgument(u"strikethrough"_s, arguments).value_or(current->isStruckThrough);
    settings.textCharacterSpacing =
        numberArgument(u"characterSpacing"_s, arguments).value_or(current->characterSpacing);
    settings.textLineSpacing = numberArgument(u"lineSpacing"_s, arguments).value_or(current->lineSpacing);
    settings.textParagraphSpacing =
        numberArgument(u"paragraphSpacing"_s, arguments).value_or(current->paragraphSpacing);
    settings.selectedTextCase = textCase;
    settings.textBoxWidth = boxWidth;
    settings.textBoxHeight = boxHeight;
    settings.textTruncatesOverflow = truncates;
    settings.selectedTextVerticalAlignment = verticalAlignment;
    settings.textLeftIndent = numberArgument(u"leftIndent"_s, arguments).value_or(current->leftIndent);
    settings.textRightIndent = numberArgument(u"rightIndent"_s, arguments).value_or(current->rightIndent);
    settings.textFirstLineIndent = numberArgument(u"firstLineIndent"_s, arguments).value_or(current->firstLineIndent);
    ImageEditorTextAlignment alignment = current->alignment;
    if (const auto text = textArgument(u"alignment"_s, arguments)) {
        // Found after the settings above were written; they keep their values.
        const auto parsed = fromString<ImageEditorTextAlignment>(*text);
        if (!parsed)
            return textToolsInvalid(u"Unknown text alignment"_s);
        alignment = *parsed;
    }
    settings.selectedTextAlignment = alignment;
    // Gets no arguments, so the settings have to be complete before this call.
    updateTextLayers(viewModel);
    return {};
}

// An unknown mode returns before convertTextLayers is reached, so the layers stay untouched.
NiltAutomationResult<void> textConvertTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(mode, modeArgument<ImageEditorTextLayoutMode>(arguments,
                                                           {{u"point"_s, ImageEditorTextLayoutMode::point},
                                                            {u"paragraph"_s, ImageEditorTextLayoutMode::paragraph}},
                                                           u"Unknown text layout mode: "_s));
    convertTextLayers(viewModel, mode);
    return {};
}

// Follows the same pattern as textConvertTool, with its own two mode names.
NiltAutomationResult<void> textFitBoxTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(mode,
             modeArgument<ImageEditorTextBoxFitMode>(arguments,
                                                     {{u"fitContent"_s, ImageEditorTextBoxFitMode::fitContent},
                                                      {u"expandHeight"_s, ImageEditorTextBoxFitMode::expandHeight}},
                                                     u"Unknown text box fit mode: "_s));
    fitTextBoxes(viewModel, mode);
    return {};
}

} // namespace nilt
