#include "ui/components/NiltComponentLibraryPanel.h"

#include "document/components/NiltComponentKind.h"
#include "platform/L10n.h"
#include "ui/workspace/EditorFonts.h"
#include "workspace/ImageEditorTheme.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace nilt {

NiltComponentLibraryPanel::NiltComponentLibraryPanel(ImageEditorViewModel& viewModel, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
{
    setObjectName(QStringLiteral("nilt-component-library-panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    auto* subtitle = new QLabel(L10n::string(QStringLiteral("nilt.componentLibrary.subtitle")), this);
    subtitle->setWordWrap(true);
    subtitle->setFont(editorSystemFont(11));
    QPalette dim = subtitle->palette();
    dim.setColor(QPalette::WindowText, ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()));
    subtitle->setPalette(dim);
    column->addWidget(subtitle);
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("nilt-component-library-kinds"));
    list->setFocusPolicy(Qt::NoFocus);
    list->setFrameShape(QFrame::NoFrame);
    list->setFont(editorSystemFont(12, QFont::Medium));
    for (NiltComponentKind kind : allCases<NiltComponentKind>())
        list->addItem(L10n::string(QStringLiteral("nilt.component.") + toString(kind)));
    column->addWidget(list, 1);
}

} // namespace nilt
