#include "ui/inspector/ImageEditorInspectorPathSection.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorFlowLayout.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/inspector/ImageEditorInspectorConditions.h"

#include <QLabel>
#include <QVBoxLayout>

#include <optional>
#include <string_view>

namespace nilt {

ImageEditorInspectorPathSection::ImageEditorInspectorPathSection(ImageEditorView& view, QWidget* parent)
    : QWidget(parent)
    , view_(view)
{
    setObjectName(QStringLiteral("image-editor-inspector-path-properties"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(makeInspectorSectionTitle(QStringLiteral("imageEditor.properties.pathAnchors"), this));
    // The anchor and subpath operations of path shapes are not in this
    // build yet: their buttons are listed and disabled until they are.
    const auto row = [&](std::initializer_list<const char*> keys) {
        auto* rowWidget = new QWidget(this);
        auto* layout = new ImageEditorInspectorFlowLayout(rowWidget);
        for (const char* key : keys) {
            EditorButtonSurface* button = makeInspectorTextButton(QLatin1String(key), QString(), rowWidget);
            button->setEnabled(false);
            if (std::string_view(key) == "imageEditor.action.pathClose")
                openOrClose_ = button;
            layout->addWidget(button);
        }
        column->addWidget(rowWidget);
    };
    row({"imageEditor.action.pathAnchorPrevious", "imageEditor.action.pathAnchorNext"});
    row({"imageEditor.action.pathAnchorSmooth", "imageEditor.action.pathAnchorClearHandles",
         "imageEditor.action.pathAnchorSymmetric"});
    row({"imageEditor.action.pathAnchorInsert", "imageEditor.action.pathAnchorDelete", "imageEditor.action.pathClose"});
    row({"imageEditor.action.pathSubpathPrevious", "imageEditor.action.pathSubpathNext"});
    row({"imageEditor.action.pathSubpathMoveEarlier", "imageEditor.action.pathSubpathMoveLater"});
    row({"imageEditor.action.pathSubpathDuplicate", "imageEditor.action.pathReverse",
         "imageEditor.action.pathSubpathDelete"});
    QLabel* nudge = makeInspectorCaption(this);
    nudge->setText(L10n::string(QStringLiteral("imageEditor.properties.pathSubpathNudge")));
    column->addWidget(nudge);
    row({"imageEditor.action.pathSubpathNudgeLeft", "imageEditor.action.pathSubpathNudgeRight"});
    row({"imageEditor.action.pathSubpathNudgeUp", "imageEditor.action.pathSubpathNudgeDown"});
    for (const char* key : {"imageEditor.action.pathStroke", "imageEditor.action.pathFill", "imageEditor.action.pathSelection",
                            "imageEditor.action.pathVectorMask", "imageEditor.action.pathLayerMask"})
        row({key});
}

void ImageEditorInspectorPathSection::refreshFromViewModel()
{
    // One button serves both directions; its title follows the path.
    const std::optional<ImageEditorLayer> layer = view_.viewModel().document.get().selectedLayer();
    const auto* shape = layer ? layer->kind.get<ImageEditorLayerKind::Shape>() : nullptr;
    const bool closed = shape && shape->content.isPathClosed;
    const QString title =
        L10n::string(closed ? QStringLiteral("imageEditor.action.pathOpen") : QStringLiteral("imageEditor.action.pathClose"));
    if (openOrClose_ && openOrClose_->text() != title)
        openOrClose_->setText(title);
}

bool ImageEditorInspectorPathSection::isShownInInspector() const
{
    return isSinglePathLayerSelected(view_.viewModel());
}

} // namespace nilt
