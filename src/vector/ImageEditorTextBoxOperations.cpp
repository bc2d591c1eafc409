/*
 * Answers questions about the selected text layers and runs the text box commands: converting
 * between point and paragraph text, fitting heights, and switching auto height, truncation and
 * vertical alignment. A command collects the indices of the layers it would really change and
 * hands them to commit(), which edits them together and reports the count. The mode is derived
 * from two numbers: a box width above 0 means paragraph text, and a box height above 0 as well
 * means a fixed height. Indices refer to the current layer list, so they are gathered afresh for
 * each command.
 */
#include "vector/ImageEditorTextBoxOperations.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace nilt {
namespace {

// The localization keys of one command's history entry and status. The pointers are not owned; the
// commands here pass string literals.
struct Report {
    const char* historyKey;
    const char* statusKey;
};

// A locked layer gives the same empty result as a layer without text. Code that must tell the two
// apart has to ask isTextLayer() too, as reportTextBoxRefusal() does.
std::optional<ImageEditorTextContent> unlockedTextBoxContent(const ImageEditorDocument& document,
                                                             const ImageEditorLayer& layer)
{
    if (document.arePixelsLockedInHierarchy(layer))
        return std::nullopt;
    return layer.textContent();
}

// The filter shared by the index queries. It keeps the order of the selected indices and calls
// `accept` only with the content of an unlocked text layer, so the predicates need no check for
// either.
std::vector<std::size_t> indicesWhere(const ImageEditorViewModel& viewModel,
                                      const std::function<bool(const ImageEditorTextContent&)>& accept)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<std::size_t> indices;
    const auto selected = keptSelectedLayerIndices(viewModel);
    for (const std::size_t i : *selected) {
        const auto content = unlockedTextBoxContent(document, document.layers[i]);
        if (content && accept(*content))
            indices.push_back(i);
    }
    return indices;
}

// The layer takes the content and a clear image of its measured size; the
// frame keeps its origin, and a mask of another size is redrawn to it.
void replaceTextContent(ImageEditorLayer& layer, const ImageEditorTextContent& content)
{
    const QSizeF size = content.measuredSize();
    // A mask that already has the new size is left alone. A size without area gives nothing to
    // scale a mask to, so the mask is dropped.
    if (layer.mask && layer.mask->size != size) {
        if (size.width() > 0 && size.height() > 0)
            layer.setMask(resizedImage(*layer.mask, size));
        else
            layer.setMask(std::nullopt);
    }
    layer.image = ImageEditorViewModel::makeClearImage(size);
    layer.frame.setSize(size);
    layer.kind = ImageEditorLayerKind{ImageEditorLayerKind::Text{content}};
}

// Records one undo step and stores each target's changed content; the
// history entry and the counted status follow.
void commit(ImageEditorViewModel& viewModel, const std::vector<std::size_t>& targets,
            const std::function<void(ImageEditorTextContent&)>& change, Report report, bool refreshBoxWidth,
            bool refreshBoxHeight, const QString& statusExtra = {})
{
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& next = edit.document();
    for (std::size_t index : targets) {
        ImageEditorLayer& layer = next.layers.edit(index);
        // Works on a copy, because the size has to be measured from the finished content before
        // the layer's mask, image, frame and kind are replaced. The dereference relies on every
        // target being a text layer, which indicesWhere() ensures.
        ImageEditorTextContent content = *layer.textContent();
        change(content);
        replaceTextContent(layer, content);
    }
    // Read after the loop so that the tool settings get the changed box. textContentFromControls()
    // takes its box from these settings, so stale values would give the next text the old box. The
    // two flags let a command leave a side it does not change as it is in the tool.
    if (const std::optional<ImageEditorLayer> selected = next.selectedLayer()) {
        if (const auto content = selected->textContent()) {
            if (refreshBoxWidth)
                viewModel.textTool.textBoxWidth = content->boxWidth;
            if (refreshBoxHeight)
                viewModel.textTool.textBoxHeight = content->boxHeight;
        }
    }
    edit.commit(L10n::string(QLatin1String(report.historyKey)));
    const auto count = std::int64_t(targets.size());
    // The test is for null, not for empty: the default argument is a null string and selects the
    // format with the count alone, while an empty but non-null string would still be passed as the
    // second argument.
    setStatusText(viewModel, statusExtra.isNull() ? L10n::format(QLatin1String(report.statusKey), count)
                                                  : L10n::format(QLatin1String(report.statusKey), count, statusExtra));
}

} // namespace

// A width of 0, a negative one or NaN all count as point text, since none is above 0.
ImageEditorTextLayoutMode layoutMode(const ImageEditorTextContent& content)
{
    return content.boxWidth > 0 ? ImageEditorTextLayoutMode::paragraph : ImageEditorTextLayoutMode::point;
}

// The lower bound of 1 matters for text without any width: a box width of 0 would leave the
// converted layer as point text by the rule in layoutMode().
double paragraphBoxWidth(const ImageEditorTextContent& content)
{
    return std::max(content.layoutRect(content.measuredSize()).width(), 1.0);
}

double fittedTextBoxHeight(const ImageEditorTextContent& content)
{
    // std::clamp passes NaN through; a damaged content must not store one.
    const double height = content.measuredHeight();
    // Positive infinity gives the maximum; NaN and negative infinity fail the comparison and give
    // 1.
    if (!std::isfinite(height))
        return height > 0 ? ImageEditorTextContent::maximumBoxDimension : 1;
    return std::clamp(height, 1.0, ImageEditorTextContent::maximumBoxDimension);
}

std::vector<std::size_t> selectedParagraphTextLayerIndices(const ImageEditorViewModel& viewModel)
{
    // The height is not tested, so boxes of fixed and of automatic height are both included.
    return indicesWhere(viewModel, [](const ImageEditorTextContent& content) { return content.boxWidth > 0; });
}

std::vector<std::size_t> selectedFixedTextBoxIndices(const ImageEditorViewModel& viewModel)
{
    return indicesWhere(
        viewModel, [](const ImageEditorTextContent& content) { return content.boxWidth > 0 && content.boxHeight > 0; });
}

bool isSelectedTextBoxAutoHeightOn(const ImageEditorViewModel& viewModel)
{
    const auto indices = selectedParagraphTextLayerIndices(viewModel);
    const auto& layers = viewModel.document.get().layers;
    // all_of is true for an empty range, so without the first test the switch would show as on
    // with no paragraph text selected. One box of fixed height among several automatic ones turns
    // the answer to false.
    return !indices.empty()
           && std::ranges::all_of(indices, [&](std::size_t i) { return !(layers[i].textContent()->boxHeight > 0); });
}

// Boxes of automatic height are left out rather than counted as off: one truncating fixed box
// selected with one automatic box gives true.
bool isSelectedTextBoxTruncationOn(const ImageEditorViewModel& viewModel)
{
    const auto indices = selectedFixedTextBoxIndices(viewModel);
    const auto& layers = viewModel.document.get().layers;
    return !indices.empty()
           && std::ranges::all_of(indices, [&](std::size_t i) { return layers[i].textContent()->truncatesOverflow; });
}

bool canSetTextBoxVerticalAlignment(const ImageEditorViewModel& viewModel)
{
    if (!selectedFixedTextBoxIndices(viewModel).empty())
        return true;
    const ImageEditorDocument& document = viewModel.document.get();
    const auto selected = keptSelectedLayerIndices(viewModel);
    // No unlocked fixed box is selected at this point. A text layer found here is therefore
    // locked, point text or of automatic height, and the settings for new text must not answer for
    // it.
    for (const std::size_t i : *selected) {
        if (document.layers[i].textContent())
            return false;
    }
    return viewModel.textTool.textBoxWidth.get() > 0 && viewModel.textTool.textBoxHeight.get() > 0;
}

// Layers already in the wanted mode are left out, so a mixed selection converts only the others
// and the count in the status covers just those.
std::vector<std::size_t> textLayoutConversionTargetIndices(const ImageEditorViewModel& viewModel,
                                                           ImageEditorTextLayoutMode mode)
{
    return indicesWhere(viewModel,
                        [mode](const ImageEditorTextContent& content) { return layoutMode(content) != mode; });
}

std::vector<std::size_t> textBoxFitTargetIndices(const ImageEditorViewModel& viewModel, ImageEditorTextBoxFitMode mode)
{
    return indicesWhere(viewModel, [mode](const ImageEditorTextContent& content) {
        // Point text and boxes of automatic height have no fixed height to fit.
        if (!(content.boxWidth > 0) || !(content.boxHeight > 0))
            return false;
        const double fitted = fittedTextBoxHeight(content);
        // Differences below half a pixel count as fitting. For a box 100 high, text of 100.4 is no
        // target in either mode, text of 80 is one for fitting only, and text of 101 is one for
        // both.
        return mode == ImageEditorTextBoxFitMode::expandHeight ? fitted > content.boxHeight + 0.5
                                                               : std::abs(fitted - content.boxHeight) >= 0.5;
    });
}

namespace {

// Why a text box command found no layer to change: no text layer, only
// locked ones, or text that is already as asked (`alreadyKey`).
void reportTextBoxRefusal(ImageEditorViewModel& viewModel, const char* alreadyKey)
{
    const ImageEditorDocument& document = viewModel.document.get();
    bool anyText = false;
    bool anyUnlocked = false;
    for (const std::size_t i : *keptSelectedLayerIndices(viewModel)) {
        anyText = anyText || document.layers[i].isTextLayer();
        anyUnlocked = anyUnlocked || unlockedTextBoxContent(document, document.layers[i]).has_value();
    }
    // Unlocked text outranks locked text: with one unlocked layer that is already as asked and one
    // locked layer, the message is `alreadyKey`. The locked message appears only when all the
    // selected text is locked.
    setStatus(viewModel, anyUnlocked ? alreadyKey
                         : anyText   ? "imageEditor.status.textLayerLocked"
                                     : "imageEditor.status.textNeedsTextLayer");
}

} // namespace

void convertTextLayers(ImageEditorViewModel& viewModel, ImageEditorTextLayoutMode mode)
{
    const auto targets = textLayoutConversionTargetIndices(viewModel, mode);
    if (targets.empty()) {
        reportTextBoxRefusal(viewModel, mode == ImageEditorTextLayoutMode::paragraph
                                            ? "imageEditor.status.textAlreadyParagraph"
                                            : "imageEditor.status.textAlreadyPoint");
        return;
    }
    const bool toParagraph = mode == ImageEditorTextLayoutMode::paragraph;
    commit(
        viewModel, targets,
        [toParagraph](ImageEditorTextContent& content) {
            // The width is computed before the assignment, while the content is still laid out as
            // point text. Setting boxWidth first would measure text wrapped in the new box.
            content.boxWidth = toParagraph ? paragraphBoxWidth(content) : 0;
            // A height of 0 lets a new paragraph follow its text. Truncation is cleared with it,
            // as it applies only to a box of fixed height.
            content.boxHeight = 0;
            content.truncatesOverflow = false;
        },
        toParagraph
            ? Report{"imageEditor.history.textConvertToParagraph", "imageEditor.status.textConvertedToParagraph"}
            : Report{"imageEditor.history.textConvertToPoint", "imageEditor.status.textConvertedToPoint"},
        true, true);
}

void fitTextBoxes(ImageEditorViewModel& viewModel, ImageEditorTextBoxFitMode mode)
{
    const auto targets = textBoxFitTargetIndices(viewModel, mode);
    if (targets.empty()) {
        reportTextBoxRefusal(viewModel, "imageEditor.status.textBoxAlreadyFits");
        return;
    }
    // The same assignment serves both modes. It cannot shrink a box under expandHeight, because
    // the targets then hold only boxes whose text is taller than they are.
    commit(
        viewModel, targets, [](ImageEditorTextContent& content) { content.boxHeight = fittedTextBoxHeight(content); },
        mode == ImageEditorTextBoxFitMode::fitContent
            ? Report{"imageEditor.history.textBoxFitContent", "imageEditor.status.textBoxFitContent"}
            : Report{"imageEditor.history.textBoxExpandHeight", "imageEditor.status.textBoxExpandHeight"},
        true, true);
}

void setTextBoxAutoHeight(ImageEditorViewModel& viewModel, bool on)
{
    std::vector<std::size_t> targets = selectedParagraphTextLayerIndices(viewModel);
    const auto& layers = viewModel.document.get().layers;
    // A height above 0 means automatic height is off. Turning it on thus keeps the fixed boxes and
    // turning it off keeps the others: with `on` true and heights of 0 and 40, only the box of 40
    // stays.
    std::erase_if(targets, [&](std::size_t i) { return (layers[i].textContent()->boxHeight > 0) != on; });
    if (targets.empty())
        return;
    commit(
        viewModel, targets,
        [on](ImageEditorTextContent& content) {
            if (on) {
                content.boxHeight = 0;
                content.truncatesOverflow = false;
            } else {
                // The box is fixed at the height its text has now. That is at least 1, so the box
                // counts as fixed from then on.
                content.boxHeight = fittedTextBoxHeight(content);
            }
        },
        on ? Report{"imageEditor.history.textBoxAutoHeightEnable", "imageEditor.status.textBoxAutoHeightEnabled"}
           : Report{"imageEditor.history.textBoxAutoHeightDisable", "imageEditor.status.textBoxAutoHeightDisabled"},
        false, true);
}

void setTextBoxTruncation(ImageEditorViewModel& viewModel, bool on)
{
    // Stored ahead of the early return below, which would otherwise skip it when no box needs
    // changing.
    viewModel.textTool.textTruncatesOverflow = on;
    std::vector<std::size_t> targets = selectedFixedTextBoxIndices(viewModel);
    const auto& layers = viewModel.document.get().layers;
    // Without this, choosing the state the boxes already have would record an undo step that
    // changes nothing.
    std::erase_if(targets, [&](std::size_t i) { return layers[i].textContent()->truncatesOverflow == on; });
    if (targets.empty())
        return;
    commit(
        viewModel, targets, [on](ImageEditorTextContent& content) { content.truncatesOverflow = on; },
        on ? Report{"imageEditor.history.textBoxTruncationEnable", "imageEditor.status.textBoxTruncationEnabled"}
           : Report{"imageEditor.history.textBoxTruncationDisable", "imageEditor.status.textBoxTruncationDisabled"},
        false, false);
}

void setTextBoxVerticalAlignment(ImageEditorViewModel& viewModel, ImageEditorTextVerticalAlignment alignment)
{
    viewModel.textTool.selectedTextVerticalAlignment = alignment;
    std::vector<std::size_t> targets = selectedFixedTextBoxIndices(viewModel);
    const auto& layers = viewModel.document.get().layers;
    std::erase_if(targets, [&](std::size_t i) { return layers[i].textContent()->verticalAlignment == alignment; });
    if (targets.empty())
        return;
    // The alignment's title fills the second place in the status text. Neither side of the box
    // changes, so the tool's box settings are not refreshed.
    commit(
        viewModel, targets, [alignment](ImageEditorTextContent& content) { content.verticalAlignment = alignment; },
        Report{"imageEditor.history.textBoxVerticalAlignment", "imageEditor.status.textBoxVerticalAlignment"}, false,
        false, title(alignment));
}

} // namespace nilt
