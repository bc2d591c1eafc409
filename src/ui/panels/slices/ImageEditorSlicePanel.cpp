/*
 * Adapts the shared list panel to slices and adds the editors for their export presets. A preset
 * is addressed by slice ID and position, so the buttons and pickers carry both and send their
 * change straight to a preset operation. Suffix and value texts take a longer path: typing changes
 * the draft alone, and Return or the checkmark looks the slice up again, applies the pending text,
 * forgets the built rows and refreshes.
 */
#include "ui/panels/slices/ImageEditorSlicePanel.h"

#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "export/ImageEditorSliceExportPresetOperations.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/panels/slices/ImageEditorDeliveryPanelRows.h"
#include "ui/workspace/ImageEditorView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace nilt {
namespace {

namespace Rows = ImageEditorDeliveryPanelRows;
namespace Drafts = ImageEditorDeliveryPanelDrafts;

QString sliceUuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }
QString key(const char* text) { return L10n::string(QLatin1String(text)); }

// The picker starts empty; the caller adds the items, each with its enum value as data, and marks
// the current one.
QComboBox* makePicker(const QString& help, const QString& objectName)
{
    auto* picker = new QComboBox;
    picker->setObjectName(objectName);
    picker->setToolTip(help);
    picker->setAccessibleName(help);
    picker->setFocusPolicy(Qt::NoFocus);
    return picker;
}

} // namespace

ImageEditorSlicePanel::ImageEditorSlicePanel(ImageEditorView& editorView, bool showsTitle, QWidget* parent)
    : ImageEditorDeliveryListPanel(editorView, QStringLiteral("slice"), QStringLiteral("slices"),
                                   QStringLiteral("imageEditor.slices."), showsTitle, parent)
{}

const std::vector<ImageEditorSlice>& ImageEditorSlicePanel::objects() const
{
    return documentSlices(editorView_.viewModel());
}

std::optional<ImageEditorSlice> ImageEditorSlicePanel::objectWithID(const QUuid& id) const
{
    return sliceWithID(editorView_.viewModel(), id);
}

// The slice named by the export settings doubles as the selected one; without a sliceID there, no
// row is selected.
std::optional<QUuid> ImageEditorSlicePanel::selectedID() const
{
    return editorView_.viewModel().documentLevel.exportSettings.get().sliceID;
}

void ImageEditorSlicePanel::syncDrafts() { Drafts::syncSliceDrafts(editorView_.viewModel(), drafts_); }

void ImageEditorSlicePanel::saveDraft(const QUuid& id, const ImageEditorSliceDraft& draft)
{
    Drafts::saveSliceDraft(editorView_.viewModel(), drafts_, id, draft);
}

// Goes through an operation instead of writing sliceID here, unlike the hotspot panel, which sets
// its selection field directly.
void ImageEditorSlicePanel::select(const QUuid& id) { selectSlice(editorView_.viewModel(), id); }

void ImageEditorSlicePanel::remove(const QUuid& id) { deleteSlice(editorView_.viewModel(), id); }

// A missing preset list and an empty one are treated alike: no entries are added. Unselected
// slices still show their presets with the move and remove buttons, while the button that adds a
// preset appears on the selected slice alone.
void ImageEditorSlicePanel::addBelowHeader(QVBoxLayout& layout, const ImageEditorSlice& slice, bool selected,
                                           const QString& prefix)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const QUuid id = slice.id;
    const int presetCount = slice.exportPresets ? int(slice.exportPresets->size()) : 0;
    if (presetCount > 0) {
        auto* presets = new QVBoxLayout;
        presets->setSpacing(2);
        for (int i = 0; i < presetCount; ++i)
            presets->addWidget(makePresetEntry(slice, i, selected));
        layout.addLayout(presets);
    }
    if (selected) {
        auto* add = new QPushButton(key("imageEditor.slices.exportPreset.addCurrent"));
        add->setObjectName(prefix + QStringLiteral("-preset-add"));
        add->setFocusPolicy(Qt::NoFocus);
        add->setAutoDefault(false);
        // The ID is captured by value because the slice reference may be gone by the time of the
        // click. With the panel as context, the connection ends when the panel is destroyed.
        connect(add, &QPushButton::clicked, this, [&viewModel, id] { addSliceExportPreset(viewModel, id); });
        layout.addWidget(add, 0, Qt::AlignLeft);
    }
}

// Requires a slice whose exportPresets is set and an index within it, as the loop in
// addBelowHeader provides; both are used untested. The summary row is built for every slice, the
// two editor rows below it for the selected slice only.
QWidget* ImageEditorSlicePanel::makePresetEntry(const ImageEditorSlice& slice, int index, bool selected)
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    const QUuid id = slice.id;
    const ImageEditorSliceExportPreset& preset = (*slice.exportPresets)[std::size_t(index)];
    // With three presets last is 2, so entry 0 cannot move up and entry 2 cannot move down; a lone
    // preset can do neither.
    const int last = int(slice.exportPresets->size()) - 1;
    // Object names carry the position, counted from 0, so after a move the same name belongs to a
    // different preset.
    const QString prefix =
        QStringLiteral("image-editor-slice-") + sliceUuidText(id) + QStringLiteral("-preset-%1-").arg(index);
    const bool isPDF = preset.format == ImageEditorExportFormat::pdf;

    auto* entry = new QWidget;
    entry->setObjectName(prefix + QStringLiteral("entry"));
    auto* column = new QVBoxLayout(entry);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    auto* summaryRow = new QHBoxLayout;
    summaryRow->setSpacing(4);
    QLabel* summary = Rows::makeMessage(Drafts::exportPresetSummary(preset), 10, prefix + QStringLiteral("summary"));
    // makeMessage turns wrapping on; the summary instead stays on one line and is cut off when
    // narrow, leaving room for the three buttons.
    summary->setWordWrap(false);
    summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    summaryRow->addWidget(summary, 1);
    QToolButton* up = Rows::makeSymbolButton(u"chevron.up", key("imageEditor.slices.exportPreset.moveUp"),
                                             prefix + QStringLiteral("up"));
    up->setEnabled(index > 0);
    // This and the callbacks below keep the position the preset had when the entry was built, so
    // entries have to be rebuilt whenever presets are added, removed or reordered.
    connect(up, &QToolButton::clicked, this, [&viewModel, id, index] {
        moveSliceExportPreset(viewModel, id, index, ImageEditorSliceExportPresetMoveDirection::up);
    });
    summaryRow->addWidget(up);
    QToolButton* down = Rows::makeSymbolButton(u"chevron.down", key("imageEditor.slices.exportPreset.moveDown"),
                                               prefix + QStringLiteral("down"));
    down->setEnabled(index < last);
    connect(down, &QToolButton::clicked, this, [&viewModel, id, index] {
        moveSliceExportPreset(viewModel, id, index, ImageEditorSliceExportPresetMoveDirection::down);
    });
    summaryRow->addWidget(down);
    QToolButton* remove = Rows::makeSymbolButton(u"minus.circle", key("imageEditor.slices.exportPreset.remove"),
                                                 prefix + QStringLiteral("remove"));
    connect(remove, &QToolButton::clicked, this,
            [&viewModel, id, index] { removeSliceExportPreset(viewModel, id, index); });
    summaryRow->addWidget(remove);
    column->addLayout(summaryRow);
    if (!selected)
        return entry;

    // This copy of the draft only fills the fields; the apply callbacks fetch the draft again when
    // they run.
    const ImageEditorSliceDraft current = draft(slice);
    auto* editors = new QHBoxLayout;
    editors->setSpacing(4);
    QComboBox* format = makePicker(key("imageEditor.slices.exportPreset.format"), prefix + QStringLiteral("format"));
    // The enum value travels as item data, so the order of the items need not follow the enum.
    // count() - 1 is the item just added.
    for (const ImageEditorExportFormat option : sliceExportPresetSupportedFormats) {
        format->addItem(title(option), int(option));
        if (option == preset.format)
            format->setCurrentIndex(format->count() - 1);
    }
    // activated fires for a choice by the user and not for setCurrentIndex, so marking the current
    // format above changes nothing in the document.
    connect(format, &QComboBox::activated, this, [&viewModel, id, index, format](int chosen) {
        updateSliceExportPresetFormat(viewModel, id, index, ImageEditorExportFormat(format->itemData(chosen).toInt()));
    });
    editors->addWidget(format);
    QComboBox* constraint =
        makePicker(key("imageEditor.slices.exportPreset.constraint"), prefix + QStringLiteral("constraint"));
    for (const auto option : {ImageEditorSliceExportConstraint::scale, ImageEditorSliceExportConstraint::width,
                              ImageEditorSliceExportConstraint::height}) {
        constraint->addItem(
            L10n::string(QStringLiteral("imageEditor.slices.exportPreset.constraint.") + toString(option)),
            int(option));
        if (option == preset.constraint)
            constraint->setCurrentIndex(constraint->count() - 1);
    }
    // A PDF preset has its constraint, value field and value button disabled; format and suffix
    // stay editable.
    constraint->setEnabled(!isPDF);
    connect(constraint, &QComboBox::activated, this, [&viewModel, id, index, constraint](int chosen) {
        updateSliceExportPresetConstraint(viewModel, id, index,
                                          ImageEditorSliceExportConstraint(constraint->itemData(chosen).toInt()));
    });
    editors->addWidget(constraint);
    // Serves both Return and the checkmark. The slice is looked up by ID because it may have
    // changed or been deleted since the row was built; if it is gone, nothing happens. The text
    // comes from the draft rather than from the field, and the built rows are forgotten before the
    // refresh so that it does not rely on them.
    const auto applySuffix = [this, id, index] {
        const std::optional<ImageEditorSlice> stored = sliceWithID(editorView_.viewModel(), id);
        if (!stored)
            return;
        Drafts::applyExportPresetSuffix(editorView_.viewModel(), drafts_, id, index,
                                        Drafts::pendingExportPresetSuffix(draft(*stored), *stored, index));
        forgetBuiltRows();
        refresh();
    };
    editors->addWidget(Rows::makeField(
                           Drafts::pendingExportPresetSuffix(current, slice, index),
                           key("imageEditor.slices.exportPreset.suffix"), prefix + QStringLiteral("suffix"), 10,
                           [this, slice, index](const QString& typed) {
                               // The draft may hold fewer suffixes than the slice has presets:
                               // with two suffixes, text typed for position 2 is not stored. The
                               // value field below applies the same test.
                               editDraft(slice, [&](ImageEditorSliceDraft& d) {
                                   if (std::size_t(index) < d.exportPresetSuffixes.size())
                                       d.exportPresetSuffixes[std::size_t(index)] = typed;
                               });
                           },
                           applySuffix),
                       1);
    QToolButton* applySuffixButton = Rows::makeSymbolButton(
        u"checkmark", key("imageEditor.slices.exportPreset.applySuffix"), prefix + QStringLiteral("apply-suffix"));
    connect(applySuffixButton, &QToolButton::clicked, this, applySuffix);
    editors->addWidget(applySuffixButton);
    column->addLayout(editors);

    auto* valueRow = new QHBoxLayout;
    valueRow->setSpacing(4);
    // Follows the same steps as applySuffix, for the value text.
    const auto applyValue = [this, id, index] {
        const std::optional<ImageEditorSlice> stored = sliceWithID(editorView_.viewModel(), id);
        if (!stored)
            return;
        Drafts::applyExportPresetValue(editorView_.viewModel(), drafts_, id, index,
                                       Drafts::pendingExportPresetValue(draft(*stored), *stored, index));
        forgetBuiltRows();
        refresh();
    };
    QLineEdit* value = Rows::makeField(
        Drafts::pendingExportPresetValue(current, slice, index), key("imageEditor.slices.exportPreset.value"),
        prefix + QStringLiteral("value"), 10,
        [this, slice, index](const QString& typed) {
            editDraft(slice, [&](ImageEditorSliceDraft& d) {
                if (std::size_t(index) < d.exportPresetValues.size())
                    d.exportPresetValues[std::size_t(index)] = typed;
            });
        },
        applyValue);
    value->setEnabled(!isPDF);
    valueRow->addWidget(value, 1);
    QToolButton* applyValueButton = Rows::makeSymbolButton(
        u"checkmark", key("imageEditor.slices.exportPreset.applyValue"), prefix + QStringLiteral("apply-value"));
    applyValueButton->setEnabled(!isPDF);
    connect(applyValueButton, &QToolButton::clicked, this, applyValue);
    valueRow->addWidget(applyValueButton);
    column->addLayout(valueRow);
    return entry;
}

} // namespace nilt
