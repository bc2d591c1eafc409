/*
 * Lays out the component library's options row once, then switches it between two states on each
 * refresh. With no component kind in the workspace input mode the hint is shown; with a kind, a
 * divider and the kind's title take its place. The undo and redo buttons register in the row's own
 * update list, which refresh runs last, so the owner needs just that one call to bring the whole
 * row up to date.
 */
#include "ui/panels/options-bar/ImageEditorComponentLibraryModeBar.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "panels/NiltWorkspaceInputMode.h"
#include "platform/L10n.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/panels/options-bar/ImageEditorUndoRedoButtons.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace nilt {

namespace Controls = ImageEditorOptionControls;

// The labels and divider are created in the initializer list and only arranged in the body. The
// editor view is held by reference and must outlive the bar.
ImageEditorComponentLibraryModeBar::ImageEditorComponentLibraryModeBar(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView),
      modeLabel_(new QLabel(this)),
      subtitle_(new QLabel(this)),
      divider_(Controls::separator(this)),
      kindTitle_(new QLabel(this))
{
    setObjectName(QStringLiteral("nilt-component-library-mode-bar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* mode = new QWidget(this);
    mode->setObjectName(QStringLiteral("image-editor-component-library-mode"));
    mode->setFixedWidth(132);
    auto* modeRow = new QHBoxLayout(mode);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->setSpacing(6);
    auto* icon = new QLabel(mode);
    icon->setPixmap(
        niltSymbolPixmap(systemImage(NiltLeftSidebarTab::components), QSize(14, 14), Qt::white, devicePixelRatioF()));
    modeRow->addWidget(icon);
    // The label was created as a child of the bar and moves into the fixed-width mode box, next to
    // its icon.
    modeLabel_->setParent(mode);
    modeLabel_->setText(title(NiltLeftSidebarTab::components));
    modeLabel_->setFont(editorSystemFont(12, QFont::DemiBold));
    modeRow->addWidget(modeLabel_, 1);
    row->addWidget(mode);
    subtitle_->setObjectName(QStringLiteral("image-editor-component-library-hint"));
    subtitle_->setText(L10n::string(QStringLiteral("nilt.componentLibrary.subtitle")));
    subtitle_->setFont(editorSystemFont(11));
    QPalette dim = subtitle_->palette();
    dim.setColor(QPalette::WindowText, ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()));
    subtitle_->setPalette(dim);
    row->addWidget(subtitle_);
    row->addWidget(divider_);
    kindTitle_->setObjectName(QStringLiteral("image-editor-selected-component"));
    kindTitle_->setFont(editorSystemFont(11, QFont::DemiBold));
    row->addWidget(kindTitle_);
    // This has to come before the refresh below, which runs the update list that this call fills.
    addUndoRedoButtons(*row, this, editorView_, updates_);
    refresh();
}

// Rereads the input mode and may be called any number of times, since it only sets properties on
// existing widgets.
void ImageEditorComponentLibraryModeBar::refresh()
{
    const NiltWorkspaceInputMode mode = workspaceInputMode(editorView_.viewModel());
    // The kind's name read once, empty for none: read through the optional
    // at each use, GCC took one read for a read of a kind never set.
    const QString kind = mode.kind == NiltWorkspaceInputMode::Case::componentLibrary && mode.componentKind
                             ? toString(*mode.componentKind)
                             : QString();
    // The constructor keeps no pointer to the mode box, so it is found by object name; both
    // strings must match. Its accessibility value is the kind, or the components tab's name when
    // there is none.
    if (QWidget* label = findChild<QWidget*>(QStringLiteral("image-editor-component-library-mode")))
        label->setProperty("accessibilityValue", !kind.isEmpty() ? kind : toString(NiltLeftSidebarTab::components));
    subtitle_->setVisible(kind.isEmpty());
    divider_->setVisible(!kind.isEmpty());
    kindTitle_->setVisible(!kind.isEmpty());
    if (!kind.isEmpty()) {
        // The title's localization key is the prefix followed by the kind's string, so each kind
        // needs an entry under that key.
        kindTitle_->setText(L10n::string(QStringLiteral("nilt.component.") + kind));
        kindTitle_->setProperty("accessibilityValue", kind);
    }
    updates_.run();
}

} // namespace nilt
