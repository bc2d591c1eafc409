/*
 * Shows the active layer's smart filters as cards between a summary line and the buttons that add,
 * update or clear filters. The cards are kept by filter id, so a card survives reordering and
 * value changes and goes when its filter leaves the stack. refreshFromViewModel brings the model
 * to the widgets: it notes what it last read, asks the read gate whether to go on, drops stale
 * cards, makes missing ones, puts them in stack order and refreshes them. Edits run the other way,
 * from a stepper or button to a view-model operation, and come back through a refresh.
 */
#include "ui/inspector/ImageEditorInspectorSmartFilterSection.h"

#include "document/ImageEditorDocument.h"
#include "document/filters/ImageEditorSmartFilter.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/filters/ImageEditorFilterControlLoading.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "filters/ImageEditorFilterLayers.h"
#include "filters/ImageEditorSmartFilterEditing.h"
#include "filters/ImageEditorSmartFilterMasks.h"
#include "filters/ImageEditorSmartFilterStack.h"
#include "filters/ImageEditorSmartFilterSummary.h"
#include "filters/ImageEditorSmartFilterValues.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "platform/L10n.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorFlowLayout.h"
#include "ui/inspector/ImageEditorInspectorReadGate.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/inspector/sections/ImageEditorSmartFilterCardRows.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/inspector/ImageEditorInspectorNumbers.h"
#include "workspace/inspector/ImageEditorSmartFilterCardTexts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <optional>
#include <set>
#include <utility>

namespace nilt {
namespace {

QString percentText(double value)
{
    return L10n::format(QStringLiteral("imageEditor.option.percentPreset"),
                        qint64(ImageEditorInspectorNumbers::displayedScaledInteger(value, 100)));
}

QString featherText(double value)
{
    return L10n::format(QStringLiteral("imageEditor.option.smartFilterMaskFeatherValue"),
                        qint64(ImageEditorInspectorNumbers::displayedInteger(value)));
}

// The formatter set here needs just the number, so a new card has a valid title before its first
// refresh; refreshCard then replaces it with one that can also tell a mixed value. valueText is a
// plain function pointer, so it can't be a lambda with captures.
ImageEditorInspectorValueStepper* cardStepper(const char* labelKey, double maximum, double step,
                                              QString (*valueText)(double), const QString& identifier, QWidget* parent)
{
    auto* stepper = new ImageEditorInspectorValueStepper(QString(), 0, maximum, step, false, parent);
    stepper->setObjectName(identifier);
    const QString label = L10n::string(QLatin1String(labelKey));
    stepper->setTitleFormatter([label, valueText](double value) { return label + u' ' + valueText(value); });
    return stepper;
}

// The braces are left out because this text ends up in object names, and refreshCard puts the
// card's name into a style sheet selector, where a brace would open a rule block.
QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

} // namespace

// Of the readouts, which a pointer's every move writes, and of the filter
// controls, which each selection change and undo writes with what they held
// mostly, the rows read these alone.
struct ImageEditorInspectorSmartFilterSection::OtherReads {
    // refreshFromViewModel fills these fields by position, so a field that is added or moved here
    // has to be matched in its initializer.
    std::optional<QUuid> editing;
    std::optional<QUuid> previewed;
    bool isEditingLayerMask = false;
    std::optional<QUuid> loaded;
    ImageEditorFilter filter = ImageEditorFilter::gaussianBlur;
    double intensity = 0;
    ImageEditorFilterSettings settings;

    // The defaulted comparison takes in every field, so a new field counts as a change without
    // further code.
    friend bool operator==(const OtherReads&, const OtherReads&) = default;
};

ImageEditorInspectorSmartFilterSection::ImageEditorInspectorSmartFilterSection(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      summary_(new ImageEditorInspectorElidedLabel(this)),
      cardColumn_(new QVBoxLayout)
{
    setObjectName(QStringLiteral("image-editor-inspector-smart-filters"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    summary_->setObjectName(QStringLiteral("image-editor-smart-filter-summary"));
    summary_->setFont(editorSystemFont(10, QFont::Medium));
    summary_->setPalette(inspectorSecondaryTextPalette(summary_->palette()));
    column->addWidget(summary_);
    cardColumn_->setSpacing(6);
    // The cards have a column of their own, so that a card's layout index equals its place in the
    // filter stack. refreshFromViewModel relies on this; any other item in this column would shift
    // the indexes.
    column->addLayout(cardColumn_);
    // The filter layer and smart filter rows take the pending filter.
    auto* row = new QHBoxLayout;
    EditorButtonSurface* newLayer =
        makeInspectorTextButton(QStringLiteral("imageEditor.action.layerFilterNew"),
                                QStringLiteral("image-editor-smart-filter-new-layer"), this);
    // This button has no member because refreshes leave it alone, unlike the other four, which are
    // shown, hidden or enabled by state.
    connect(newLayer, &EditorButtonSurface::clicked, this, [this] { newFilterLayer(view_.viewModel()); });
    row->addWidget(newLayer);
    updateFilterLayer_ = makeInspectorTextButton(QStringLiteral("imageEditor.action.layerFilterUpdate"),
                                                 QStringLiteral("image-editor-smart-filter-update-layer"), this);
    connect(updateFilterLayer_, &EditorButtonSurface::clicked, this, [this] { updateFilterLayer(view_.viewModel()); });
    row->addWidget(updateFilterLayer_);
    row->addStretch(1);
    column->addLayout(row);
    auto* smartRow = new ImageEditorInspectorFlowLayout(nullptr, 6);
    addSmartFilter_ = makeInspectorTextButton(QStringLiteral("imageEditor.action.layerSmartFilterAdd"),
                                              QStringLiteral("image-editor-smart-filter-add"), this);
    connect(addSmartFilter_, &EditorButtonSurface::clicked, this, [this] { addSmartFilter(view_.viewModel()); });
    smartRow->addWidget(addSmartFilter_);
    updateSmartFilter_ = makeInspectorTextButton(QStringLiteral("imageEditor.action.layerSmartFilterUpdate"),
                                                 QStringLiteral("image-editor-smart-filter-update-loaded"), this);
    connect(updateSmartFilter_, &EditorButtonSurface::clicked, this,
            [this] { updateLoadedSmartFilter(view_.viewModel()); });
    smartRow->addWidget(updateSmartFilter_);
    clearSmartFilters_ = makeInspectorTextButton(QStringLiteral("imageEditor.action.layerSmartFilterClear"),
                                                 QStringLiteral("image-editor-smart-filter-clear"), this);
    connect(clearSmartFilters_, &EditorButtonSurface::clicked, this, [this] { clearSmartFilters(view_.viewModel()); });
    smartRow->addWidget(clearSmartFilters_);
    column->addLayout(smartRow);

    constexpr std::uint64_t groupsRead = 0;
    gate_ = new ImageEditorInspectorReadGate(view_.viewModel(), groupsRead, *this, [this] { refreshFromViewModel(); });
    // The mask rows ask whether the selection can make a mask.
    auto shownSelection = std::make_shared<std::optional<ImageEditorSelection>>();
    // The lambda remembers the selection it last saw, so asking changes the answer: a second call
    // right after a change reports none. The remembered value sits behind a shared pointer so that
    // copies of the std::function share one memory.
    documentReadsChanged_ = [shownSelection,
                             layersChanged = ImageEditorInspectorReadGate::selectedLayerReadsChanged(view_.viewModel()),
                             model = &view_.viewModel()] {
        // Asked into a local before the selection is compared. Written as one short-circuiting
        // expression, a layer change would skip the selection check, and a selection that changed
        // with it would be reported as new once more on the next call.
        const bool areLayersNew = layersChanged();
        const std::optional<ImageEditorSelection>& selection = model->document.get().selection;
        const bool isSelectionNew = *shownSelection != selection;
        if (isSelectionNew)
            *shownSelection = selection;
        return areLayersNew || isSelectionNew;
    };
    shownOtherReads_ = std::make_shared<OtherReads>();
}

// Gives null for an id without a card. The section owns the frame and deletes it in the refresh
// that finds the filter gone, so the pointer should not be held across refreshes.
QFrame* ImageEditorInspectorSmartFilterSection::card(const QUuid& id) const
{
    const auto found = cards_.find(id);
    return found == cards_.end() ? nullptr : found->second.frame;
}

// Builds the widgets and connects them, but leaves live values, visibility and frame style to
// refreshCard. The widgets sit under card.frame, so deleting the frame disposes of them and the
// pointers in Card own nothing.
ImageEditorInspectorSmartFilterSection::Card
ImageEditorInspectorSmartFilterSection::makeCard(const ImageEditorSmartFilter& filter)
{
    Card card;
    card.frame = new QFrame(this);
    card.frame->setObjectName(QStringLiteral("image-editor-smart-filter-card-") + idText(filter.id));
    auto* column = new QVBoxLayout(card.frame);
    column->setContentsMargins(6, 6, 6, 6);
    column->setSpacing(4);
    // The row makers return plain QWidgets, so the cast finds out which rows can refresh
    // themselves; a row that can't is laid out but not kept. The order of adding is the order in
    // which refreshCard refreshes them.
    const auto keepRow = [&card](QWidget* row) {
        if (auto* body = dynamic_cast<ImageEditorInspectorSectionBody*>(row))
            card.rows.push_back(body);
    };
    if (QWidget* header = makeInspectorSmartFilterCardHeader(view_, filter.id, card.frame)) {
        column->addWidget(header);
        keepRow(header);
    }
    // A range of 0 to 1 in steps of 0.05 means 5 percentage points a press, 20 presses from end to
    // end.
    card.opacity = cardStepper("imageEditor.option.opacity", 1, 0.05, percentText,
                               QStringLiteral("image-editor-smart-filter-opacity-") + idText(filter.id), card.frame);
    column->addWidget(card.opacity);
    if (QWidget* blend = makeInspectorSmartFilterBlendRow(view_, filter.id, card.frame)) {
        column->addWidget(blend);
        keepRow(blend);
    }
    // Kept as a member besides its place in rows, since refreshCard also decides whether it shows.
    // It may be null, as may the header and the blend row.
    card.maskRow = makeInspectorSmartFilterMaskRow(view_, filter.id, card.frame);
    if (card.maskRow) {
        column->addWidget(card.maskRow);
        keepRow(card.maskRow);
    }
    // Density, feather and invert share one parent so that a single setVisible covers them when
    // the filter has no mask to adjust.
    card.maskGroup = new QWidget(card.frame);
    auto* mask = new QVBoxLayout(card.maskGroup);
    mask->setContentsMargins(0, 0, 0, 0);
    mask->setSpacing(4);
    card.maskDensity =
        cardStepper("imageEditor.option.smartFilterMaskDensity", 1, 0.05, percentText,
                    QStringLiteral("image-editor-smart-filter-mask-density-") + idText(filter.id), card.maskGroup);
    card.maskFeather = cardStepper(
        "imageEditor.option.smartFilterMaskFeather", ImageEditorSmartFilter::maximumMaskFeather, 1, featherText,
        QStringLiteral("image-editor-smart-filter-mask-feather-") + idText(filter.id), card.maskGroup);
    mask->addWidget(card.maskDensity);
    mask->addWidget(card.maskFeather);
    EditorButtonSurface* invert = card.invert = makeInspectorTextButton(
        QStringLiteral("imageEditor.action.smartFilterMaskInvert"),
        QStringLiteral("image-editor-smart-filter-mask-invert-") + idText(filter.id), card.maskGroup);
    mask->addWidget(invert, 0, Qt::AlignLeft);
    column->addWidget(card.maskGroup);

    // Cards act on their filter by id: each step or click is one edit.
    const QUuid id = filter.id;
    // The id is captured by value because filter refers to an element of a vector that lives just
    // for one refresh, while these connections last as long as the card's widgets.
    connect(card.opacity, &ImageEditorInspectorValueStepper::stepRequested, this,
            [this, id](double value) { setSmartFilterOpacity(view_.viewModel(), id, value); });
    connect(card.maskDensity, &ImageEditorInspectorValueStepper::stepRequested, this,
            [this, id](double value) { setSmartFilterMaskDensity(view_.viewModel(), id, value); });
    connect(card.maskFeather, &ImageEditorInspectorValueStepper::stepRequested, this,
            [this, id](double value) { setSmartFilterMaskFeather(view_.viewModel(), id, value); });
    connect(invert, &EditorButtonSurface::clicked, this, [this, id] { invertSmartFilterMask(view_.viewModel(), id); });
    // The gate was made before any card, so a new card's widgets have to be announced to it, once
    // they exist.
    gate_->watchEditsIn(*card.frame);
    return card;
}

// Brings one card up to date with its filter. It is run for new and kept cards alike, so it has to
// set both sides of each choice: shown and hidden, enabled and disabled, accented and clear.
void ImageEditorInspectorSmartFilterSection::refreshCard(Card& card, const ImageEditorSmartFilter& filter)
{
    const ImageEditorViewModel& viewModel = view_.viewModel();
    // The steppers step from the active layer's value, whatever the other
    // targets hold; their titles tell a mixed value apart.
    const auto showState = [](ImageEditorInspectorValueStepper* stepper, const char* labelKey,
                              const ImageEditorSmartFilterValueState<double>& state, const QString& valueText,
                              double value) {
        const QString label = L10n::string(QLatin1String(labelKey));
        // The formatter ignores the number it is passed, because valueText was already worked out
        // from the state over the targets, where one number could not express a mixed value. It
        // copies both strings and so may outlive this call.
        stepper->setTitleFormatter([label, valueText](double) { return label + u' ' + valueText; });
        stepper->setShownValue(value);
        stepper->setEnabled(!state.isUnavailable());
    };
    // The state supplies the title and whether the stepper is enabled, while the number to step
    // from is read separately. If that read gives nothing, the filter's own clamped opacity stands
    // in; density and feather follow the same pattern.
    const ImageEditorSmartFilterValueState<double> opacity = smartFilterOpacityState(viewModel, filter.id);
    showState(card.opacity, "imageEditor.option.opacity", opacity, ImageEditorSmartFilterCardTexts::percent(opacity),
              smartFilterOpacity(viewModel, filter.id).value_or(filter.clampedOpacity()));
    // Worked cases: a filter without a mask shows the row but not the group; with a mask it shows
    // both. A filter that applies to the backdrop shows neither without a mask, and the row alone
    // with one.
    if (card.maskRow)
        card.maskRow->setVisible(!filter.appliesToBackdrop || filter.mask.has_value());
    const bool maskValues = !filter.appliesToBackdrop && filter.mask.has_value();
    card.maskGroup->setVisible(maskValues);
    // While the group is hidden its steppers are left as they were; they are filled again in the
    // same refresh that shows the group.
    if (maskValues) {
        const ImageEditorSmartFilterValueState<double> density = smartFilterMaskDensityState(viewModel, filter.id);
        showState(card.maskDensity, "imageEditor.option.smartFilterMaskDensity", density,
                  ImageEditorSmartFilterCardTexts::percent(density),
                  smartFilterMaskDensity(viewModel, filter.id).value_or(filter.clampedMaskDensity()));
        const ImageEditorSmartFilterValueState<double> feather = smartFilterMaskFeatherState(viewModel, filter.id);
        showState(card.maskFeather, "imageEditor.option.smartFilterMaskFeather", feather,
                  ImageEditorSmartFilterCardTexts::feather(feather),
                  smartFilterMaskFeather(viewModel, filter.id).value_or(filter.clampedMaskFeather()));
        const ImageEditorSmartFilterValueState<bool> inverted = smartFilterMaskInvertedState(viewModel, filter.id);
        card.invert->setEnabled(!inverted.isUnavailable());
        card.invert->setAccessibleDescription(ImageEditorSmartFilterCardTexts::inverted(inverted));
    }
    for (ImageEditorInspectorSectionBody* row : card.rows)
        row->refreshFromViewModel();
    // The loaded filter's card wears the accent; the others keep a clear
    // frame of the same width, so nothing shifts when the loaded one changes.
    const bool loaded = isSmartFilterLoaded(viewModel, filter.id);
    // The selector names this frame by its object name. A bare QFrame rule would also reach frames
    // inside the card, labels among them, and draw borders around them. HexArgb is needed because
    // the default colour name drops the alpha.
    const QString style =
        loaded ? QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 6px; }")
                     .arg(card.frame->objectName(),
                          ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.2).name(QColor::HexArgb),
                          ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.72).name(QColor::HexArgb))
               : QStringLiteral("QFrame#%1 { background: transparent; border: 1px solid transparent; "
                                "border-radius: 6px; }")
                     .arg(card.frame->objectName());
    // Setting a style sheet makes Qt restyle the frame and its children even if the text is
    // unchanged, so it is set just when the text differs.
    if (card.frame->styleSheet() != style)
        card.frame->setStyleSheet(style);
}

// Safe to call at any rate of change, since the gate ends the call early if nothing the rows read
// is new. Past the gate the order matters: stale cards go first, so the positions compared
// afterwards count just the cards that stay.
void ImageEditorInspectorSmartFilterSection::refreshFromViewModel()
{
    const ImageEditorViewModel& viewModel = view_.viewModel();
    const ImageEditorReadoutState& readouts = viewModel.readouts;
    const ImageEditorFilterControlsState& controls = viewModel.filterControls;
    OtherReads otherReads{readouts.editingSmartFilterMaskID.get(), readouts.previewedSmartFilterMaskID.get(),
                          readouts.isEditingLayerMask.get(),       controls.loadedSmartFilterID.get(),
                          controls.selectedFilter.get(),           controls.filterIntensity.get(),
                          currentFilterSettings(viewModel)};
    // The comparison has to come before the new values are stored; the other way round the two
    // would be equal and no change would be seen.
    const bool areOtherReadsNew = otherReads != *shownOtherReads_;
    *shownOtherReads_ = std::move(otherReads);
    // The document check is passed as a function and not called here, because calling it uses up
    // the change it reports.
    if (!gate_->shouldRefresh(documentReadsChanged_, areOtherReadsNew))
        return;
    const std::vector<ImageEditorSmartFilter> filters = activeLayerSmartFilters(view_.viewModel());
    summary_->setFullText(filters.empty() ? L10n::string(QStringLiteral("imageEditor.properties.smartFiltersEmpty"))
                                          : smartFilterSummary(view_.viewModel()));
    // Adding stays visible and is merely disabled when no selected layer can take a filter, while
    // the update and clear buttons below disappear when they do not apply.
    addSmartFilter_->setEnabled(hasFilterableSelectedLayers(view_.viewModel()));
    updateFilterLayer_->setVisible(isActiveLayerFilter(view_.viewModel()));
    updateSmartFilter_->setVisible(canUpdateLoadedSmartFilter(view_.viewModel()));
    clearSmartFilters_->setVisible(hasSmartFilteredSelectedLayers(view_.viewModel()));
    std::set<QUuid> ids;
    for (const ImageEditorSmartFilter& filter : filters)
        ids.insert(filter.id);
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (ids.contains(it->first)) {
            ++it;
            continue;
        }
        // The frame is deleted before its entry is erased, as the entry holds the pointer.
        // Deleting it also takes it out of cardColumn_, and erase returns the next valid iterator,
        // which is why this branch does not increment.
        delete it->second.frame;
        it = cards_.erase(it);
    }
    // The cards in stack order: existing ones are moved, not rebuilt.
    for (std::size_t i = 0; i < filters.size(); ++i) {
        auto found = cards_.find(filters[i].id);
        if (found == cards_.end())
            found = cards_.emplace(filters[i].id, makeCard(filters[i])).first;
        // After pass i the first i + 1 places hold the first i + 1 filters. With cards A, B, C and
        // filters C, A, B, pass 0 finds C at 2 and moves it to 0; A and B then already sit at 1
        // and 2. A new card has index -1, so it takes the same branch, where removing it does
        // nothing and inserting places it.
        if (cardColumn_->indexOf(found->second.frame) != int(i)) {
            cardColumn_->removeWidget(found->second.frame);
            cardColumn_->insertWidget(int(i), found->second.frame);
        }
        refreshCard(found->second, filters[i]);
    }
}

} // namespace nilt
