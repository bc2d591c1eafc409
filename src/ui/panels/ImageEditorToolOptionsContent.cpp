/*
 * Fills two rows of the options bar: one with the selected tool's title and a rename button for
 * the tools that use brush presets, the other with a subtitle label that its refresh clears. Each
 * constructor builds its widgets once and ends with refresh. Nothing here listens for a change of
 * tool, so a new tool shows at the next call of refresh.
 */
#include "ui/panels/ImageEditorToolOptionsContent.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"

#include <QHBoxLayout>
#include <QLabel>

namespace nilt {
namespace {

// Decides for which tools the rename button is shown; any other tool gets its title alone.
bool usesBrushPresets(ImageEditorTool tool)
{
    return tool == ImageEditorTool::brush || tool == ImageEditorTool::pencil || tool == ImageEditorTool::eraser;
}

} // namespace

ImageEditorToolOptionsContent::ImageEditorToolOptionsContent(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent)
    , editorView_(editorView)
    , toolTitle_(new QLabel(this))
    , renamePreset_(new EditorButtonSurface(EditorTextButtonStyle{}, this))
{
    setObjectName(QStringLiteral("image-editor-tool-options"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    toolTitle_->setFont(editorSystemFont(12, QFont::DemiBold));
    row->addWidget(toolTitle_);
    renamePreset_->setObjectName(QStringLiteral("image-editor-brush-preset-rename"));
    renamePreset_->setText(L10n::string(QStringLiteral("imageEditor.action.brushPresetRename")));
    renamePreset_->setIcon(niltSymbolIcon(u"pencil"));
    // Copies the button's text, so it has to follow setText.
    renamePreset_->setToolTip(renamePreset_->text());
    connect(renamePreset_, &QAbstractButton::clicked, this, [this] { editorView_.requestBrushPresetRename(); });
    row->addWidget(renamePreset_);
    // The stretch takes the spare width and holds the title and the button at the leading edge.
    row->addStretch(1);
    refresh();
}

void ImageEditorToolOptionsContent::refresh()
{
    const ImageEditorTool tool = editorView_.viewModel().tool.selectedTool.get();
    toolTitle_->setText(title(tool));
    // A hidden widget takes no room in the layout, so the row closes up without the button.
    renamePreset_->setVisible(usesBrushPresets(tool));
}

ImageEditorComponentLibraryModeBar::ImageEditorComponentLibraryModeBar(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent)
    , editorView_(editorView)
    , subtitle_(new QLabel(this))
{
    setObjectName(QStringLiteral("nilt-component-library-mode-bar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    subtitle_->setFont(editorSystemFont(12, QFont::DemiBold));
    row->addWidget(subtitle_);
    row->addStretch(1);
    refresh();
}

void ImageEditorComponentLibraryModeBar::refresh()
{
    // The mode picker and the kind's subtitle join with the component library;
    // until then the row stays empty.
    subtitle_->clear();
}

} // namespace nilt
