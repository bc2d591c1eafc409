/*
 * Lays out the size and guide rows once, in the constructor, and afterwards moves values in two
 * separate directions. User input goes out through the connections: steppers and anchor picker
 * write to the view model's readouts, while the buttons and check boxes run bindings or guide
 * commands. State comes back through refreshFromViewModel(), which copies the view model into the
 * widgets; the handlers here set no widget themselves. The steppers, their specs and the Target
 * enumeration share one index order, and so do the check boxes and their bindings.
 */
#include "ui/inspector/ImageEditorInspectorDocumentSizeBlock.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorCanvasAnchor.h"
#include "canvas/crop/ImageEditorCanvasCropCommands.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorRulerGuides.h"
#include "ui/controls/ImageEditorCasePicker.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorFlowLayout.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorDivider.h"
#include "ui/workspace/ImageEditorView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace nilt {
namespace {

// What tells one size stepper from the next. The pointer to member names the readout, so one loop
// can connect all four steppers and another can refresh them.
struct TargetSpec {
    const char* titleKey;
    const char* identifier;
    Published<double> ImageEditorReadoutState::*target;
};

// The order must be that of the Target enumeration, since the same index picks the spec, the
// stepper and the readout. Index 2, for example, is canvasWidth and targetCanvasWidth; with two
// entries swapped the code would still compile, but stepper(canvasWidth) would edit the height.
const TargetSpec targetSpecs[] = {
    {"imageEditor.properties.imageWidthValue", "image-editor-document-image-width",
     &ImageEditorReadoutState::targetImageWidth},
    {"imageEditor.properties.imageHeightValue", "image-editor-document-image-height",
     &ImageEditorReadoutState::targetImageHeight},
    {"imageEditor.properties.canvasWidthValue", "image-editor-document-canvas-width",
     &ImageEditorReadoutState::targetCanvasWidth},
    {"imageEditor.properties.canvasHeightValue", "image-editor-document-canvas-height",
     &ImageEditorReadoutState::targetCanvasHeight},
};

} // namespace

// Keeps a reference to the view, which must outlive this block because the handlers and each
// refresh go through it. The widgets get no values here: steppers, picker and check boxes show the
// view model's state after the first refreshFromViewModel().
ImageEditorInspectorDocumentSizeBlock::ImageEditorInspectorDocumentSizeBlock(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      anchorPicker_(new QComboBox(this)),
      toggleBindings_(inspectorGuideToggleBindings(view)),
      guideSummary_(makeInspectorCaption(this)),
      clearGuides_(makeInspectorTextButton(QStringLiteral("imageEditor.action.guidesClear"),
                                           QStringLiteral("image-editor-guides-clear"), this))
{
    setObjectName(QStringLiteral("image-editor-inspector-document-size"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(makeInspectorSectionTitle(QStringLiteral("imageEditor.properties.documentSize"), this));

    // A local is enough, as connect() stores its own copy of each callable. The toggle bindings
    // are a member instead, because every refresh calls their isOn().
    const ImageEditorInspectorDocumentSizeBindings bindings = inspectorDocumentSizeBindings(view_);
    for (int i = 0; i < 4; ++i) {
        const TargetSpec& spec = targetSpecs[i];
        // Image and canvas targets are all given the canvas side limits as their range.
        auto* stepper = new ImageEditorInspectorValueStepper(QLatin1String(spec.titleKey), minimumCanvasSide,
                                                             maximumCanvasSide, 1, true, this);
        stepper->setObjectName(QLatin1String(spec.identifier));
        // The targets are view-model settings: stepping touches no document.
        connect(stepper, &ImageEditorInspectorValueStepper::stepRequested, this,
                [this, target = spec.target](double value) { (view_.viewModel().readouts.*target) = value; });
        // Stored now and placed further down, since the anchor row and the image resize button sit
        // between the two pairs.
        steppers_[i] = stepper;
    }
    column->addWidget(steppers_[imageWidth]);
    column->addWidget(steppers_[imageHeight]);
    auto* resizeImage = makeInspectorTextButton(QStringLiteral("imageEditor.action.imageResize"),
                                                QStringLiteral("image-editor-document-image-resize"), this);
    connect(resizeImage, &EditorButtonSurface::clicked, this, bindings.resizeImage);
    column->addWidget(resizeImage, 0, Qt::AlignLeft);

    auto* anchorRow = new QHBoxLayout;
    QLabel* anchorTitle = makeInspectorCaption(this);
    anchorTitle->setText(L10n::string(QStringLiteral("imageEditor.properties.canvasAnchor")));
    // Replaces the ignored width policy makeInspectorCaption() sets, so the title asks for the
    // width of its text and the picker, with stretch 1, takes the rest.
    anchorTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    anchorRow->addWidget(anchorTitle);
    anchorPicker_->setObjectName(QStringLiteral("image-editor-document-canvas-anchor"));
    anchorPicker_->setFocusPolicy(Qt::NoFocus);
    addCaseItems<ImageEditorCanvasAnchor>(anchorPicker_);
    // A pick is stored as a readout, like the size targets, and changes no document by itself.
    onCasePicked<ImageEditorCanvasAnchor>(anchorPicker_, this, [this](ImageEditorCanvasAnchor anchor) {
        view_.viewModel().readouts.selectedCanvasAnchor = anchor;
    });
    anchorRow->addWidget(anchorPicker_, 1);
    column->addLayout(anchorRow);
    column->addWidget(steppers_[canvasWidth]);
    column->addWidget(steppers_[canvasHeight]);
    auto* resizeCanvas = makeInspectorTextButton(QStringLiteral("imageEditor.action.canvasResize"),
                                                 QStringLiteral("image-editor-document-canvas-resize"), this);
    connect(resizeCanvas, &EditorButtonSurface::clicked, this, bindings.resizeCanvas);
    column->addWidget(resizeCanvas, 0, Qt::AlignLeft);

    column->addWidget(new EditorDivider(Qt::Horizontal, QColor::fromRgbF(1, 1, 1, 0.12f), this));

    // Guides.
    column->addWidget(makeInspectorSectionTitle(QStringLiteral("imageEditor.properties.guides"), this));
    // Boxes are appended in binding order, so toggles_[i] belongs to toggleBindings_[i]; the
    // refresh relies on this pairing. The connection copies the toggle callable and so does not
    // depend on the vector's storage.
    for (const ImageEditorInspectorToggleBinding& binding : toggleBindings_) {
        QCheckBox* box = makeInspectorCheckBox(binding.titleKey, binding.identifier, this);
        // The click flips the flag whatever the box now shows; the refresh
        // then shows the flag.
        connect(box, &QCheckBox::clicked, this, [toggle = binding.toggle] { toggle(); });
        toggles_.push_back(box);
        column->addWidget(box);
    }
    auto* centerRowWidget = new QWidget(this);
    auto* centerRow = new ImageEditorInspectorFlowLayout(centerRowWidget);
    auto* vertical = makeInspectorTextButton(QStringLiteral("imageEditor.action.guideVerticalCenter"),
                                             QStringLiteral("image-editor-guides-vertical-center"), centerRowWidget);
    auto* horizontal =
        makeInspectorTextButton(QStringLiteral("imageEditor.action.guideHorizontalCenter"),
                                QStringLiteral("image-editor-guides-horizontal-center"), centerRowWidget);
    // The view model is asked for at the click, not captured when the row is built.
    connect(vertical, &EditorButtonSurface::clicked, this, [this] { addVerticalCenterGuide(view_.viewModel()); });
    connect(horizontal, &EditorButtonSurface::clicked, this, [this] { addHorizontalCenterGuide(view_.viewModel()); });
    centerRow->addWidget(vertical);
    centerRow->addWidget(horizontal);
    column->addWidget(centerRowWidget);

    auto* summaryRow = new QHBoxLayout;
    summaryRow->setSpacing(6);
    guideSummary_->setObjectName(QStringLiteral("image-editor-guides-summary"));
    connect(clearGuides_, &EditorButtonSurface::clicked, this, [this] { clearGuides(view_.viewModel()); });
    // The summary is a caption without a minimum width, so in a narrow inspector it is the summary
    // that gives way and the clear button keeps its size.
    summaryRow->addWidget(guideSummary_, 1);
    summaryRow->addWidget(clearGuides_);
    column->addLayout(summaryRow);
}

// Copies the view model's current state into every row that shows a value, and can run at any time
// after construction. It writes nothing back to the view model directly.
void ImageEditorInspectorDocumentSizeBlock::refreshFromViewModel()
{
    ImageEditorViewModel& viewModel = view_.viewModel();
    for (int i = 0; i < 4; ++i)
        steppers_[i]->setShownValue((viewModel.readouts.*(targetSpecs[i].target)).get());
    showCase(anchorPicker_, viewModel.readouts.selectedCanvasAnchor.get());
    for (std::size_t i = 0; i < toggles_.size(); ++i) {
        // setChecked() emits toggled on a change, and blocking it keeps a refresh from looking
        // like a choice. The call also settles a box whose own flip on a click differs from the
        // flag: if the flag stayed off, the box is unchecked again here.
        const QSignalBlocker blocker(toggles_[i]);
        toggles_[i]->setChecked(toggleBindings_[i].isOn());
    }
    guideSummary_->setText(guidesSummary(viewModel));
    // With an empty guide list there is nothing to clear, so the button is disabled until a
    // refresh finds at least one guide.
    clearGuides_->setEnabled(!viewModel.document.get().guides.empty());
}

} // namespace nilt
