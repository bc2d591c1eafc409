/*
 * Builds a fixed-height row of buttons from the list topBarButtons returns for this bar's command
 * context, and fills the background behind them. Clicks run each entry's own action.
 */
#include "ui/commands/ImageEditorTopBar.h"

#include "commands/NiltTopBar.h"
#include "platform/L10n.h"
#include "ui/commands/EditorMenuButton.h"
#include "ui/commands/NiltWindowCommandContext.h"
#include "workspace/ImageEditorTheme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace nilt {

// The closure holds only the view's address, so the editor view must outlive any command run
// through this context.
ImageEditorTopBar::ImageEditorTopBar(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      commands_(std::make_unique<NiltWindowCommandContext>(nullptr, [view = &editorView] { return view; }))
{
    setObjectName(QStringLiteral("image-editor-top-bar"));
    setFixedHeight(NiltTopBarMetrics::height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(NiltTopBarMetrics::padding, 0, NiltTopBarMetrics::padding, 0);
    row->setSpacing(NiltTopBarMetrics::spacing);
    // The stretch comes first and takes all spare width, which pushes the buttons to the trailing
    // end.
    row->addStretch(1);
    for (const NiltTopBarButton& entry : topBarButtons(*commands_)) {
        const QString title = L10n::string(QString::fromLatin1(entry.titleKey));
        auto* button = new EditorMenuButton(title, entry.style, this);
        button->setObjectName(QString::fromLatin1(entry.accessibilityIdentifier));
        button->setAccessibleName(title);
        // The connection keeps its own copy of the callable, so it still works after the list is
        // gone.
        connect(button, &QAbstractButton::clicked, this, entry.perform);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
}

// Defined here because unique_ptr needs the complete context type, which the header only
// forward-declares.
ImageEditorTopBar::~ImageEditorTopBar() = default;

void ImageEditorTopBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ImageEditorTheme::qColor(ImageEditorTheme::sidebarBackground()));
}

} // namespace nilt
