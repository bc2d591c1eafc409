/*
 * Builds two inspector sections and fills them from the view model: the variables bound to the
 * selected layers, and the source the selected layer came from. Each constructor lays out its
 * fixed widgets once and ends with a first refreshFromViewModel, the same method later updates go
 * through. A refresh compares what it would show with what it showed last and returns early when
 * they match. Past that check the variables section rebuilds its rows, while the source section
 * rewrites texts and visibility in place. Button clicks pass the view model to copy and open
 * operations and change no widget here.
 */
#include "ui/inspector/ImageEditorFigmaSourceSections.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "figma/ImageEditorFigmaImageFillOperations.h"
#include "figma/ImageEditorFigmaSourceLinkOperations.h"
#include "figma/ImageEditorFigmaVariableCopy.h"
#include "figma/ImageEditorSelectedLayerFigmaQueries.h"
#include "platform/L10n.h"
#include "ui/controls/LayoutClearing.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/inspector/ImageEditorFigmaSizeConstraintsBlock.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorFlowLayout.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace nilt {
namespace {

// The stretch after the title pushes whatever a caller adds to the returned row towards the right
// edge.
QHBoxLayout* makeHeader(const QString& titleKey, QWidget* parent, QVBoxLayout* column)
{
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(makeInspectorSectionTitle(titleKey, parent));
    header->addStretch(1);
    column->addLayout(header);
    return header;
}

QLabel* makeFieldName(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The text can be a binding's field name, and a label left to detect the format would render
    // markup in it; plain text shows the name as written.
    label->setTextFormat(Qt::PlainText);
    label->setFont(editorSystemFont(10, QFont::Medium));
    label->setPalette(inspectorPrimaryTextPalette(label->palette()));
    return label;
}

QFont valueFont()
{
    QFont font = inspectorValueFont();
    font.setPointSize(10);
    return font;
}

QLabel* makeValue(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(valueFont());
    label->setPalette(inspectorSecondaryTextPalette(label->palette()));
    return label;
}

ImageEditorInspectorElidedLabel* makeMiddleElided(QWidget* parent)
{
    auto* label = new ImageEditorInspectorElidedLabel(parent);
    label->setFont(valueFont());
    label->setPalette(inspectorSecondaryTextPalette(label->palette()));
    // Eliding in the middle keeps both the start and the end of a long id readable.
    label->setElideMode(Qt::ElideMiddle);
    return label;
}

} // namespace

ImageEditorFigmaVariablesSection::ImageEditorFigmaVariablesSection(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      rows_(new QWidget(this)),
      rowsLayout_(new QVBoxLayout(rows_))
{
    setObjectName(QStringLiteral("image-editor-figma-variables"));
    QVBoxLayout* column = makeInspectorColumn(this, 7);
    QHBoxLayout* header = makeHeader(QStringLiteral("imageEditor.properties.figmaVariables"), this, column);
    EditorButtonSurface* copyAll = makeInspectorTextButton(QStringLiteral("imageEditor.action.copyFigmaVariables"),
                                                           QStringLiteral("image-editor-copy-figma-variables"), this);
    // The view model is read at the click, so the button copies for the selection of that moment,
    // not the one the rows were built for.
    connect(copyAll, &EditorButtonSurface::clicked, this, [this] { copyFigmaVariables(view_.viewModel()); });
    header->addWidget(copyAll);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(7);
    column->addWidget(rows_);
    column->addWidget(makeInspectorSectionDivider(this));
    refreshFromViewModel();
}

void ImageEditorFigmaVariablesSection::refreshFromViewModel()
{
    const std::vector<NiltFigmaVariableBinding> bindings = selectedLayersNiltFigmaVariableBindings(view_.viewModel());
    // This has to precede the early return below. On the first run without bindings the new id
    // list equals the still empty shownIDs_, and the section would otherwise never be hidden.
    setVisible(!bindings.empty());
    std::vector<QString> ids;
    for (const NiltFigmaVariableBinding& binding : bindings)
        ids.push_back(binding.id());
    // The order counts as well as the content: going from ids A, B to B, A rebuilds the rows.
    if (ids == shownIDs_)
        return;
    shownIDs_ = std::move(ids);
    // The layout is emptied first because addWidget appends: old rows left in it would stay above
    // the new ones.
    deleteLayoutItemsLater(rowsLayout_);
    for (const NiltFigmaVariableBinding& binding : bindings) {
        auto* row = new QWidget(rows_);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(7);
        QLabel* field = makeFieldName(binding.field, row);
        // Names up to 58 pixels wide share one width, so their ids start in line. A name with a
        // hint of 40 gets 58, one with a hint of 90 gets 90 and pushes its own id further right.
        field->setMinimumWidth(std::max(58, field->sizeHint().width()));
        layout->addWidget(field);
        ImageEditorInspectorElidedLabel* variable = makeMiddleElided(row);
        variable->setObjectName(QStringLiteral("image-editor-figma-variable-id"));
        variable->setFullText(binding.variableID);
        layout->addWidget(variable, 1);
        auto* copy = new QToolButton(row);
        // A symbol that is not in the table and one that gives a null icon both end in the text
        // glyph, so the button is never blank.
        const QIcon icon = niltSymbolIconEntry(u"doc.on.doc") ? niltSymbolIcon(u"doc.on.doc") : QIcon();
        if (icon.isNull())
            copy->setText(QStringLiteral("\u2750"));
        else
            copy->setIcon(icon);
        copy->setAutoRaise(true);
        // A click leaves the keyboard focus where it is. Taking it would make a size field being
        // edited commit its draft, which happens when focus leaves the field.
        copy->setFocusPolicy(Qt::NoFocus);
        const QString help = L10n::string(QStringLiteral("imageEditor.action.copyFigmaVariable"));
        copy->setToolTip(help);
        copy->setAccessibleName(help);
        copy->setObjectName(QStringLiteral("image-editor-copy-figma-variable-") + binding.id());
        // The binding is captured by value because the loop's reference points into a local vector
        // that is gone when this method returns, long before a click.
        connect(copy, &QToolButton::clicked, this,
                [this, binding] { copyFigmaVariable(view_.viewModel(), binding.field, binding.variableID); });
        layout->addWidget(copy);
        rowsLayout_->addWidget(row);
    }
}

ImageEditorFigmaSourceSection::ImageEditorFigmaSourceSection(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view)
{
    setObjectName(QStringLiteral("image-editor-figma-source"));
    QVBoxLayout* column = makeInspectorColumn(this, 7);
    QHBoxLayout* header = makeHeader(QStringLiteral("imageEditor.properties.figmaSource"), this, column);
    // Three buttons beside the title outgrow the dock: they wrap instead.
    auto* buttons = new QWidget(this);
    // Expanding lets the button area take the width it is offered, which the flow layout needs to
    // place several buttons on a line before wrapping.
    buttons->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* flow = new ImageEditorInspectorFlowLayout(buttons);
    flow->setContentsMargins(0, 0, 0, 0);
    header->addWidget(buttons, 1);
    EditorButtonSurface* copySource = makeInspectorTextButton(QStringLiteral("imageEditor.action.copyFigmaSource"),
                                                              QStringLiteral("image-editor-copy-figma-source"), this);
    connect(copySource, &EditorButtonSurface::clicked, this, [this] { copyNiltFigmaSource(view_.viewModel()); });
    flow->addWidget(copySource);
    openURL_ = makeInspectorTextButton(QStringLiteral("imageEditor.action.openFigmaSourceURL"),
                                       QStringLiteral("image-editor-open-figma-source-url"), this);
    connect(openURL_, &EditorButtonSurface::clicked, this, [this] { openNiltFigmaSourceURL(view_.viewModel()); });
    flow->addWidget(openURL_);
    copyURL_ = makeInspectorTextButton(QStringLiteral("imageEditor.action.copyFigmaSourceURL"),
                                       QStringLiteral("image-editor-copy-figma-source-url"), this);
    connect(copyURL_, &EditorButtonSurface::clicked, this, [this] { copyNiltFigmaSourceURL(view_.viewModel()); });
    flow->addWidget(copyURL_);

    auto* typeLine = new QHBoxLayout;
    typeLine->setSpacing(7);
    typeLine->addWidget(makeFieldName(L10n::string(QStringLiteral("imageEditor.properties.figmaSourceType")), this));
    nodeType_ = makeValue(this);
    nodeType_->setObjectName(QStringLiteral("image-editor-figma-source-type"));
    typeLine->addWidget(nodeType_);
    typeLine->addStretch(1);
    column->addLayout(typeLine);

    // This line is a widget, unlike the bare layout of the type line, so that a refresh can hide
    // name and value together when the layer has no component role.
    roleLine_ = new QWidget(this);
    auto* roleLayout = new QHBoxLayout(roleLine_);
    roleLayout->setContentsMargins(0, 0, 0, 0);
    roleLayout->setSpacing(7);
    roleLayout->addWidget(
        makeFieldName(L10n::string(QStringLiteral("imageEditor.properties.figmaComponentRole")), roleLine_));
    role_ = makeValue(roleLine_);
    role_->setObjectName(QStringLiteral("image-editor-figma-component-role"));
    roleLayout->addWidget(role_);
    roleLayout->addStretch(1);
    column->addWidget(roleLine_);

    sourceID_ = makeMiddleElided(this);
    sourceID_->setObjectName(QStringLiteral("image-editor-figma-source-id"));
    column->addWidget(sourceID_);

    sizeConstraints_ = new ImageEditorFigmaSizeConstraintsBlock(view_, this);
    column->addWidget(sizeConstraints_);
    column->addWidget(makeInspectorSectionDivider(this));
    // This stays last: the refresh writes through the widget pointers assigned above, which have
    // no value before that.
    refreshFromViewModel();
}

// On the first run shown_ is empty and equals no reads, so the rows are filled even when nothing
// is selected. Later, with serial 12 selected, an edit to another layer gives 12 and the same
// drafts again and returns early; selecting a layer with serial 15 reads anew.
void ImageEditorFigmaSourceSection::refreshFromViewModel()
{
    const ImageEditorViewModel& viewModel = view_.viewModel();
    const ImageEditorDocument& document = viewModel.document.get();
    Reads reads{.layerRecord = std::nullopt, .drafts = view_.state().figmaSizeConstraintDrafts};
    if (const std::optional<qsizetype> index = document.selectedLayerIndex()) {
        const ImageEditorDocumentLayers::Record& record = document.layers.record(std::size_t(*index));
        // Without the freeze, a later edit could change this record under the same serial, and the
        // comparison below would take outdated rows for current ones.
        record->freeze();
        reads.layerRecord = record->serial;
    }
    if (shown_ == reads)
        return;
    shown_ = std::move(reads);
    // Counted before the source id is known, so a run that ends in hiding the section counts too.
    ++readsRun_;
    const std::optional<QString> sourceID = selectedLayerNiltFigmaSourceID(viewModel);
    setVisible(sourceID.has_value());
    // The hidden rows keep their old texts; the next layer with a source id overwrites them before
    // they matter.
    if (!sourceID)
        return;
    const bool linked = selectedLayerNiltFigmaSourceNodeURL(viewModel).has_value();
    // Only these two buttons need a node URL; copying the source stays available without one.
    openURL_->setVisible(linked);
    copyURL_->setVisible(linked);
    nodeType_->setText(selectedLayerNiltFigmaNodeType(viewModel).value_or(QStringLiteral("\u2014")));
    const std::optional<NiltFigmaComponentRole> role = selectedLayerNiltFigmaComponentRole(viewModel);
    roleLine_->setVisible(role.has_value());
    if (role)
        role_->setText(toString(*role));
    sourceID_->setFullText(*sourceID);
    // The drafts are part of the compared reads for the sake of this call: a changed draft gets
    // here even when the layer's record is the same.
    sizeConstraints_->refreshFromViewModel();
}

} // namespace nilt
