#include "ui/inspector/ImageEditorInspectorPathSection.h"

#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorPathMasks.h"
#include "platform/L10n.h"
#include "selection/ImageEditorPathSelectionBridge.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorFlowLayout.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"
#include "vector/ImageEditorPathAvailability.h"
#include "vector/ImageEditorPathPainting.h"
#include "workspace/inspector/ImageEditorInspectorConditions.h"
#include "workspace/inspector/ImageEditorInspectorNumbers.h"

#include <QAbstractButton>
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
    // Each button calls one path operation, which checks again, records its
    // own history and status, and changes nothing when it cannot act. The
    // anchor and subpath edits have no operation in this build yet: their
    // buttons are listed and disabled (an empty `run`) until they do.
    ImageEditorViewModel* viewModel = &view_.viewModel();
    struct Command {
        const char* key;
        void (*run)(ImageEditorViewModel&) = nullptr;
        bool (*isAvailable)(const ImageEditorViewModel&) = nullptr;
    };
    const auto row = [&](std::initializer_list<Command> commands) {
        auto* rowWidget = new QWidget(this);
        auto* layout = new ImageEditorInspectorFlowLayout(rowWidget);
        for (const Command& command : commands) {
            EditorButtonSurface* button = makeInspectorTextButton(QLatin1String(command.key), QString(), rowWidget);
            if (std::string_view(command.key) == "imageEditor.action.pathClose")
                openOrClose_ = button;
            if (command.run) {
                connect(button, &QAbstractButton::clicked, this, [viewModel, run = command.run] { run(*viewModel); });
                if (command.isAvailable)
                    availability_.push_back({button, command.isAvailable});
            } else {
                button->setEnabled(false);
            }
            layout->addWidget(button);
        }
        column->addWidget(rowWidget);
    };
    row({{"imageEditor.action.pathAnchorPrevious"}, {"imageEditor.action.pathAnchorNext"}});
    row({{"imageEditor.action.pathAnchorSmooth"}, {"imageEditor.action.pathAnchorClearHandles"},
         {"imageEditor.action.pathAnchorSymmetric"}});
    row({{"imageEditor.action.pathAnchorInsert"}, {"imageEditor.action.pathAnchorDelete"},
         {"imageEditor.action.pathClose"}});
    row({{"imageEditor.action.pathSubpathPrevious"}, {"imageEditor.action.pathSubpathNext"}});
    row({{"imageEditor.action.pathSubpathMoveEarlier"}, {"imageEditor.action.pathSubpathMoveLater"}});
    row({{"imageEditor.action.pathSubpathDuplicate"}, {"imageEditor.action.pathReverse"},
         {"imageEditor.action.pathSubpathDelete"}});
    QLabel* nudge = makeInspectorCaption(this);
    nudge->setText(L10n::string(QStringLiteral("imageEditor.properties.pathSubpathNudge")));
    column->addWidget(nudge);
    row({{"imageEditor.action.pathSubpathNudgeLeft"}, {"imageEditor.action.pathSubpathNudgeRight"}});
    row({{"imageEditor.action.pathSubpathNudgeUp"}, {"imageEditor.action.pathSubpathNudgeDown"}});
    row({{"imageEditor.action.pathStroke", strokePath, canStrokePath}});
    row({{"imageEditor.action.pathFill", fillPath, canFillPath}});
    row({{"imageEditor.action.pathSelection", makeSelectionFromPath, canMakeSelectionFromPath}});
    row({{"imageEditor.action.pathVectorMask", makeVectorMaskFromPath, canMakeVectorMaskFromPath}});
    row({{"imageEditor.action.pathLayerMask", makeLayerMaskFromPath, canMakeLayerMaskFromPath}});

    // The selected anchor's place, shown while there is one; moving it by
    // coordinates waits for the anchor edits.
    anchorPoint_ = makeInspectorCaption(this);
    anchorPoint_->setObjectName(QStringLiteral("image-editor-path-anchor-coordinates"));
    anchorPoint_->setFont(inspectorValueFont());
    column->addWidget(anchorPoint_);
}

void ImageEditorInspectorPathSection::refreshFromViewModel()
{
    // One button serves both directions; its title follows the path.
    const bool closed = isSelectedPathClosed(view_.viewModel());
    const QString title =
        L10n::string(closed ? QStringLiteral("imageEditor.action.pathOpen") : QStringLiteral("imageEditor.action.pathClose"));
    if (openOrClose_ && openOrClose_->text() != title)
        openOrClose_->setText(title);
    const ImageEditorViewModel& viewModel = view_.viewModel();
    for (const auto& [button, isAvailable] : availability_)
        button->setEnabled(isAvailable(viewModel));
    const std::optional<QPointF> anchor = selectedPathAnchor(viewModel);
    anchorPoint_->setVisible(anchor.has_value());
    if (anchor)
        anchorPoint_->setText(
            L10n::format(QStringLiteral("imageEditor.properties.pathAnchorXValue"),
                         ImageEditorInspectorNumbers::displayedInteger(anchor->x()))
            + QLatin1Char(' ')
            + L10n::format(QStringLiteral("imageEditor.properties.pathAnchorYValue"),
                           ImageEditorInspectorNumbers::displayedInteger(anchor->y())));
}

bool ImageEditorInspectorPathSection::isShownInInspector() const
{
    return isSinglePathLayerSelected(view_.viewModel());
}

} // namespace nilt
