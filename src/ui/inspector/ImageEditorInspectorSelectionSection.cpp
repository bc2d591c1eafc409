/*
 * Builds the selection commands from tables of specs and keeps their buttons in step with the view
 * model. A click runs the spec's action; the resulting write comes back through
 * refreshFromViewModel, which compares what the rows read with what they last showed and asks the
 * read gate whether to go on. A full refresh goes over every command, while a change of pixels
 * alone asks only the commands that depend on them, which may wait for a worker's measurement.
 * Widgets that appear are switched through showInBlock, and each such pass must end with
 * showBlockAgain, or the commands stay hidden.
 */
#include "ui/inspector/ImageEditorInspectorSelectionSection.h"

#include "adjustments/ImageEditorAdjustmentLayerOperations.h"
#include "adjustments/ImageEditorDestructiveAdjustments.h"
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformContentFramesOnAWorker.h"
#include "canvas/crop/ImageEditorCanvasCropCommands.h"
#include "layers/ImageEditorLayerAvailability.h"
#include "platform/L10n.h"
#include "selection/ImageEditorContentAwareFillOperation.h"
#include "selection/ImageEditorSelectedPixelLayers.h"
#include "selection/ImageEditorSelectionFill.h"
#include "selection/ImageEditorSelectionFillTargets.h"
#include "selection/ImageEditorSelectionModifyCommands.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "selection/ImageEditorSelectionStroke.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorFlowLayout.h"
#include "ui/inspector/ImageEditorInspectorReadGate.h"
#include "ui/inspector/ImageEditorInspectorStepSlider.h"
#include "ui/inspector/sections/ImageEditorInspectorSectionContent.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/inspector/ImageEditorInspectorNumbers.h"
#include "workspace/sections/ImageEditorInspectorLayerReads.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace nilt {
namespace {

using Predicate = std::function<bool(ImageEditorViewModel&)>;
using Action = std::function<void(ImageEditorViewModel&)>;

// One command button, filled in by position, so the order of the fields matters to every table
// below.
struct ButtonSpec {
    const char* key;
    // Empty while the operation is not in this build: the button stays
    // listed and disabled.
    Action run;
    // Empty means enabled whenever the button is shown. It is ignored when run is empty.
    Predicate isEnabled;
    // Empty means shown in every state.
    Predicate isShown;
    bool isPrimary = false;
    // Marks a command whose predicate needs the measured content of the selected layers, so it is
    // skipped while that is being measured.
    bool readsPixels = false;
};

} // namespace

// What the rows last read, kept between refreshes to tell a real change from a write that leaves
// them as they are. An empty optional means that nothing comparable has been seen.
struct ImageEditorInspectorSelectionSection::ShownReads {
    std::optional<ImageEditorInspectorSelectionReads> reads;
    std::optional<ImageEditorInspectorSelectedPixels> pixels;
    // Set by the document check inside the gate's question and taken by the same refresh, which
    // uses it to run the pixel readers when nothing else changed.
    bool arePixelsNew = false;
    // Of the readouts, which a pointer's every move writes, and of the
    // selection settings, which every edit writes, the rows read these
    // alone.
    struct Settings {
        bool isEditingMask = false;
        bool isQuickMaskMode = false;
        double feather = 0;
        double modifyAmount = 0;
        ImageEditorSelectionMode mode = ImageEditorSelectionMode::replace;

        // Compares every member, so a setting added here takes part without further work. The
        // amounts are compared exactly, which is enough to notice a write.
        friend bool operator==(const Settings&, const Settings&) = default;
    };
    // Empty until the first refresh, and an empty optional differs from any value, so the first
    // settings count as new.
    std::optional<Settings> settings;
};

// Each parent must be made before its children: the block, then the amount row, then its slider
// and caption. The slider runs from 1 to 64 in steps of 1.
ImageEditorInspectorSelectionSection::ImageEditorInspectorSelectionSection(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      view_(view),
      commandsBlock_(new QWidget(this)),
      modifyAmountRow_(new QWidget(commandsBlock_)),
      modifyAmount_(new ImageEditorInspectorStepSlider(1, 64, 1, modifyAmountRow_)),
      modifyAmountValue_(makeInspectorCaption(modifyAmountRow_))
{
    setObjectName(QStringLiteral("image-editor-inspector-selection-and-fill"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* commandsColumn = new QVBoxLayout(commandsBlock_);
    commandsColumn->setContentsMargins(0, 0, 0, 0);
    commandsColumn->setSpacing(column->spacing());
    column->addWidget(commandsBlock_);

    // Turns one table into a wrapping row of buttons and records each in commands_ for later
    // refreshes. It captures locals by reference, so it is for use within this constructor only.
    const auto addRow = [&](std::initializer_list<ButtonSpec> specs) {
        auto* rowWidget = new QWidget(commandsBlock_);
        auto* row = new ImageEditorInspectorFlowLayout(rowWidget);
        for (const ButtonSpec& spec : specs) {
            EditorButtonSurface* button = spec.isPrimary
                                              ? new EditorButtonSurface(EditorPrimaryButtonStyle{}, rowWidget)
                                              : new EditorButtonSurface(EditorTextButtonStyle{}, rowWidget);
            button->setText(L10n::string(QLatin1String(spec.key)));
            // Lets button() find the command by its key, whatever the language of the visible
            // text.
            button->setProperty("titleKey", QLatin1String(spec.key));
            // Named for the reveal that brings the adjustment's controls
            // into view down to their Apply row.
            button->setObjectName(QStringLiteral("image-editor-inspector-command-") + QLatin1String(spec.key));
            // A click leaves the keyboard focus where it was, for instance in a field being typed
            // in.
            button->setFocusPolicy(Qt::NoFocus);
            // The action is copied into the handler because the spec lives only as long as the
            // table passed to addRow.
            if (spec.run)
                connect(button, &EditorButtonSurface::clicked, this,
                        [this, run = spec.run] { run(view_.viewModel()); });
            // A spec without an action gets a predicate that always refuses, so later refreshes
            // keep its button disabled.
            Predicate enabled = spec.run ? spec.isEnabled : Predicate([](ImageEditorViewModel&) { return false; });
            // The visibility test goes before the enabled test here, the reverse of their order in
            // ButtonSpec. Both have the same type, so a swap would compile.
            commands_.push_back({button, spec.isShown, enabled, spec.readsPixels});
            row->addWidget(button);
        }
        commandsColumn->addWidget(rowWidget);
    };

    // The adjustment commands turn the adjustment section's controls into
    // an edit.
    addRow({{"imageEditor.action.applyAdjustment",
             [](ImageEditorViewModel& m) { applySelectedAdjustment(m); },
             {},
             {},
             true},
            {"imageEditor.action.layerAdjustmentNew", [](ImageEditorViewModel& m) { newAdjustmentLayer(m); }, {}, {}},
            {"imageEditor.action.layerAdjustmentUpdate",
             [](ImageEditorViewModel& m) { updateAdjustmentLayer(m); },
             {},
             [](ImageEditorViewModel& m) { return isActiveLayerAdjustment(m); }}});
    // Selection from layer is the one command that sets readsPixels, so it is the one a
    // pixels-only pass asks about.
    addRow({{"imageEditor.action.selectAll", [](ImageEditorViewModel& m) { selectAll(m); }, {}, {}},
            {"imageEditor.action.selectionFromLayer",
             [](ImageEditorViewModel& m) { selectionFromSelectedLayers(m); },
             [](ImageEditorViewModel& m) { return isLayerTransparencySelectionAvailable(m); },
             {},
             false,
             true},
            {"imageEditor.action.cropCenter", [](ImageEditorViewModel& m) { cropToCenter(m); }, {}, {}}});

    auto* amountRow = new QHBoxLayout(modifyAmountRow_);
    amountRow->setContentsMargins(0, 0, 0, 0);
    amountRow->setSpacing(8);
    QLabel* amountTitle = makeInspectorCaption(modifyAmountRow_);
    amountTitle->setText(L10n::string(QStringLiteral("imageEditor.option.selectionModifyAmount")));
    amountTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    amountRow->addWidget(amountTitle);
    modifyAmount_->setObjectName(QStringLiteral("image-editor-inspector-selection-modify-amount"));
    // Only stores the amount. The label follows at the next refresh, where the changed setting
    // lets the rows through the gate.
    connect(modifyAmount_, &ImageEditorInspectorStepSlider::valueMoved, this,
            [this](double value) { view_.viewModel().selectionSettings.selectionModifyAmount = value; });
    amountRow->addWidget(modifyAmount_, 1);
    modifyAmountValue_->setFont(inspectorValueFont());
    modifyAmountValue_->setFixedWidth(36);
    modifyAmountValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amountRow->addWidget(modifyAmountValue_);
    commandsColumn->addWidget(modifyAmountRow_);

    // Used as isShown in the tables below, so these commands disappear without a selection instead
    // of standing disabled.
    const Predicate selection = [](ImageEditorViewModel& m) { return documentHasSelection(m); };
    addRow(
        {{"imageEditor.action.expandSelection", [](ImageEditorViewModel& m) { expandSelection(m); }, {}, selection},
         {"imageEditor.action.contractSelection", [](ImageEditorViewModel& m) { contractSelection(m); }, {}, selection},
         {"imageEditor.action.featherSelection", [](ImageEditorViewModel& m) { featherSelection(m); }, {}, selection},
         {"imageEditor.action.borderSelection", [](ImageEditorViewModel& m) { borderSelection(m); }, {}, selection},
         {"imageEditor.action.smoothSelection", [](ImageEditorViewModel& m) { smoothSelection(m); }, {}, selection}});
    // The two flags are the horizontal and the vertical axis, and the last command sets both.
    addRow({{"imageEditor.action.selectionCenterHorizontal",
             [](ImageEditorViewModel& m) { centerSelection(m, true, false); },
             {},
             selection},
            {"imageEditor.action.selectionCenterVertical",
             [](ImageEditorViewModel& m) { centerSelection(m, false, true); },
             {},
             selection},
            {"imageEditor.action.selectionCenterCanvas",
             [](ImageEditorViewModel& m) { centerSelection(m, true, true); },
             {},
             selection}});
    // Two tests work together here: without a selection the button is hidden, and with one it is
    // shown but disabled while the operation cannot run.
    addRow({{"imageEditor.action.fillSelection", [](ImageEditorViewModel& m) { fillSelectionWithForegroundColor(m); },
             [](ImageEditorViewModel& m) { return canOpenSelectionFill(m); }, selection},
            {"imageEditor.action.contentAwareFillSelection",
             [](ImageEditorViewModel& m) { contentAwareFillSelectionWithDefaults(m); },
             [](ImageEditorViewModel& m) { return canFillSelection(m); }, selection},
            {"imageEditor.action.strokeSelection", [](ImageEditorViewModel& m) { strokeSelection(m); },
             [](ImageEditorViewModel& m) { return canFillSelection(m); }, selection},
            {"imageEditor.action.selectionCopyLayer", [](ImageEditorViewModel& m) { copySelectionToLayer(m); },
             [](ImageEditorViewModel& m) { return canCopySelection(m); }, selection},
            {"imageEditor.action.selectionCutLayer", [](ImageEditorViewModel& m) { cutSelectionToLayer(m); },
             [](ImageEditorViewModel& m) { return canCutSelection(m); }, selection}});
    addRow({{"imageEditor.action.clearSelectionPixels", [](ImageEditorViewModel& m) { clearSelectionPixels(m); },
             [](ImageEditorViewModel& m) { return canClearSelectionPixels(m); }, selection}});
    // Reselect and restore have no isShown test, as they are of use when there is no selection.
    // They are disabled when there is nothing to bring back.
    addRow({{"imageEditor.action.invertSelection", [](ImageEditorViewModel& m) { invertSelection(m); }, {}, selection},
            {"imageEditor.action.saveSelection", [](ImageEditorViewModel& m) { saveSelection(m); }, {}, selection},
            {"imageEditor.action.clearSelection", [](ImageEditorViewModel& m) { clearSelection(m); }, {}, selection},
            {"imageEditor.action.reselectSelection",
             [](ImageEditorViewModel& m) { reselect(m); },
             [](ImageEditorViewModel& m) { return canReselect(m); },
             {}},
            {"imageEditor.action.restoreSelection",
             [](ImageEditorViewModel& m) { restoreSavedSelection(m); },
             [](ImageEditorViewModel& m) { return hasSavedSelection(m); },
             {}}});

    for (ImageEditorLayerKind::Case fill :
         {ImageEditorLayerKind::Case::solidColorFill, ImageEditorLayerKind::Case::patternFill,
          ImageEditorLayerKind::Case::gradientFill}) {
        column->addWidget(makeInspectorSectionDivider(this));
        // A kind of fill may have no editor, so the result is tested before it is kept. Editors
        // are children of the section, which lets the gate made below follow their controls too.
        if (QWidget* editor = makeInspectorFillEditor(view_, fill, this)) {
            fillEditors_.push_back(editor);
            column->addWidget(editor);
        }
    }

    // The groups whose every write refreshes the rows. The selection settings and readouts are
    // left out and compared by value through ShownReads::Settings, because they are written far
    // more often than these rows change.
    constexpr std::uint64_t groupsRead = (std::uint64_t(1) << groupIndex(ImageEditorStateGroup::colors))
                                         | (std::uint64_t(1) << groupIndex(ImageEditorStateGroup::adjustmentControls))
                                         | (std::uint64_t(1) << groupIndex(ImageEditorStateGroup::fillControls));
    // Made after all the controls, since it connects to the ones it finds and must hear an edit
    // after the handler that performs it.
    gate_ = new ImageEditorInspectorReadGate(view_.viewModel(), groupsRead, *this, [this] { refreshFromViewModel(); });
    // Must exist before the first refresh, which uses it without a test.
    shown_ = std::make_shared<ShownReads>();
}

// Finds a command by its title key, not its visible text. An unknown key gives null, so the caller
// must test the result.
EditorButtonSurface* ImageEditorInspectorSelectionSection::button(const QString& key) const
{
    for (const Command& command : commands_) {
        if (command.button->property("titleKey").toString() == key)
            return command.button;
    }
    return nullptr;
}

// Updates visibility and enablement, for every command or for the pixel readers alone. It may
// leave the block held hidden, so each caller must call showBlockAgain afterwards.
void ImageEditorInspectorSelectionSection::refreshCommands(bool pixelReadersOnly)
{
    ImageEditorViewModel& viewModel = view_.viewModel();
    // The pixel readers start from the visible box of the selected layers:
    // a large image not measured yet (a stroke's, an undo's) is measured on
    // a worker, where its scan here held the window's turn some 16 ms at
    // 4096 x 4096. They show what they showed until it lands, and are asked
    // again then.
    const bool measuring = measureSelectedTransformContentOnAWorker(viewModel, this, [section = QPointer(this)] {
        // The section may be gone by the time the worker finishes, and the QPointer is then null.
        // This pass runs outside refreshFromViewModel, so it has to release the block itself.
        if (section) {
            section->refreshCommands(true);
            section->showBlockAgain();
        }
    });
    for (const Command& command : commands_) {
        // Two reasons to skip: a pixels-only pass leaves the other commands alone, and a running
        // measurement leaves the pixel readers alone. A pixels-only pass while measuring therefore
        // changes nothing.
        if ((pixelReadersOnly && !command.readsPixels) || (measuring && command.readsPixels))
            continue;
        // The enabled test is asked only for a shown button; a hidden one keeps its old state
        // until a pass shows it.
        const bool shown = !command.isShown || command.isShown(viewModel);
        showInBlock(*command.button, shown);
        if (shown)
            command.button->setEnabled(!command.isEnabled || command.isEnabled(viewModel));
    }
}

// Shows or hides a widget of the commands block. Before the first widget appears the whole block
// is hidden, so that everything revealed in one pass comes into view together.
void ImageEditorInspectorSelectionSection::showInBlock(QWidget& widget, bool shown)
{
    // Unequal values mean the widget is already right: hidden and not wanted, or not hidden and
    // wanted. isHidden gives the widget's own state, whereas isVisible would also be false for
    // every button while the block is held.
    if (widget.isHidden() != shown)
        return;
    // A field being typed in keeps its focus: its block is not hidden.
    if (shown && !isBlockHeld_ && commandsBlock_->isVisible()
        && !commandsBlock_->isAncestorOf(QApplication::focusWidget())) {
        // Remembers that this pass hid the block, so that showBlockAgain does not show one hidden
        // for another reason.
        isBlockHeld_ = true;
        commandsBlock_->hide();
    }
    widget.setVisible(shown);
}

// Ends a pass of showInBlock calls. The flag is cleared as it is read, so a call with nothing held
// does nothing.
void ImageEditorInspectorSelectionSection::showBlockAgain()
{
    if (std::exchange(isBlockHeld_, false))
        commandsBlock_->show();
}

void ImageEditorInspectorSelectionSection::refreshFromViewModel()
{
    ImageEditorViewModel& viewModel = view_.viewModel();
    const ImageEditorSelectionSettingsState& selectionSettings = viewModel.selectionSettings;
    const ShownReads::Settings settings{viewModel.readouts.isEditingLayerMask.get(),
                                        selectionSettings.isQuickMaskMode.get(), selectionSettings.feather.get(),
                                        selectionSettings.selectionModifyAmount.get(),
                                        selectionSettings.selectionMode.get()};
    // Stored before the gate is asked, so the settings are remembered whichever reason lets the
    // refresh run.
    const bool areSettingsNew = std::exchange(shown_->settings, settings) != settings;
    const bool refreshes = gate_->shouldRefresh(
        [this, &viewModel] {
            // The gate calls this at its first question and after a write to the document. It
            // records the pixels and the other reads separately, and its answer covers only the
            // latter.
            const ImageEditorDocument& document = viewModel.document.get();
            std::optional<ImageEditorInspectorSelectedPixels> pixels = ImageEditorInspectorSelectedPixels::of(document);
            // An empty result cannot be compared, so it counts as new. The pixels are handled
            // first because the early return below would otherwise skip them.
            shown_->arePixelsNew = !pixels || shown_->pixels != pixels;
            shown_->pixels = std::move(pixels);
            std::optional<ImageEditorInspectorSelectionReads> reads = ImageEditorInspectorSelectionReads::of(document);
            // Only reads that are present and equal mean no change; empty ones fall through and
            // refresh the rows.
            if (reads && shown_->reads == reads)
                return false;
            shown_->reads = std::move(reads);
            return true;
        },
        areSettingsNew);
    if (!refreshes) {
        // The rows are unchanged but the pixels may not be, for example after a stroke, so only
        // the pixel readers are asked again.
        if (std::exchange(shown_->arePixelsNew, false))
            refreshCommands(true);
        showBlockAgain();
        return;
    }
    // The full pass below asks the pixel readers as well, so a flag left set would only repeat
    // that work at the next refresh.
    shown_->arePixelsNew = false;
    refreshCommands(false);
    const bool selection = documentHasSelection(viewModel);
    // Switched before the block is released, so the amount row appears together with the commands.
    showInBlock(*modifyAmountRow_, selection);
    showBlockAgain();
    if (selection) {
        const double amount = viewModel.selectionSettings.selectionModifyAmount.get();
        modifyAmount_->setShownValue(amount);
        modifyAmountValue_->setText(L10n::format(QStringLiteral("imageEditor.option.selectionModifyAmountValue"),
                                                 qint64(ImageEditorInspectorNumbers::displayedInteger(amount))));
    }
    for (QWidget* editor : fillEditors_) {
        // An editor that does not implement the interface is left alone. The others are refreshed
        // only while shown, and only when the gate let this refresh through, so whatever they read
        // must be covered by what the gate follows.
        if (auto* body = dynamic_cast<ImageEditorInspectorSectionBody*>(editor)) {
            const bool shown = body->isShownInInspector();
            editor->setVisible(shown);
            if (shown)
                body->refreshFromViewModel();
        }
    }
}

} // namespace nilt
