/*
 * Builds two inspector sections for a layer imported from Figma, one for its image fill and one
 * for its component properties. Each constructor lays out the controls once and connects them to
 * functions that write to the view model or to the window's view state. Values come back the other
 * way through refreshFromViewModel, which first checks that the section still has something to
 * show and then asks a read gate whether anything it reads has changed. The component section also
 * compares a snapshot of the view state and makes its property rows again when the list of visible
 * names differs.
 */
#include "ui/inspector/ImageEditorInspectorFigmaSections.h"

#include "document/ImageEditorDocument.h"
#include "document/figma/NiltFigmaComponentPropertyDiagnosis.h"
#include "editor/ImageEditorViewModel.h"
#include "figma/ImageEditorFigmaComponentPropertyEditing.h"
#include "figma/ImageEditorFigmaComponentPropertyPasteboard.h"
#include "figma/ImageEditorSelectedLayerFigmaQueries.h"
#include "platform/L10n.h"
#include "ui/controls/LayoutClearing.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/inspector/ImageEditorFigmaComponentPropertyRow.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorFlowLayout.h"
#include "ui/inspector/ImageEditorInspectorReadGate.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace nilt {

namespace {

using Component = NiltFigmaImageFillTransformComponent;

// One line of the stepper table. The constructor walks the table to make the steppers and the
// refresh walks it to fill them, so a component is described in one place.
struct TransformStepperSpec {
    // Its numeric value is also the index into transform_, which has six slots, so the enum must
    // stay within 0 to 5.
    Component component;
    // Both strings go through QString::fromLatin1 in makeStepper, so they must stay plain Latin-1.
    const char* titleKey;
    const char* identifier;
};

// The order here is the order on screen within each row. Both offsets must stay in the table: the
// refresh enables their steppers through transform_ directly, and a slot without an entry would
// still be null.
constexpr TransformStepperSpec transformSteppers[] = {
    {Component::offsetX, "imageEditor.properties.figmaImageOffsetXValue", "image-editor-figma-image-fill-offset-x"},
    {Component::offsetY, "imageEditor.properties.figmaImageOffsetYValue", "image-editor-figma-image-fill-offset-y"},
    {Component::m11, "imageEditor.properties.figmaImageMatrixM11Value", "image-editor-figma-image-fill-matrix-m11"},
    {Component::m12, "imageEditor.properties.figmaImageMatrixM12Value", "image-editor-figma-image-fill-matrix-m12"},
    {Component::m21, "imageEditor.properties.figmaImageMatrixM21Value", "image-editor-figma-image-fill-matrix-m21"},
    {Component::m22, "imageEditor.properties.figmaImageMatrixM22Value", "image-editor-figma-image-fill-matrix-m22"},
};

// A small wrapped label in the secondary colour, used for counts and hints. It comes back without
// text, which the caller or a refresh sets.
QLabel* makeNote(const QString& identifier, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(identifier);
    // QLabel otherwise guesses whether a text is rich text, and a string that looks like markup
    // would be rendered as such.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(editorSystemFont(10));
    label->setPalette(inspectorSecondaryTextPalette(label->palette()));
    return label;
}

// The selected layer's import records, read where they lie: the sections
// ask whether they show at every refresh of the panel.
const NiltFigmaLayerImport* selectedLayerImport(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    // With no selected layer the result is null, which both isShownInInspector methods turn into
    // false. The pointer leads into the document's own layers, so it is used at once and not kept
    // across an edit.
    return index ? &document.layers[std::size_t(*index)].niltFigma.get() : nullptr;
}

// The line has no parent yet. It belongs to the column once addLayout takes it, so the callers
// give the widgets on it a parent of their own.
QHBoxLayout* makeLine(int spacing)
{
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    return line;
}

} // namespace

// The order of the column's add calls is the order on screen. The steppers, the filter box and the
// gate are assigned in the body, so nothing may refresh the section before the constructor has
// reached its end.
ImageEditorInspectorFigmaImageFillSection::ImageEditorInspectorFigmaImageFillSection(ImageEditorView& view,
                                                                                     QWidget* parent)
    : QWidget(parent),
      view_(view),
      reference_(new ImageEditorInspectorElidedLabel(this)),
      scaleMode_(new QComboBox(this))
{
    setObjectName(QStringLiteral("image-editor-inspector-figma-image-fill"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);

    QHBoxLayout* header = makeLine(8);
    header->addWidget(makeInspectorSectionTitle(QStringLiteral("imageEditor.properties.figmaImageFill"), this));
    header->addStretch(1);
    EditorButtonSurface* copy = makeInspectorTextButton(QStringLiteral("imageEditor.action.copyFigmaImageFill"),
                                                        QStringLiteral("image-editor-copy-figma-image-fill"), this);
    // The view model is asked at the click, so the copy concerns the layer selected then, not the
    // one selected when the button was made.
    connect(copy, &EditorButtonSurface::clicked, this, [this] { copyNiltFigmaImageFill(view_.viewModel()); });
    header->addWidget(copy);
    column->addLayout(header);

    QHBoxLayout* referenceLine = makeLine(7);
    auto* referenceLabel = new QLabel(L10n::string(QStringLiteral("imageEditor.properties.figmaImageReference")), this);
    referenceLabel->setTextFormat(Qt::PlainText);
    referenceLabel->setFont(editorSystemFont(10, QFont::Medium));
    referenceLabel->setPalette(inspectorPrimaryTextPalette(referenceLabel->palette()));
    referenceLine->addWidget(referenceLabel);
    reference_->setObjectName(QStringLiteral("image-editor-figma-image-fill-reference"));
    // A copy of the shared value font, so the smaller size stays with this label.
    QFont mono = inspectorValueFont();
    mono.setPointSize(10);
    reference_->setFont(mono);
    reference_->setPalette(inspectorSecondaryTextPalette(reference_->palette()));
    // A long reference loses its middle and keeps both its start and its end readable.
    reference_->setElideMode(Qt::ElideMiddle);
    referenceLine->addWidget(reference_, 1);
    column->addLayout(referenceLine);

    scaleMode_->setObjectName(QStringLiteral("image-editor-figma-image-fill-scale-mode"));
    // With no focus policy, neither a click nor Tab takes the keyboard focus away from where the
    // user was typing.
    scaleMode_->setFocusPolicy(Qt::NoFocus);
    // Figma's own names, never translated.
    for (const QString& mode : niltFigmaImageScaleModes())
        scaleMode_->addItem(mode, mode);
    // QComboBox emits activated for a choice made by the user, not for setCurrentIndex, so showing
    // a stored mode in a refresh doesn't write it back as an edit.
    connect(scaleMode_, &QComboBox::activated, this, [this](int index) {
        setNiltFigmaImageFillScaleMode(view_.viewModel(), scaleMode_->itemData(index).toString());
    });
    column->addWidget(makeInspectorLabelledRow(QStringLiteral("imageEditor.properties.figmaImageScaleMode"), scaleMode_,
                                               this, InspectorRowControlWidth::fill));

    // Shared by the scaling, rotation and transform steppers. The parent is an argument because
    // the matrix steppers live in a row widget while the others sit on the section itself.
    const auto makeStepper = [this](const char* key, double minimum, double maximum, double step,
                                    const char* identifier, QWidget* parent) {
        auto* stepper =
            new ImageEditorInspectorValueStepper(QString::fromLatin1(key), minimum, maximum, step, false, parent);
        stepper->setObjectName(QString::fromLatin1(identifier));
        stepper->setFocusPolicy(Qt::NoFocus);
        return stepper;
    };
    // The range starts at 0.01, so a factor of zero or below lies outside what the stepper offers.
    scalingFactor_ = makeStepper("imageEditor.properties.figmaImageScalingFactorValue", 0.01, 100, 0.1,
                                 "image-editor-figma-image-fill-scaling-factor", this);
    // The step is only a request to the view model. The number on show is set by the next refresh,
    // from what the view model then holds.
    connect(scalingFactor_, &ImageEditorInspectorValueStepper::stepRequested, this,
            [this](double value) { setNiltFigmaImageFillScalingFactor(view_.viewModel(), value); });
    column->addWidget(scalingFactor_);
    rotation_ = makeStepper("imageEditor.properties.figmaImageRotationValue", -720, 720, 1,
                            "image-editor-figma-image-fill-rotation", this);
    connect(rotation_, &ImageEditorInspectorValueStepper::stepRequested, this,
            [this](double value) { setNiltFigmaImageFillRotation(view_.viewModel(), value); });
    column->addWidget(rotation_);

    // Each matrix row is a widget and not a bare layout, so a refresh can enable or disable its
    // two steppers through it. The object names count from one: row 0 is named with 1, row 1 with
    // 2.
    for (int row = 0; row < 2; ++row) {
        matrixRows_[std::size_t(row)] = new QWidget(this);
        matrixRows_[std::size_t(row)]->setObjectName(
            QStringLiteral("image-editor-figma-image-fill-matrix-row-%1").arg(row + 1));
        // Given the widget as parent, the layout becomes the one that parent->layout() returns in
        // the loop below.
        auto* layout = new QHBoxLayout(matrixRows_[std::size_t(row)]);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(7);
    }
    for (const TransformStepperSpec& spec : transformSteppers) {
        // The two offsets stand alone in the column; the other four components are paired in the
        // matrix rows. For example m12 goes to row 0 beside m11, and m21 falls through to row 1
        // beside m22.
        const bool matrix = spec.component != Component::offsetX && spec.component != Component::offsetY;
        QWidget* parent = this;
        if (matrix)
            parent = matrixRows_[spec.component == Component::m11 || spec.component == Component::m12 ? 0 : 1];
        ImageEditorInspectorValueStepper* stepper = makeStepper(spec.titleKey, -10, 10, 0.01, spec.identifier, parent);
        // The lambda needs a value of its own, as it runs long after this loop has ended.
        const Component component = spec.component;
        connect(stepper, &ImageEditorInspectorValueStepper::stepRequested, this, [this, component](double value) {
            setNiltFigmaImageFillTransformValue(view_.viewModel(), component, value);
        });
        // Stored by the component's value and not by its place in the table, which is how
        // transformStepper and the refresh look it up.
        transform_[std::size_t(component)] = stepper;
        if (matrix)
            parent->layout()->addWidget(stepper);
        else
            column->addWidget(stepper);
    }
    // The matrix rows join the column after the loop, so the offsets stay above them wherever they
    // come in the table.
    column->addWidget(matrixRows_[0]);
    column->addWidget(matrixRows_[1]);

    filters_ = makeInspectorCheckBox(QStringLiteral("imageEditor.properties.figmaImageFillFiltersEnabled"),
                                     QStringLiteral("image-editor-figma-image-fill-filters-enabled"), this);
    filters_->setFont(editorSystemFont(10));
    // The box writes on clicked, which setChecked doesn't emit, so a refresh that ticks it makes
    // no edit.
    connect(filters_, &QCheckBox::clicked, this,
            [this](bool on) { setNiltFigmaImageFillFiltersEnabled(view_.viewModel(), on); });
    column->addWidget(filters_);
    column->addWidget(makeInspectorSectionDivider(this));

    // Made after the widgets, because its callback runs refreshFromViewModel, which uses them
    // without null checks.
    gate_ = new ImageEditorInspectorReadGate(view_.viewModel(), 0, *this, [this] { refreshFromViewModel(); });
    // Kept as a member and handed to the gate at each refresh, where it tells whether the selected
    // layer's reads have changed.
    layerReadsChanged_ = ImageEditorInspectorReadGate::selectedLayerReadsChanged(view_.viewModel());
}

// False both with no selected layer and with a layer that carries no fill. The refresh starts with
// the same test.
bool ImageEditorInspectorFigmaImageFillSection::isShownInInspector() const
{
    const NiltFigmaLayerImport* imported = selectedLayerImport(view_.viewModel());
    return imported && imported->niltFigmaImageFill.has_value();
}

// The visibility test comes before the gate, and the short circuit means the gate isn't asked
// while the section has nothing to show. After that the values are read from the view model and
// pushed into the controls, never the other way.
void ImageEditorInspectorFigmaImageFillSection::refreshFromViewModel()
{
    // An edit's own refresh, queued, may come once another layer is
    // selected: the rows wait for the section to show again.
    if (!isShownInInspector() || !gate_->shouldRefresh(layerReadsChanged_))
        return;
    const ImageEditorViewModel& viewModel = view_.viewModel();
    // An empty fill leaves the controls as they were instead of showing made-up values.
    const std::optional<NiltFigmaImageFillMetadata> fill = selectedLayerNiltFigmaImageFill(viewModel);
    if (!fill)
        return;
    // The reference comes from the imported file: plain text.
    reference_->setFullText(fill->imageReference);
    {
        // The braces end the block right after the index is set, so the picker's signals work
        // again for the rest of the refresh.
        const QSignalBlocker blocker(scaleMode_);
        // A stored mode outside the list selects nothing.
        scaleMode_->setCurrentIndex(scaleMode_->findData(selectedLayerNiltFigmaImageFillScaleMode(viewModel)));
    }
    scalingFactor_->setShownValue(selectedLayerNiltFigmaImageFillScalingFactor(viewModel));
    rotation_->setShownValue(selectedLayerNiltFigmaImageFillRotation(viewModel));
    for (const TransformStepperSpec& spec : transformSteppers)
        transform_[std::size_t(spec.component)]->setShownValue(
            selectedLayerNiltFigmaImageFillTransformValue(viewModel, spec.component));
    // Asked once for the picker, the steppers and the matrix rows. A disabled row widget disables
    // its children, so the four matrix steppers follow their rows, while the offsets, which have
    // no row widget, are set one by one.
    const bool editable = canEditSelectedLayerNiltFigmaImageFill(viewModel);
    scaleMode_->setEnabled(editable);
    scalingFactor_->setEnabled(editable);
    rotation_->setEnabled(editable);
    transform_[std::size_t(Component::offsetX)]->setEnabled(editable);
    transform_[std::size_t(Component::offsetY)]->setEnabled(editable);
    for (QWidget* row : matrixRows_)
        row->setEnabled(editable);
    // Holds back the toggled signal that setChecked would emit. It lasts to the end of the
    // function.
    const QSignalBlocker blocker(filters_);
    filters_->setChecked(selectedLayerNiltFigmaImageFillFiltersEnabled(viewModel));
}

// rows_ is declared before rowsLayout_ in the class, and must stay so: members are initialised in
// that order, and the layout is built on the rows widget. The rows themselves are made later, by
// rebuildRows.
ImageEditorInspectorFigmaComponentPropertiesSection::ImageEditorInspectorFigmaComponentPropertiesSection(
    ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      rows_(new QWidget(this)),
      rowsLayout_(new QVBoxLayout(rows_))
{
    setObjectName(QStringLiteral("image-editor-inspector-figma-component-properties"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QHBoxLayout* header = makeLine(8);
    header->addWidget(
        makeInspectorSectionTitle(QStringLiteral("imageEditor.properties.figmaComponentProperties"), this));
    header->addStretch(1);
    // Buttons beside a title wrap rather than widen the dock.
    auto* headerButtons = new QWidget(this);
    // The area takes the width on offer, which gives the flow layout a width to wrap its buttons
    // in.
    headerButtons->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* headerFlow = new ImageEditorInspectorFlowLayout(headerButtons);
    headerFlow->setContentsMargins(0, 0, 0, 0);
    header->addWidget(headerButtons, 1);
    // Held in a member because each full refresh sets whether it is enabled. The copy button
    // beside it keeps one state and needs no member.
    paste_ = makeInspectorTextButton(QStringLiteral("imageEditor.action.pasteFigmaComponentPropertyOverrides"),
                                     QStringLiteral("image-editor-paste-figma-component-property-overrides"), this);
    connect(paste_, &EditorButtonSurface::clicked, this,
            [this] { pasteNiltFigmaComponentPropertyOverrides(view_.viewModel()); });
    headerFlow->addWidget(paste_);
    EditorButtonSurface* copy =
        makeInspectorTextButton(QStringLiteral("imageEditor.action.copyFigmaComponentProperties"),
                                QStringLiteral("image-editor-copy-figma-component-properties"), this);
    connect(copy, &EditorButtonSurface::clicked, this, [this] { copyNiltFigmaComponentProperties(view_.viewModel()); });
    headerFlow->addWidget(copy);
    column->addLayout(header);

    // Unlike the two buttons on it, this line stays visible at a count of zero, so the overrides
    // filter can still be turned off once the last override is gone.
    auto* overrideLine = new QWidget(this);
    overrideLine->setObjectName(QStringLiteral("image-editor-figma-component-override-summary"));
    auto* overrides = new QHBoxLayout(overrideLine);
    overrides->setContentsMargins(0, 0, 0, 0);
    overrides->setSpacing(8);
    overrideCount_ = makeNote(QStringLiteral("image-editor-figma-component-property-override-count"), overrideLine);
    overrides->addWidget(overrideCount_, 1);
    auto* overrideButtons = new QWidget(overrideLine);
    overrideButtons->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* overrideFlow = new ImageEditorInspectorFlowLayout(overrideButtons);
    overrideFlow->setContentsMargins(0, 0, 0, 0);
    overrides->addWidget(overrideButtons, 1);
    // Hidden by the refresh while nothing is overridden, together with the reset button.
    copyOverrides_ =
        makeInspectorTextButton(QStringLiteral("imageEditor.action.copyFigmaComponentPropertyOverrides"),
                                QStringLiteral("image-editor-copy-figma-component-property-overrides"), overrideLine);
    connect(copyOverrides_, &EditorButtonSurface::clicked, this,
            [this] { copyNiltFigmaComponentPropertyOverrides(view_.viewModel()); });
    overrideFlow->addWidget(copyOverrides_);
    resetAll_ = makeInspectorTextButton(QStringLiteral("imageEditor.properties.figmaComponentPropertyResetAll"),
                                        QStringLiteral("image-editor-figma-component-reset-all"), overrideLine);
    connect(resetAll_, &EditorButtonSurface::clicked, this,
            [this] { resetAllNiltFigmaComponentPropertyOverrides(view_.viewModel()); });
    overrideFlow->addWidget(resetAll_);
    overridesOnly_ = makeInspectorCheckBox(QStringLiteral("imageEditor.properties.figmaComponentPropertyOverridesOnly"),
                                           QStringLiteral("image-editor-figma-component-overrides-only"), overrideLine);
    overridesOnly_->setFont(editorSystemFont(10));
    // The filter lives in the view state and the box only mirrors it. The direct refresh then
    // finds the flag different from shownViewState_ and passes that to the gate as a reason to
    // run.
    connect(overridesOnly_, &QCheckBox::clicked, this, [this](bool on) {
        view_.updateState([on](ImageEditorViewState& state) { state.showsOnlyFigmaComponentPropertyOverrides = on; });
        refreshFromViewModel();
    });
    overrideFlow->addWidget(overridesOnly_);
    column->addWidget(overrideLine);

    QHBoxLayout* healthLine = makeLine(8);
    health_ = makeNote(QStringLiteral("image-editor-figma-component-property-health-summary"), this);
    healthLine->addWidget(health_, 1);
    diagnosticsOnly_ =
        makeInspectorCheckBox(QStringLiteral("imageEditor.properties.figmaComponentPropertyDiagnosticsOnly"),
                              QStringLiteral("image-editor-figma-component-diagnostics-only"), this);
    diagnosticsOnly_->setFont(editorSystemFont(10));
    // Follows the same path as the overrides filter. The two flags are independent, so both may be
    // on at once and both are passed to the filter.
    connect(diagnosticsOnly_, &QCheckBox::clicked, this, [this](bool on) {
        view_.updateState([on](ImageEditorViewState& state) { state.showsOnlyFigmaComponentPropertyDiagnostics = on; });
        refreshFromViewModel();
    });
    healthLine->addWidget(diagnosticsOnly_);
    column->addLayout(healthLine);

    auto* searchFrame = new QWidget(this);
    searchFrame->setObjectName(QStringLiteral("image-editor-figma-component-property-search-frame"));
    // Makes the plain widget paint the background and border that its style sheet describes.
    searchFrame->setAttribute(Qt::WA_StyledBackground);
    // The rule selects by object name, which must match the name set above. A rule without a
    // selector would also reach the label, field and button inside the frame.
    searchFrame->setStyleSheet(QStringLiteral("#image-editor-figma-component-property-search-frame {"
                                              " background: rgba(0, 0, 0, 41); border: 1px solid rgba(97, 97, 97, 166);"
                                              " border-radius: 4px; }"));
    auto* search = new QHBoxLayout(searchFrame);
    search->setContentsMargins(7, 5, 7, 5);
    search->setSpacing(5);
    auto* magnifier = new QLabel(searchFrame);
    // Drawn at the device pixel ratio, so the ten by ten symbol stays sharp on a dense screen.
    magnifier->setPixmap(niltSymbolPixmap(u"magnifyingglass", QSize(10, 10), QColor::fromRgbF(0.68f, 0.68f, 0.68f),
                                          devicePixelRatioF()));
    search->addWidget(magnifier);
    search_ = new QLineEdit(searchFrame);
    search_->setObjectName(QStringLiteral("image-editor-figma-component-property-search"));
    // The surrounding widget draws the border, so the field drops its own.
    search_->setFrame(false);
    search_->setFont(editorSystemFont(10));
    search_->setPlaceholderText(
        L10n::string(QStringLiteral("imageEditor.properties.figmaComponentPropertySearchPlaceholder")));
    // textEdited comes from the user's typing and not from setText, so the refresh can put the
    // stored query into the field without setting off another round.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
        view_.updateState([&](ImageEditorViewState& state) { state.figmaComponentPropertySearchQuery = text; });
        refreshFromViewModel();
    });
    search->addWidget(search_, 1);
    searchClear_ = new QToolButton(searchFrame);
    searchClear_->setObjectName(QStringLiteral("image-editor-figma-component-property-search-clear"));
    searchClear_->setAutoRaise(true);
    // A click leaves the keyboard focus in the search field, so the user can type the next query
    // at once.
    searchClear_->setFocusPolicy(Qt::NoFocus);
    // When the icon table has no such symbol, the button shows a multiplication sign as text, so
    // it is never blank.
    if (niltSymbolIconEntry(u"xmark.circle"))
        searchClear_->setIcon(niltSymbolIcon(u"xmark.circle"));
    else
        searchClear_->setText(QStringLiteral("\u00D7"));
    // An icon has no words, so the same string serves as tooltip and as the name read by assistive
    // technology.
    const QString clearHelp = L10n::string(QStringLiteral("imageEditor.properties.figmaComponentPropertySearchClear"));
    searchClear_->setToolTip(clearHelp);
    searchClear_->setAccessibleName(clearHelp);
    // Only the stored query is cleared here. The refresh sees that the field's text differs from
    // it and empties the field.
    connect(searchClear_, &QToolButton::clicked, this, [this] {
        view_.updateState([](ImageEditorViewState& state) { state.figmaComponentPropertySearchQuery.clear(); });
        refreshFromViewModel();
    });
    search->addWidget(searchClear_);
    column->addWidget(searchFrame);

    filterSummaryLine_ = new QWidget(this);
    auto* summary = new QHBoxLayout(filterSummaryLine_);
    summary->setContentsMargins(0, 0, 0, 0);
    summary->setSpacing(8);
    filterSummary_ =
        makeNote(QStringLiteral("image-editor-figma-component-property-filter-summary"), filterSummaryLine_);
    summary->addWidget(filterSummary_, 1);
    EditorButtonSurface* clearFilters = makeInspectorTextButton(
        QStringLiteral("imageEditor.properties.figmaComponentPropertyFiltersClear"),
        QStringLiteral("image-editor-figma-component-property-filters-clear"), filterSummaryLine_);
    // Both flags and the query are reset in one state update and followed by one refresh, so the
    // rows aren't worked out for a half-cleared filter.
    connect(clearFilters, &EditorButtonSurface::clicked, this, [this] {
        view_.updateState([](ImageEditorViewState& state) {
            state.showsOnlyFigmaComponentPropertyOverrides = false;
            state.showsOnlyFigmaComponentPropertyDiagnostics = false;
            state.figmaComponentPropertySearchQuery.clear();
        });
        refreshFromViewModel();
    });
    summary->addWidget(clearFilters);
    column->addWidget(filterSummaryLine_);
    // The text is set once; a refresh changes only whether the note is visible.
    empty_ = makeNote(QStringLiteral("image-editor-figma-component-property-filters-empty"), this);
    empty_->setText(L10n::string(QStringLiteral("imageEditor.properties.figmaComponentPropertyFiltersEmpty")));
    column->addWidget(empty_);

    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(8);
    column->addWidget(rows_);
    column->addWidget(makeInspectorSectionDivider(this));

    // As in the image fill section, the gate comes after the widgets that its callback refreshes.
    gate_ = new ImageEditorInspectorReadGate(view_.viewModel(), 0, *this, [this] { refreshFromViewModel(); });
    // Covers the layer only. Changes in the view state are found by comparing snapshots in the
    // refresh.
    layerReadsChanged_ = ImageEditorInspectorReadGate::selectedLayerReadsChanged(view_.viewModel());
}

// A layer whose import record has an empty property list counts as having nothing to show, the
// same as no selection.
bool ImageEditorInspectorFigmaComponentPropertiesSection::isShownInInspector() const
{
    const NiltFigmaLayerImport* imported = selectedLayerImport(view_.viewModel());
    return imported && !imported->niltFigmaComponentProperties.empty();
}

// The steps run in a fixed order: take a snapshot of the view state, ask the gate, fill the counts
// and filter controls, then work out the visible names, and last refresh the rows. The rows come
// last because the list of names decides which of them exist.
void ImageEditorInspectorFigmaComponentPropertiesSection::refreshFromViewModel()
{
    // An edit's own refresh, queued (a text field let go as another layer is
    // selected), comes once the section no longer shows: read then, it
    // found no properties and let every row go, the field among them.
    if (!isShownInInspector())
        return;
    const ImageEditorViewModel& viewModel = view_.viewModel();
    const ImageEditorViewState& state = view_.state();
    // Copies, not references, since the snapshot is kept and compared with a later state. The
    // drafts are part of it, so a changed draft alone is enough to refresh the rows.
    ViewStateReads viewStateReads{.overridesOnly = state.showsOnlyFigmaComponentPropertyOverrides,
                                  .diagnosticsOnly = state.showsOnlyFigmaComponentPropertyDiagnostics,
                                  .query = state.figmaComponentPropertySearchQuery,
                                  .drafts = state.figmaComponentPropertyDrafts};
    // shownViewState_ starts empty, and an empty optional differs from any value, so the first
    // refresh counts as new.
    const bool isViewStateNew = shownViewState_ != viewStateReads;
    if (!gate_->shouldRefresh(layerReadsChanged_, isViewStateNew))
        return;
    // Stored only after the gate has agreed. If the gate declines, the old snapshot stays and the
    // next call still sees the difference. The local snapshot is moved from here and must not be
    // read below.
    shownViewState_ = std::move(viewStateReads);
    // The health counts and the rows below are filled from this one local result, and it outlives
    // the references passed to the rows.
    const NiltFigmaComponentProperties properties = selectedLayerNiltFigmaComponentProperties(viewModel);
    const bool editable = canEditSelectedLayerNiltFigmaComponentProperties(viewModel);

    // With 2 overridden properties out of 5, the text is formatted with 2 and 5. Both sizes are
    // cast to qsizetype before formatting.
    const qsizetype overridden = qsizetype(overriddenNiltFigmaComponentPropertyKeys(viewModel).size());
    overrideCount_->setText(L10n::format(QStringLiteral("imageEditor.properties.figmaComponentPropertyOverrideCount"),
                                         overridden, qsizetype(properties.size())));
    paste_->setEnabled(editable);
    // At a count of 0 both buttons go. At 1 or more both show, but on a layer that can't be edited
    // the reset button is disabled while the copy button still works.
    copyOverrides_->setVisible(overridden >= 1);
    resetAll_->setVisible(overridden >= 1);
    resetAll_->setEnabled(editable);
    // Summed over the full property list, so the two health counts don't change when a filter or
    // search hides rows.
    const NiltFigmaComponentPropertyHealthSummary health =
        NiltFigmaComponentPropertyHealthSummary::summarize(properties);
    health_->setText(L10n::format(QStringLiteral("imageEditor.properties.figmaComponentPropertyHealthSummary"),
                                  health.diagnosticCount, health.blockedCount));
    {
        const QSignalBlocker overridesBlocker(overridesOnly_);
        overridesOnly_->setChecked(state.showsOnlyFigmaComponentPropertyOverrides);
        const QSignalBlocker diagnosticsBlocker(diagnosticsOnly_);
        diagnosticsOnly_->setChecked(state.showsOnlyFigmaComponentPropertyDiagnostics);
    }
    // setText moves the cursor to the end, so it is skipped when the text already matches. While
    // the user types, the handler has stored the same text first, and the cursor stays where it
    // was.
    if (search_->text() != state.figmaComponentPropertySearchQuery)
        search_->setText(state.figmaComponentPropertySearchQuery);
    searchClear_->setVisible(!state.figmaComponentPropertySearchQuery.isEmpty());

    // Both flags and the query go in together, and the result says which names remain, how many
    // there were and whether a filter is active.
    const NiltFigmaComponentPropertyFilterResult filter = filterNiltFigmaComponentProperties(
        viewModel, state.showsOnlyFigmaComponentPropertyOverrides, state.showsOnlyFigmaComponentPropertyDiagnostics,
        state.figmaComponentPropertySearchQuery);
    filterSummaryLine_->setVisible(filter.isActive);
    filterSummary_->setText(L10n::format(QStringLiteral("imageEditor.properties.figmaComponentPropertyFilterSummary"),
                                         qsizetype(filter.visibleKeys.size()), filter.totalCount));
    // Both conditions are needed: an empty list without an active filter isn't the filter's doing,
    // and the note would mislead.
    empty_->setVisible(filter.isActive && filter.visibleKeys.empty());

    // The comparison covers names and their order. A changed value under the same names keeps the
    // row widgets, and with them the focus and cursor of a field being edited.
    if (filter.visibleKeys != shownNames_)
        rebuildRows(filter.visibleKeys);
    // The map runs in the order of its keys, not in display order, which doesn't matter here
    // because the layout holds the order on screen.
    for (const auto& [name, row] : rowWidgets_) {
        const auto found = properties.find(name);
        // A name gone between the filter and the lookup is skipped.
        row->setVisible(found != properties.end());
        if (found != properties.end())
            row->refresh(found->second);
    }
    // A row's editor is made again when its diagnosis asks for another one:
    // its edits, refused ones too, are followed as the section's own.
    gate_->watchEditsIn(*rows_);
}

// Replaces the whole set of rows. The new rows have no property yet: the caller must go on to
// refresh them, as refreshFromViewModel does right after this call. Each name should come once,
// since a repeated one would overwrite its map entry and leave the earlier row without refreshes.
void ImageEditorInspectorFigmaComponentPropertiesSection::rebuildRows(const std::vector<QString>& names)
{
    shownNames_ = names;
    // The map holds plain pointers, so it is emptied before the layout's rows are given up for
    // deletion.
    rowWidgets_.clear();
    deleteLayoutItemsLater(rowsLayout_);
    for (const QString& name : names) {
        auto* row = new ImageEditorFigmaComponentPropertyRow(view_, name, rows_);
        rowWidgets_[name] = row;
        rowsLayout_->addWidget(row);
    }
}

} // namespace nilt
