/*
 * Turns brush, text and layer style settings into one-line localized summaries. Numbers pass
 * through one helper that bounds and rounds them before they become integers, and the summaries
 * leave the stored settings as they are. The only function here that changes state switches the
 * tool first and then puts the brush summary in the status line.
 */
#include "panels/ImageEditorPanelSummaries.h"

#include "document/ImageEditorTextAlignment.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "styles/ImageEditorLayerStyleTargets.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// Rounded half away from zero; a value that is no number counts as 0 so a
// damaged setting never reaches an integer conversion.
qint64 panelSummariesRounded(double value, double low = -1e12, double high = 1e12)
{
    // This runs before the clamp, so the caller's lower bound still applies: a text size of NaN
    // reads as 6, not 0. Infinity also becomes 0 here and does not end up at the upper bound.
    if (!std::isfinite(value))
        value = 0;
    // The bounds in use are whole numbers, so rounding after the clamp cannot leave the range, and
    // the default limits lie well inside what qint64 can hold.
    return qint64(std::round(std::max(std::min(value, high), low)));
}

// Takes a fraction, not a percentage: 0.256 becomes 25.6 and reads as 26.
qint64 percent(double fraction) { return panelSummariesRounded(fraction * 100); }

QString flagText(bool flag)
{
    return L10n::string(flag ? QStringLiteral("imageEditor.characterPanel.enabled")
                             : QStringLiteral("imageEditor.characterPanel.disabled"));
}

} // namespace

QString brushesPanelSummary(const ImageEditorViewModel& viewModel)
{
    const auto& brush = viewModel.brush;
    return L10n::format(QStringLiteral("imageEditor.status.brushesPanelSummary"),
                        title(viewModel.tool.selectedTool.get()), panelSummariesRounded(brush.brushSize.get()),
                        percent(brush.opacity.get()), percent(brush.hardness.get()));
}

QString characterPanelSummary(const ImageEditorViewModel& viewModel)
{
    const auto& text = viewModel.textTool;
    // Text made only of white space counts as empty. The trimming works on a copy, so the tool's
    // text keeps its spaces.
    QString value = text.textValue.get().trimmed();
    if (value.isEmpty())
        value = L10n::string(QStringLiteral("imageEditor.characterPanel.emptyText"));
    // A stored size of 300 is shown as 240 and stays 300. Character spacing may be negative, line
    // spacing may not.
    return L10n::format(QStringLiteral("imageEditor.status.characterPanelSummary"), value,
                        panelSummariesRounded(text.textSize.get(), 6, 240), flagText(text.textBold.get()),
                        flagText(text.textItalic.get()), flagText(text.textUnderlined.get()),
                        flagText(text.textStruckThrough.get()),
                        panelSummariesRounded(text.textCharacterSpacing.get(), -8, 48),
                        panelSummariesRounded(text.textLineSpacing.get(), 0, 96));
}

QString paragraphPanelSummary(const ImageEditorViewModel& viewModel)
{
    const auto& text = viewModel.textTool;
    // Only the first line's indent may go below zero, which lets it hang to the left of the rest.
    return L10n::format(QStringLiteral("imageEditor.status.paragraphPanelSummary"),
                        title(text.selectedTextAlignment.get()),
                        panelSummariesRounded(text.textBoxWidth.get(), 0, 12000),
                        panelSummariesRounded(text.textBoxHeight.get(), 0, 12000),
                        panelSummariesRounded(text.textLeftIndent.get(), 0, 800),
                        panelSummariesRounded(text.textRightIndent.get(), 0, 800),
                        panelSummariesRounded(text.textFirstLineIndent.get(), -800, 800));
}

QString stylesPanelSummary(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    if (!layer)
        return L10n::string(QStringLiteral("imageEditor.status.stylesPanelNoLayer"));
    const QStringList enabled = enabledEffectTitles(layer->style);
    // A layer without enabled effects is still named, with a placeholder in place of the list.
    const QString effectsText = enabled.isEmpty() ? L10n::string(QStringLiteral("imageEditor.stylesPanel.noEffects"))
                                                  : enabled.join(QStringLiteral(", "));
    return L10n::format(QStringLiteral("imageEditor.status.stylesPanelSummary"), layer->name, effectsText);
}

void selectBrushPanelTool(ImageEditorViewModel& viewModel, ImageEditorTool tool)
{
    // The switch comes first for two reasons: the brush summary reads the selected tool, and
    // selectTool sets a status of its own that would otherwise replace this one.
    selectTool(viewModel, tool);
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.brushToolSelected"), title(tool),
                                          brushesPanelSummary(viewModel)));
}

} // namespace nilt
