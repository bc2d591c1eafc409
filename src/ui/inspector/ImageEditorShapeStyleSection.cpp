/*
 * Builds the rows that style the selected shapes and keeps them in step with the view model. The
 * constructor makes each control once and wires it to a setter that writes to the view model.
 * Values come back only through refreshFromViewModel(), which also decides which rows fit the
 * current fill kind, join, dash and path. Rows that come and go together share a container widget,
 * so one visibility call covers them. The constructor reads no style values, so a refresh is
 * needed before the controls mean anything.
 */
#include "ui/inspector/ImageEditorShapeStyleSection.h"

#include "document/ImageEditorShapeContent.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorCasePicker.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/inspector/ImageEditorInspectorControls.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "ui/inspector/ImageEditorShapeGradientStopsEditor.h"
#include "ui/inspector/ImageEditorStrokeDashPatternField.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/EditorFonts.h"
#include "vector/ImageEditorShapeFillKind.h"
#include "vector/ImageEditorShapeStyleEditing.h"
#include "vector/ImageEditorShapeStyleSetters.h"
#include "vector/ImageEditorStrokeStyleTitles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace nilt {
namespace {

// The key ends in the enum's own name, so each fill kind needs a localized string under this
// prefix, and renaming a case changes the key it looks up.
QString shortFillKindTitle(ImageEditorShapeFillKind kind)
{
    return L10n::string(QStringLiteral("imageEditor.properties.shapeFillKindShort.") + toString(kind));
}

// The shape style rows keep their controls at their own width.
QWidget* labelledRow(const QString& key, QWidget* control, QWidget* parent)
{
    return makeInspectorLabelledRow(key, control, parent, InspectorRowControlWidth::natural);
}

// Makes a menu with one item per case of E and passes the picked case to apply. It selects nothing
// itself; showCase() does that on refresh.
template <typename E>
QComboBox* makeMenu(const QString& identifier, QWidget* parent,
                    const std::function<void(ImageEditorViewModel&, E)>& apply, ImageEditorViewModel& viewModel)
{
    QComboBox* menu = makeCasePicker(identifier, parent);
    addCaseItems<E>(menu);
    // The callback outlives this call, so it holds a pointer to the view model and its own copy of
    // apply. The view model must outlive the menu.
    ImageEditorViewModel* vm = &viewModel;
    onCasePicked<E>(menu, menu, [vm, apply](E value) { apply(*vm, value); });
    return menu;
}

// The caller sets onColorChange. Without focus, a click on the well does not take the keyboard
// from the widget that has it.
ImageEditorColorWellControl* makeWell(const QString& identifier, QWidget* parent)
{
    auto* well = new ImageEditorColorWellControl(parent);
    well->setObjectName(identifier);
    well->setFixedWidth(32);
    well->setFocusPolicy(Qt::NoFocus);
    return well;
}

// A percentage label filled with value × 100, rounded half away from zero.
std::function<QString(double)> percentTitle(const char* key)
{
    // For example, 1.25 shows as 125. Only the pointer to the key is kept, so callers must pass a
    // string literal.
    return [key](double value) { return L10n::format(QString::fromLatin1(key), qint64(std::round(value * 100))); };
}

// Passes the value on without scaling or rounding, so the localized format decides how many
// decimals are shown. The key must be a literal here too.
std::function<QString(double)> realTitle(const char* key)
{
    return [key](double value) { return L10n::format(QString::fromLatin1(key), value); };
}

} // namespace

ImageEditorShapeStyleSection::ImageEditorShapeStyleSection(ImageEditorView& view, QWidget* parent)
    : QWidget(parent),
      viewModel_(view.viewModel())
{
    setObjectName(QStringLiteral("image-editor-shape-style"));
    // Copied by value into the handlers below, which run long after this constructor has returned,
    // so they need the view model itself to stay alive and not this local.
    ImageEditorViewModel* vm = &viewModel_;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(makeInspectorSectionTitle(QStringLiteral("imageEditor.properties.shapeStyle"), this));

    auto* kinds = new QWidget(this);
    kinds->setObjectName(QStringLiteral("image-editor-shape-fill-kind"));
    // A plain QWidget paints no background of its own by default. This makes it fill with the
    // palette's window colour, black at 41 of 255, about 16 percent.
    kinds->setAutoFillBackground(true);
    QPalette kindsPalette = kinds->palette();
    kindsPalette.setColor(QPalette::Window, QColor(0, 0, 0, 41));
    kinds->setPalette(kindsPalette);
    // The current kind on the accent, the others faintly lit.
    kinds->setStyleSheet(QStringLiteral(
        "QToolButton { background: rgba(255, 255, 255, 18); color: rgba(255, 255, 255, 209); border: none;"
        " border-radius: 4px; padding: 2px; }"
        "QToolButton:checked { background: rgba(64, 122, 199, 209); color: white; }"));
    // Six segments in two rows of three, by their short names: six full
    // titles in one row of the dock's width would each lose their end.
    auto* kindRow = new QGridLayout(kinds);
    kindRow->setContentsMargins(2, 2, 2, 2);
    kindRow->setSpacing(2);
    // Counts places in the grid, which follow the order of allCases(). It is kept apart from the
    // enum's value, which picks the slot in fillKinds_.
    int segment = 0;
    for (ImageEditorShapeFillKind kind : allCases<ImageEditorShapeFillKind>()) {
        auto* button = new QToolButton(kinds);
        button->setObjectName(QStringLiteral("image-editor-shape-fill-kind-") + toString(kind));
        button->setText(shortFillKindTitle(kind));
        button->setToolTip(title(kind));
        button->setAccessibleName(title(kind));
        // No button group keeps a single segment checked. refreshFromViewModel() sets the check of
        // each one from the selection's fill kind.
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(editorSystemFont(10, QFont::DemiBold));
        button->setMinimumHeight(22);
        // With the width hint ignored, the three columns can shrink below their text. It also
        // keeps the elided text set in eventFilter() from changing the button's width and so
        // causing another resize.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Still too narrow a dock: the short name is elided to its button.
        button->installEventFilter(this);
        // clicked comes from the user and not from setChecked(), so showing the current kind
        // cannot set it again.
        connect(button, &QToolButton::clicked, this, [vm, kind] { setShapeFillKind(*vm, kind); });
        // Segment 4 goes to row 1, column 1.
        kindRow->addWidget(button, segment / 3, segment % 3);
        ++segment;
        // Indexed by the enum's value, so the values must start at 0 without gaps and stay within
        // the array. A new kind needs room here.
        fillKinds_[std::size_t(kind)] = button;
    }
    column->addWidget(kinds);

    fillColor_ = makeWell(QStringLiteral("image-editor-shape-fill-color"), this);
    fillColor_->onColorChange = [vm](const RGBAColor& color) { setShapeFillColor(*vm, color); };
    // The whole row is kept, not just the well, so that the label disappears with it when the fill
    // is a gradient.
    fillColorRow_ = labelledRow(QStringLiteral("imageEditor.properties.shapeFillColor"), fillColor_, this);
    column->addWidget(fillColorRow_);

    // Holds everything that applies only to gradients, so that a solid fill hides it in one call.
    gradientRows_ = new QWidget(this);
    auto* gradient = new QVBoxLayout(gradientRows_);
    gradient->setContentsMargins(0, 0, 0, 0);
    gradient->setSpacing(8);
    stops_ = new ImageEditorShapeGradientStopsEditor(view, gradientRows_);
    gradient->addWidget(stops_);
    dither_ = makeInspectorCheckBox(QStringLiteral("imageEditor.gradientFill.dither"),
                                    QStringLiteral("image-editor-shape-gradient-dither"), gradientRows_);
    dither_->setFont(editorSystemFont(11, QFont::DemiBold));
    // toggled also fires when code changes the check, so the refresh has to block this box's
    // signals.
    connect(dither_, &QCheckBox::toggled, this, [vm](bool on) { setSelectedShapeGradientDither(*vm, on); });
    gradient->addWidget(dither_);

    // Makes a stepper whose requests go to apply along with the view model. apply is copied into
    // the connection, since the parameter is gone by the time a step is made. Adding the stepper
    // to a layout is left to the caller, because the steppers go into different containers.
    const auto makeStepper = [this](QWidget* parent, const QString& identifier, double minimum, double maximum,
                                    double step, std::function<QString(double)> titleFor,
                                    std::function<void(ImageEditorViewModel&, double)> apply) {
        auto* stepper = new ImageEditorInspectorValueStepper(QString(), minimum, maximum, step, false, parent);
        stepper->setObjectName(identifier);
        stepper->setTitleFormatter(std::move(titleFor));
        connect(stepper, &ImageEditorInspectorValueStepper::stepRequested, this,
                [this, apply](double value) { apply(viewModel_, value); });
        return stepper;
    };
    // Runs from -180 to 180 in steps of 5. The title is rounded to a whole number, so 44.6 reads
    // as 45, while the value itself is not changed.
    angle_ = makeStepper(
        gradientRows_, QStringLiteral("image-editor-shape-gradient-angle"), -180, 180, 5,
        [](double value) {
            return L10n::format(QStringLiteral("imageEditor.properties.shapeGradientAngleValue"),
                                qint64(std::round(value)));
        },
        setSelectedShapeGradientAngle);
    gradient->addWidget(angle_);
    // The limits 0.25 and 4 read as 25 and 400 in the title, and one step of 0.05 is 5 there.
    scale_ = makeStepper(gradientRows_, QStringLiteral("image-editor-shape-gradient-scale"), 0.25, 4, 0.05,
                         percentTitle("imageEditor.properties.shapeGradientScaleValue"), setSelectedShapeGradientScale);
    gradient->addWidget(scale_);
    // Writes the same value as the scale stepper, under another title and name. Only one of the
    // two is visible at a time, so their range and step should stay alike.
    radius_ =
        makeStepper(gradientRows_, QStringLiteral("image-editor-shape-gradient-radius"), 0.25, 4, 0.05,
                    percentTitle("imageEditor.properties.shapeGradientRadiusValue"), setSelectedShapeGradientScale);
    gradient->addWidget(radius_);
    column->addWidget(gradientRows_);

    fillOpacity_ =
        makeStepper(this, QStringLiteral("image-editor-shape-fill-opacity"), 0, 1, 0.05,
                    percentTitle("imageEditor.properties.shapeFillOpacityValue"), setSelectedShapeFillOpacity);
    column->addWidget(fillOpacity_);

    // This row's widget is not stored, because stroke colour applies to every fill kind and the
    // row is never hidden.
    strokeColor_ = makeWell(QStringLiteral("image-editor-shape-stroke-color"), this);
    strokeColor_->onColorChange = [vm](const RGBAColor& color) { setSelectedShapeStrokeColor(*vm, color); };
    column->addWidget(labelledRow(QStringLiteral("imageEditor.properties.shapeStrokeColor"), strokeColor_, this));
    strokeOpacity_ =
        makeStepper(this, QStringLiteral("image-editor-shape-stroke-opacity"), 0, 1, 0.05,
                    percentTitle("imageEditor.properties.shapeStrokeOpacityValue"), setSelectedShapeStrokeOpacity);
    column->addWidget(strokeOpacity_);
    // The limits come from the shape content's own constants, so the control offers the range
    // declared there.
    strokeWidth_ =
        makeStepper(this, QStringLiteral("image-editor-shape-stroke-width"),
                    ImageEditorShapeContent::minimumStrokeWidth, ImageEditorShapeContent::maximumStrokeWidth, 0.1,
                    realTitle("imageEditor.properties.shapeStrokeWidthValue"), setSelectedShapeStrokeWidth);
    column->addWidget(strokeWidth_);

    strokePosition_ = makeMenu<ImageEditorStrokePosition>(QStringLiteral("image-editor-shape-stroke-position"), this,
                                                          setSelectedShapeStrokePosition, viewModel_);
    column->addWidget(labelledRow(QStringLiteral("imageEditor.properties.strokePosition"), strokePosition_, this));
    strokeCap_ = makeMenu<ImageEditorStrokeCap>(QStringLiteral("image-editor-shape-stroke-cap"), this,
                                                setSelectedShapeStrokeCap, viewModel_);
    column->addWidget(labelledRow(QStringLiteral("imageEditor.properties.shapeStrokeCap"), strokeCap_, this));

    // Start and end decorations share a container because both depend on the path being open.
    decorationRows_ = new QWidget(this);
    auto* decorations = new QVBoxLayout(decorationRows_);
    decorations->setContentsMargins(0, 0, 0, 0);
    decorations->setSpacing(8);
    startDecoration_ =
        makeMenu<ImageEditorStrokeDecoration>(QStringLiteral("image-editor-shape-stroke-start-decoration"),
                                              decorationRows_, setSelectedShapeStrokeStartDecoration, viewModel_);
    decorations->addWidget(labelledRow(QStringLiteral("imageEditor.properties.shapeStrokeStartDecoration"),
                                       startDecoration_, decorationRows_));
    endDecoration_ =
        makeMenu<ImageEditorStrokeDecoration>(QStringLiteral("image-editor-shape-stroke-end-decoration"),
                                              decorationRows_, setSelectedShapeStrokeEndDecoration, viewModel_);
    decorations->addWidget(labelledRow(QStringLiteral("imageEditor.properties.shapeStrokeEndDecoration"),
                                       endDecoration_, decorationRows_));
    column->addWidget(decorationRows_);

    strokeJoin_ = makeMenu<ImageEditorStrokeJoin>(QStringLiteral("image-editor-shape-stroke-join"), this,
                                                  setSelectedShapeStrokeJoin, viewModel_);
    column->addWidget(labelledRow(QStringLiteral("imageEditor.properties.shapeStrokeJoin"), strokeJoin_, this));
    // Shown only while the join is a miter; refreshFromViewModel() switches it.
    miterLimit_ = makeStepper(
        this, QStringLiteral("image-editor-shape-stroke-miter-limit"), ImageEditorShapeContent::minimumStrokeMiterLimit,
        ImageEditorShapeContent::maximumStrokeMiterLimit, 0.5,
        realTitle("imageEditor.properties.shapeStrokeMiterLimitValue"), setSelectedShapeStrokeMiterLimit);
    column->addWidget(miterLimit_);

    // The custom row is found by its item data, so addCaseItems() must have listed that case with
    // its integer value. Disabling the row stops the user from picking it, but code can still make
    // it the current one.
    dash_ = makeMenu<ImageEditorStrokeDashPreset>(QStringLiteral("image-editor-shape-stroke-dash"), this,
                                                  setSelectedShapeStrokeDashPreset, viewModel_);
    // Listed so a typed pattern can show as custom, never picked.
    if (auto* items = qobject_cast<QStandardItemModel*>(dash_->model()))
        items->item(dash_->findData(int(ImageEditorStrokeDashPreset::custom)))->setEnabled(false);
    column->addWidget(labelledRow(QStringLiteral("imageEditor.properties.shapeStrokeDash"), dash_, this));

    // Pattern and offset mean nothing for a solid line, so they are hidden together under that
    // preset.
    dashRows_ = new QWidget(this);
    auto* dash = new QVBoxLayout(dashRows_);
    dash->setContentsMargins(0, 0, 0, 0);
    dash->setSpacing(8);
    dashPattern_ = new ImageEditorStrokeDashPatternField(dashRows_);
    // Passes on the whole list of lengths at once, replacing the earlier pattern rather than
    // changing one entry.
    dashPattern_->onCommit = [vm](const std::vector<double>& lengths) {
        setSelectedShapeStrokeDashPattern(*vm, lengths);
    };
    dash->addWidget(dashPattern_);
    dashOffset_ = makeStepper(
        dashRows_, QStringLiteral("image-editor-shape-stroke-dash-offset"),
        ImageEditorShapeContent::minimumStrokeDashOffset, ImageEditorShapeContent::maximumStrokeDashOffset, 1,
        realTitle("imageEditor.properties.shapeStrokeDashOffsetValue"), setSelectedShapeStrokeDashOffset);
    dash->addWidget(dashOffset_);
    column->addWidget(dashRows_);
}

// Fits the short name of a fill kind button to its new width. It starts from the full short name
// each time and not from the text now shown, so a button that grows gets its letters back.
bool ImageEditorShapeStyleSection::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        for (ImageEditorShapeFillKind kind : allCases<ImageEditorShapeFillKind>()) {
            // At a width of 60 the text may take 54. Below 6 the allowance is held at 0, so it
            // never goes negative.
            QToolButton* button = fillKinds_[std::size_t(kind)];
            if (watched == button)
                button->setText(button->fontMetrics().elidedText(shortFillKindTitle(kind), Qt::ElideRight,
                                                                 std::max(button->width() - 6, 0)));
        }
    }
    // The event is passed on and not consumed, so the button still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

// Fills every control from the current selection. Controls whose change signals lead to a setter
// must not fire them here, or showing a value would count as an edit.
void ImageEditorShapeStyleSection::refreshFromViewModel()
{
    const ImageEditorViewModel& vm = viewModel_;
    const ImageEditorShapeFillKind kind = selectedShapeFillKind(vm);
    for (ImageEditorShapeFillKind each : allCases<ImageEditorShapeFillKind>()) {
        QToolButton* button = fillKinds_[std::size_t(each)];
        // Blocks each button only for its own turn of the loop; signals are back on before the
        // next button is handled.
        const QSignalBlocker blocker(button);
        button->setChecked(each == kind);
    }
    const bool solid = kind == ImageEditorShapeFillKind::solid;
    fillColorRow_->setVisible(solid);
    // An open colour panel may be sending colours through onColorChange, and setting the well now
    // would replace the one being chosen. The stroke well below has the same guard.
    if (solid && !fillColor_->isColorPanelEditing())
        fillColor_->setColor(selectedShapeFillColor(vm));
    gradientRows_->setVisible(!solid);
    // For a solid fill, the gradient controls keep their old values while hidden. They are read
    // again on the first refresh after the kind becomes a gradient.
    if (!solid) {
        stops_->refresh();
        {
            // Without this, setChecked() would fire toggled and write the dither setting back to
            // the selected shapes in the middle of a refresh. The inner braces end the block right
            // after the check is set.
            const QSignalBlocker blocker(dither_);
            dither_->setChecked(selectedShapeGradientDither(vm));
        }
        // A linear gradient shows only the angle, a radial one only the radius, and the remaining
        // gradient kinds show both angle and scale.
        const bool radial = kind == ImageEditorShapeFillKind::radialGradient;
        angle_->setVisible(!radial);
        angle_->setShownValue(selectedShapeGradientAngle(vm));
        scale_->setVisible(kind != ImageEditorShapeFillKind::linearGradient && !radial);
        radius_->setVisible(radial);
        // Both steppers get the one stored scale, so whichever is visible is right, and it stays
        // right after a switch between kinds.
        scale_->setShownValue(selectedShapeGradientScale(vm));
        radius_->setShownValue(selectedShapeGradientScale(vm));
    }
    fillOpacity_->setShownValue(selectedShapeFillOpacity(vm));
    if (!strokeColor_->isColorPanelEditing())
        strokeColor_->setColor(selectedShapeStrokeColor(vm));
    strokeOpacity_->setShownValue(selectedShapeStrokeOpacity(vm));
    strokeWidth_->setShownValue(selectedShapeStrokeWidth(vm));
    showCase(strokePosition_, selectedShapeStrokePosition(vm));
    showCase(strokeCap_, selectedShapeStrokeCap(vm));
    // Decorations sit at the ends of a stroke, and a closed path has no ends. The menus are still
    // filled while hidden.
    decorationRows_->setVisible(isSelectedShapeOpenPath(vm));
    showCase(startDecoration_, selectedShapeStrokeStartDecoration(vm));
    showCase(endDecoration_, selectedShapeStrokeEndDecoration(vm));
    const ImageEditorStrokeJoin join = selectedShapeStrokeJoin(vm);
    showCase(strokeJoin_, join);
    // The limit matters only for mitred corners. Its value is set even when hidden, so it is
    // already current when the join changes.
    miterLimit_->setVisible(join == ImageEditorStrokeJoin::miter);
    miterLimit_->setShownValue(selectedShapeStrokeMiterLimit(vm));
    const ImageEditorStrokeDashPreset preset = selectedShapeStrokeDashPreset(vm);
    showCase(dash_, preset);
    dashPattern_->setPattern(selectedShapeStrokeDashPattern(vm));
    // Any preset but solid shows the pattern and offset, custom included, so a typed pattern can
    // still be edited.
    dashRows_->setVisible(preset != ImageEditorStrokeDashPreset::solid);
    dashOffset_->setShownValue(selectedShapeStrokeDashOffset(vm));
}

} // namespace nilt
