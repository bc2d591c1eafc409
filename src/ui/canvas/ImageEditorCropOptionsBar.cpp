/*
 * Builds the row of crop controls and links it to the crop fields of the editor view's state in
 * both directions. User input runs a small edit through updateState, and edits that involve the
 * box's geometry are handed to ImageEditorCropOptionsEdits, mostly with the current canvas size.
 * In the other direction, sync copies the state into the controls and writes nothing back, and the
 * handlers listen to signals that its setters don't raise, so the two directions can't feed each
 * other. sync touches nearly every control, so they must all exist before its first call.
 */
#include "ui/canvas/ImageEditorCropOptionsBar.h"

#include "canvas/ImageEditorCropOptionsEdits.h"
#include "editor/ImageEditorViewModel.h"
#include "canvas/crop/ImageEditorCropAspectPreset.h"
#include "canvas/crop/ImageEditorCropGuideKind.h"
#include "canvas/crop/ImageEditorCropGuideVisibility.h"
#include "canvas/crop/ImageEditorCropShieldOpacity.h"
#include "platform/L10n.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QToolButton>

#include <map>
#include <string>

namespace nilt {
namespace {

QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }

QColor cropBarGrey(double white) { return ImageEditorTheme::qColor(RGBAColor::gray(white)); }

QIcon symbol(const QString& name) { return niltSymbolIcon(name); }

// The icons the bar swaps while it is synced, looked up once: the bar is
// synced on every change of the view state, pointer moves included.
const QIcon& cachedSymbol(const char* name)
{
    // Shared by all bars and not locked, so it belongs to the GUI thread. Map nodes don't move
    // when others are added, which keeps a returned reference valid while further symbols are
    // looked up; sync relies on this when it holds the checkmark across later calls.
    static std::map<std::string, QIcon> icons;
    auto [it, inserted] = icons.try_emplace(name);
    // try_emplace leaves an empty icon for a new name, so the lookup runs just the first time that
    // name is asked for.
    if (inserted)
        it->second = symbol(QString::fromLatin1(name));
    return it->second;
}

// The parent owns the label. WindowText is the palette role a QLabel draws its text with, so only
// the text colour changes.
QLabel* makeLabel(QWidget* parent, const char* key)
{
    auto* label = new QLabel(text(key), parent);
    label->setFont(editorSystemFont(11));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, cropBarGrey(0.68));
    label->setPalette(palette);
    return label;
}

// The layout is created without a parent; the caller must pass it to row->addLayout, which takes
// ownership. The zero margins keep the row's own spacing as the only gap between groups.
QHBoxLayout* makeGroup()
{
    auto* group = new QHBoxLayout;
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(2);
    return group;
}

// The glyph size follows the button size: a side of 18 gets an 11 pixel icon, a side of 24 a 16
// pixel one. isSelected is just the starting look; for the toggles, sync sets the style again from
// the state.
EditorButtonSurface* makeIconButton(QWidget* parent, const QString& symbolName, bool isSelected, int side,
                                    const char* identifier)
{
    auto* button = new EditorButtonSurface(EditorIconButtonStyle{isSelected}, parent);
    button->setIcon(symbol(symbolName));
    button->setIconSize(side < 24 ? QSize(11, 11) : QSize(16, 16));
    button->setFixedSize(side, side);
    // Without a focus policy, a click leaves the keyboard focus where it was, so a field being
    // typed in isn't committed by it. Confirm and cancel override this.
    button->setFocusPolicy(Qt::NoFocus);
    button->setObjectName(QString::fromLatin1(identifier));
    return button;
}

// Returns a button with an empty menu that the caller fills through menu(). InstantPopup opens the
// menu on press, so the button needs no click handler of its own.
QToolButton* makeMenuButton(QWidget* parent, const QString& symbolName, const char* helpKey, const char* identifier)
{
    auto* button = new QToolButton(parent);
    button->setIcon(niltSymbolIcon(symbolName, cropBarGrey(0.92)));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(24, 24);
    button->setAutoRaise(true);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; } QToolButton::menu-indicator { image: none; }"));
    button->setToolTip(text(helpKey));
    button->setAccessibleName(button->toolTip());
    button->setObjectName(QString::fromLatin1(identifier));
    // setMenu doesn't take ownership, so the button is also made the menu's parent and deletes it.
    button->setMenu(new QMenu(button));
    return button;
}

// Whole numbers in the user's locale, with its grouping.
QString formatted(double value) { return QLocale().toString(value, 'f', 0); }

// The user's locale goes first because the same text can mean two numbers: with German settings
// "1.234" is 1234, while the C locale would read 1.234. The C locale is the fallback for text the
// first pass rejects. Empty or non-numeric input fails both and gives nullopt, which commitField
// treats as nothing to apply.
std::optional<double> parsed(const QString& input)
{
    bool ok = false;
    const double value = QLocale().toDouble(input.trimmed(), &ok);
    if (ok)
        return value;
    // Typed without the grouping the locale shows.
    const double plain = QLocale::c().toDouble(input.trimmed(), &ok);
    return ok ? std::optional<double>(plain) : std::nullopt;
}

} // namespace

// Controls are added from left to right in the order they appear. editorView is kept by reference
// and must outlive the bar; its state and document are already read here, by the closing sync.
// Passing this as the context of each connection drops the handler when the bar is destroyed.
ImageEditorCropOptionsBar::ImageEditorCropOptionsBar(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-crop-options-bar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    // 1: origin fields.
    QHBoxLayout* origin = makeGroup();
    origin->addWidget(makeLabel(this, "imageEditor.cropBounds.x"));
    xField_ = makeField("image-editor-crop-origin-x", "imageEditor.cropBounds.xHelp");
    origin->addWidget(xField_);
    origin->addWidget(makeLabel(this, "imageEditor.cropBounds.y"));
    yField_ = makeField("image-editor-crop-origin-y", "imageEditor.cropBounds.yHelp");
    origin->addWidget(yField_);
    row->addLayout(origin);

    // 2: size fields with the aspect lock and swap.
    QHBoxLayout* size = makeGroup();
    size->addWidget(makeLabel(this, "imageEditor.cropBounds.width"));
    widthField_ = makeField("image-editor-crop-width", "imageEditor.cropBounds.widthHelp");
    size->addWidget(widthField_);
    aspectLockButton_ =
        makeIconButton(this, QStringLiteral("link.slash"), false, 18, "image-editor-crop-aspect-ratio-lock");
    // The new value is derived from the state inside the edit, not from the button, which is not
    // checkable and holds no on or off value itself.
    connect(aspectLockButton_, &QAbstractButton::clicked, this, [this] {
        editorView_.updateState(
            [](ImageEditorViewState& state) { state.isCropAspectRatioLocked = !state.isCropAspectRatioLocked; });
    });
    size->addWidget(aspectLockButton_);
    size->addWidget(makeLabel(this, "imageEditor.cropBounds.height"));
    heightField_ = makeField("image-editor-crop-height", "imageEditor.cropBounds.heightHelp");
    size->addWidget(heightField_);
    swapButton_ =
        makeIconButton(this, QStringLiteral("arrow.left.arrow.right"), false, 18, "image-editor-crop-swap-dimensions");
    swapButton_->setToolTip(text("imageEditor.cropBounds.swapHelp"));
    swapButton_->setAccessibleName(swapButton_->toolTip());
    connect(swapButton_, &QAbstractButton::clicked, this, [this] {
        const QSizeF canvas = editorView_.viewModel().document.get().canvasSize;
        // The edit captures the local canvas size by reference, so it is valid only while this
        // handler runs and must not be kept for later.
        editorView_.updateState([&](ImageEditorViewState& state) {
            ImageEditorCropOptionsEdits::swapPendingCropOrientation(state, canvas);
        });
    });
    size->addWidget(swapButton_);
    row->addLayout(size);

    // 3: guide picker.
    guidePicker_ = new QComboBox(this);
    guidePicker_->setObjectName(QStringLiteral("image-editor-crop-guide-picker"));
    guidePicker_->setFixedWidth(126);
    guidePicker_->setFocusPolicy(Qt::NoFocus);
    guidePicker_->setToolTip(text("imageEditor.cropGuide.help"));
    guidePicker_->setAccessibleName(text("imageEditor.cropGuide.title"));
    // Each item carries its enum value as data. Handler and sync both go through that data, so the
    // order of the items is free to differ from the enum's values.
    for (const ImageEditorCropGuideKind kind : allCases<ImageEditorCropGuideKind>())
        guidePicker_->addItem(title(kind), int(kind));
    // activated reports choices made by the user and stays silent when the index is set from code,
    // as sync does.
    connect(guidePicker_, &QComboBox::activated, this, [this](int index) {
        const auto kind = ImageEditorCropGuideKind(guidePicker_->itemData(index).toInt());
        editorView_.updateState([kind](ImageEditorViewState& state) { state.cropGuideKind = kind; });
    });
    row->addWidget(guidePicker_);

    // 4: guide visibility menu.
    visibilityMenuButton_ = makeMenuButton(this, QStringLiteral("eye.square"), "imageEditor.cropGuide.visibilityHelp",
                                           "image-editor-crop-guide-visibility-menu");
    // The enum value is the index into visibilityActions_, which has three slots. The values must
    // therefore stay within 0 to 2, and a new case needs a larger array.
    for (const ImageEditorCropGuideVisibility visibility : allCases<ImageEditorCropGuideVisibility>()) {
        QAction* action = visibilityMenuButton_->menu()->addAction(title(visibility));
        action->setObjectName(accessibilityIdentifier(visibility));
        // The tick for the current choice is the action's icon. Some platforms hide menu icons by
        // default, and the choice would then be invisible.
        action->setIconVisibleInMenu(true);
        connect(action, &QAction::triggered, this, [this, visibility] {
            editorView_.updateState(
                [visibility](ImageEditorViewState& state) { state.cropGuideVisibility = visibility; });
        });
        visibilityActions_[std::size_t(visibility)] = action;
    }
    row->addWidget(visibilityMenuButton_);

    // 5: aspect presets.
    aspectMenuButton_ = makeMenuButton(this, QStringLiteral("aspectratio"), "imageEditor.cropAspect.help",
                                       "image-editor-crop-aspect-menu");
    // A preset is applied once to the state. The actions aren't stored because sync puts no tick
    // on them.
    for (const ImageEditorCropAspectPreset preset : allCases<ImageEditorCropAspectPreset>()) {
        QAction* action = aspectMenuButton_->menu()->addAction(title(preset));
        action->setObjectName(accessibilityIdentifier(preset));
        connect(action, &QAction::triggered, this, [this, preset] {
            const QSizeF canvas = editorView_.viewModel().document.get().canvasSize;
            editorView_.updateState([&](ImageEditorViewState& state) {
                ImageEditorCropOptionsEdits::applyCropAspectPreset(state, canvas, preset);
            });
        });
    }
    row->addWidget(aspectMenuButton_);

    // 6: cropped-area toggle.
    croppedAreaButton_ = makeIconButton(this, QStringLiteral("eye"), true, 24, "image-editor-crop-outside-area-toggle");
    croppedAreaButton_->setToolTip(text("imageEditor.cropBounds.croppedAreaHelp"));
    croppedAreaButton_->setAccessibleName(croppedAreaButton_->toolTip());
    connect(croppedAreaButton_, &QAbstractButton::clicked, this, [this] {
        editorView_.updateState([](ImageEditorViewState& state) { state.showsCroppedArea = !state.showsCroppedArea; });
    });
    row->addWidget(croppedAreaButton_);

    // 7: shield menu: colour, opacity presets, automatic adjustment.
    shieldMenuButton_ = makeMenuButton(this, QStringLiteral("circle.lefthalf.filled"),
                                       "imageEditor.cropShield.settingsHelp", "image-editor-crop-shield-opacity-menu");
    QMenu* shieldMenu = shieldMenuButton_->menu();
    QAction* colorAction = shieldMenu->addAction(text("imageEditor.cropShield.color"));
    colorAction->setObjectName(QStringLiteral("image-editor-crop-shield-color"));
    connect(colorAction, &QAction::triggered, this, &ImageEditorCropOptionsBar::chooseShieldColor);
    shieldMenu->addSeparator();
    for (const ImageEditorCropShieldOpacityPreset preset : allCases<ImageEditorCropShieldOpacityPreset>()) {
        QAction* action = shieldMenu->addAction(title(preset));
        action->setObjectName(accessibilityIdentifier(preset));
        action->setIconVisibleInMenu(true);
        connect(action, &QAction::triggered, this, [this, preset] {
            editorView_.updateState(
                [preset](ImageEditorViewState& state) { state.cropShieldOpacity = opacity(preset); });
        });
        // Indexed by enum value like the visibility actions, with the same limit of three slots.
        shieldOpacityActions_[std::size_t(preset)] = action;
    }
    shieldMenu->addSeparator();
    autoAdjustAction_ = shieldMenu->addAction(text("imageEditor.cropShield.autoAdjustOpacity"));
    autoAdjustAction_->setObjectName(QStringLiteral("image-editor-crop-shield-auto-adjust-opacity"));
    autoAdjustAction_->setCheckable(true);
    // triggered fires for the user's click but not for setChecked, so sync can update the tick
    // without writing to the state.
    connect(autoAdjustAction_, &QAction::triggered, this, [this](bool checked) {
        editorView_.updateState(
            [checked](ImageEditorViewState& state) { state.automaticallyAdjustsCropShieldOpacity = checked; });
    });
    row->addWidget(shieldMenuButton_);

    // 8-10: reset, confirm, cancel.
    resetButton_ = makeIconButton(this, QStringLiteral("arrow.counterclockwise"), false, 24, "image-editor-crop-reset");
    resetButton_->setToolTip(text("imageEditor.cropBounds.resetHelp"));
    resetButton_->setAccessibleName(resetButton_->toolTip());
    connect(resetButton_, &QAbstractButton::clicked, this, [this] {
        const QSizeF canvas = editorView_.viewModel().document.get().canvasSize;
        editorView_.updateState(
            [&](ImageEditorViewState& state) { ImageEditorCropOptionsEdits::resetPendingCrop(state, canvas); });
    });
    row->addWidget(resetButton_);

    confirmButton_ = makeIconButton(this, QStringLiteral("checkmark"), true, 24, "image-editor-crop-confirm");
    // Taking focus on a click matters here: the mouse press moves focus out of a field being
    // edited, its editingFinished runs commitField, and that ends in sync. By the time clicked
    // arrives on release, builtBox_ already includes the typed value.
    confirmButton_->setFocusPolicy(Qt::StrongFocus);
    confirmButton_->setToolTip(text("imageEditor.action.cropConfirm"));
    confirmButton_->setAccessibleName(confirmButton_->toolTip());
    connect(confirmButton_, &QAbstractButton::clicked, this, [this] {
        // No box was pending at the last sync, so there is nothing to crop to.
        if (!builtBox_)
            return;
        // Copied first, because a sync set off by the update would overwrite builtBox_ while the
        // edit is still using the box.
        const QRectF box = *builtBox_;
        ImageEditorViewModel& viewModel = editorView_.viewModel();
        editorView_.updateState([&](ImageEditorViewState& state) {
            ImageEditorCropOptionsEdits::confirmPendingCrop(state, viewModel, box);
        });
    });
    row->addWidget(confirmButton_);

    cancelButton_ = makeIconButton(this, QStringLiteral("xmark"), false, 24, "image-editor-crop-cancel");
    // As with confirm, a field being edited commits first, and the cancel then acts on the
    // resulting state.
    cancelButton_->setFocusPolicy(Qt::StrongFocus);
    cancelButton_->setToolTip(text("imageEditor.action.cropCancel"));
    cancelButton_->setAccessibleName(cancelButton_->toolTip());
    connect(cancelButton_, &QAbstractButton::clicked, this, [this] {
        editorView_.updateState(
            [](ImageEditorViewState& state) { ImageEditorCropOptionsEdits::cancelPendingCrop(state); });
    });
    row->addWidget(cancelButton_);

    // Fills in the values and looks that the construction above left at placeholders, such as the
    // field texts and the enabled states.
    sync();
}

// Creates one of the four number fields, owned by the bar. All share commitField, which tells them
// apart by pointer, so the result has to be stored in the matching member.
QLineEdit* ImageEditorCropOptionsBar::makeField(const char* identifier, const char* accessibilityKey)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(identifier));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(11);
    field->setFont(font);
    field->setFixedWidth(44);
    field->setAccessibleName(text(accessibilityKey));
    connect(field, &QLineEdit::editingFinished, this, [this, field] { commitField(field); });
    return field;
}

// Runs on Return and when the field loses focus, whether or not the text was changed.
void ImageEditorCropOptionsBar::commitField(QLineEdit* field)
{
    // The flag is read, then cleared before any sync. After Return the field still has focus, and
    // sync skips a field that is both focused and modified, so a flag left set would keep the
    // corrected value from showing.
    const bool wasEdited = field->isModified();
    field->setModified(false);
    const std::optional<double> value = parsed(field->text());
    // Unedited text must not be applied, since the fields show whole numbers: a width of 100.4
    // reads "100", and merely tabbing through would shrink the box to 100. Text that isn't a
    // number is replaced by the current value.
    if (!wasEdited || !value) {
        sync();
        return;
    }
    const QSizeF canvas = editorView_.viewModel().document.get().canvasSize;
    // Just the typed coordinate or dimension is passed; nullopt stands for the one the user didn't
    // enter.
    editorView_.updateState([&](ImageEditorViewState& state) {
        if (field == xField_)
            ImageEditorCropOptionsEdits::setPendingCropOrigin(state, canvas, value, std::nullopt);
        else if (field == yField_)
            ImageEditorCropOptionsEdits::setPendingCropOrigin(state, canvas, std::nullopt, value);
        else if (field == widthField_)
            ImageEditorCropOptionsEdits::setPendingCropSize(state, canvas, value, std::nullopt);
        else if (field == heightField_)
            ImageEditorCropOptionsEdits::setPendingCropSize(state, canvas, std::nullopt, value);
    });
    // The box may have come out as it was; show the repaired value anyway.
    sync();
}

// Opens a modal dialog starting from the current shield colour, and changes the state only if a
// colour is accepted.
void ImageEditorCropOptionsBar::chooseShieldColor()
{
    const QColor initial = editorView_.state().cropShieldColor.toQColor();
    const QColor chosen = QColorDialog::getColor(initial, this, text("imageEditor.cropShield.color"));
    // Cancelling the dialog returns an invalid colour.
    if (!chosen.isValid())
        return;
    // Alpha is forced to 1 because the shield's opacity is a separate field, cropShieldOpacity,
    // set from the presets in the same menu.
    editorView_.updateState(
        [&](ImageEditorViewState& state) { state.cropShieldColor = RGBAColor::fromQColor(chosen).withAlpha(1); });
}

void ImageEditorCropOptionsBar::sync()
{
    const ImageEditorViewState& state = editorView_.state();
    const QSizeF canvas = editorView_.viewModel().document.get().canvasSize;
    // Keeps the pending box itself, not the rounded numbers in the fields: a box 100.4 wide shows
    // as "100" but is passed to confirm as 100.4.
    builtBox_ = state.pendingCropRect;
    const std::optional<QRectF> shown = ImageEditorCropOptionsEdits::displayedBox(state, canvas);

    const auto show = [](QLineEdit* field, std::optional<double> value) {
        // Typing in progress is left alone until it is committed.
        if (field->hasFocus() && field->isModified())
            return;
        const QString newText = value ? formatted(*value) : QString();
        // setText moves the cursor to the end and drops the selection and undo history, so it is
        // skipped when the text is already right. This matters because sync runs so often.
        if (field->text() != newText)
            field->setText(newText);
    };
    // Without a box to display, all four fields are emptied.
    show(xField_, shown ? std::optional(shown->x()) : std::nullopt);
    show(yField_, shown ? std::optional(shown->y()) : std::nullopt);
    show(widthField_, shown ? std::optional(shown->width()) : std::nullopt);
    show(heightField_, shown ? std::optional(shown->height()) : std::nullopt);

    const bool locked = state.isCropAspectRatioLocked;
    aspectLockButton_->setButtonStyle(EditorIconButtonStyle{locked});
    aspectLockButton_->setIcon(cachedSymbol(locked ? "link" : "link.slash"));
    // The tooltip names what a click does.
    aspectLockButton_->setToolTip(
        text(locked ? "imageEditor.cropBounds.aspectUnlock" : "imageEditor.cropBounds.aspectLock"));
    aspectLockButton_->setAccessibleName(aspectLockButton_->toolTip());
    swapButton_->setEnabled(ImageEditorCropOptionsEdits::canSwapOrientation(shown));

    // findData gives -1 for a kind that isn't in the list, and setting that index leaves the
    // picker with no selection.
    const int guideIndex = guidePicker_->findData(int(state.cropGuideKind));
    if (guidePicker_->currentIndex() != guideIndex) {
        // The handler's activated signal isn't raised by setCurrentIndex anyway; the blocker also
        // silences currentIndexChanged.
        const QSignalBlocker blocker(guidePicker_);
        guidePicker_->setCurrentIndex(guideIndex);
    }
    // Ticks are redone on every action, with an empty icon clearing the previous choice.
    const QIcon& check = cachedSymbol("checkmark");
    for (const ImageEditorCropGuideVisibility visibility : allCases<ImageEditorCropGuideVisibility>())
        visibilityActions_[std::size_t(visibility)]->setIcon(visibility == state.cropGuideVisibility ? check : QIcon());

    croppedAreaButton_->setButtonStyle(EditorIconButtonStyle{state.showsCroppedArea});
    croppedAreaButton_->setIcon(cachedSymbol(state.showsCroppedArea ? "eye" : "eye.slash"));

    // The menu is only disabled while the cropped area is hidden; the colour and opacity in the
    // state are kept.
    shieldMenuButton_->setEnabled(state.showsCroppedArea);
    // Exact comparison of the opacity works because a click stores the very value opacity(preset)
    // returns. An opacity that matches no preset leaves all of them unticked.
    for (const ImageEditorCropShieldOpacityPreset preset : allCases<ImageEditorCropShieldOpacityPreset>())
        shieldOpacityActions_[std::size_t(preset)]->setIcon(state.cropShieldOpacity == opacity(preset) ? check
                                                                                                       : QIcon());
    autoAdjustAction_->setChecked(state.automaticallyAdjustsCropShieldOpacity);

    resetButton_->setEnabled(ImageEditorCropOptionsEdits::canReset(shown, canvas));
}

} // namespace nilt
