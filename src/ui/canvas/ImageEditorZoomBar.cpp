/*
 * Builds the row of name, crop options and zoom controls once, in the constructor, and wires each
 * zoom control to an operation on the view model. State comes back the other way through sync(),
 * which reads the view model and the view state and writes the widgets, with the slider's signals
 * blocked so that a refresh is not taken for a user's zoom. The layout puts no minimum width on
 * the bar, so fitRow() hides controls until the rest fits; it runs on each resize and whenever the
 * crop options appear or go. The name label and the crop options share one pill background.
 */
#include "ui/canvas/ImageEditorZoomBar.h"

#include "app/NiltDocumentWindowMetadata.h"
#include "editor/ImageEditorViewModel.h"
#include "canvas/ImageEditorZoomOperations.h"
#include "platform/L10n.h"
#include "ui/canvas/ImageEditorCropOptionsBar.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorButtonSurface.h"
#include "ui/workspace/EditorFonts.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>

#include <cmath>

namespace nilt {
namespace {

QColor themeGrey(double white) { return ImageEditorTheme::qColor(RGBAColor::gray(white)); }

// The pill grey in a rounded rectangle of radius 5 over `widget`.
void fillPill(QPainter& painter, const QWidget& widget)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(widget.rect()), 5, 5);
    painter.fillPath(shape, themeGrey(0.29));
}

// A row on the pill.
class Pill final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        fillPill(painter, *this);
    }
};

EditorButtonSurface* makeZoomButton(QWidget* parent, const char* symbol, const char* helpKey, const char* identifier)
{
    auto* button = new EditorButtonSurface(EditorIconButtonStyle{}, parent);
    button->setIcon(niltSymbolIcon(QString::fromLatin1(symbol)));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(24, 24);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(L10n::string(QString::fromLatin1(helpKey)));
    // The button shows an icon and no text, so its tooltip also serves as the name read out by
    // assistive tools.
    button->setAccessibleName(button->toolTip());
    button->setObjectName(QString::fromLatin1(identifier));
    return button;
}

} // namespace

// The document's name after a "photo" symbol, shortened in the middle.
class ImageEditorZoomBar::NameLabel final : public QWidget {
public:
    explicit NameLabel(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("image-editor-document-name"));
        setFixedHeight(32);
        setFont(editorSystemFont(12, QFont::DemiBold));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Clicks on the name pass through to the bar under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setName(const QString& name)
    {
        // sync() calls this on every refresh; an unchanged name must not cost a new layout and
        // repaint.
        if (name == name_)
            return;
        name_ = name;
        setAccessibleName(name);
        // sizeHint() is measured from the name, so the row has to ask for it again.
        updateGeometry();
        update();
    }
    [[nodiscard]] const QString& name() const { return name_; }
    // The text as drawn at the current width.
    [[nodiscard]] QString shownText() const
    {
        // The room goes negative once the label is narrower than its fixed parts: at a width of 30
        // it is 30 - 40 = -10, taken as 0 here.
        return QFontMetricsF(font()).elidedText(name_, Qt::ElideMiddle, std::max(textRoom(), 0.0));
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        // Rounded up so that a label given its full hint has room for the whole name: a text 100.3
        // wide asks for 20 + 14 + 6 + 100.3 = 140.3, so 141.
        const double text = QFontMetricsF(font()).horizontalAdvance(name_);
        return QSize(int(std::ceil(2 * padding + iconSide + gap + text)), 32);
    }
    // The fixed parts take 40 and the text keeps 24, so 64 in all. fitRow() reckons with this
    // width before it hides the label, so a long name is shortened first.
    [[nodiscard]] QSize minimumSizeHint() const override { return QSize(int(2 * padding + iconSide + gap + 24), 32); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        fillPill(painter, *this);
        const QColor text = themeGrey(0.92);
        const QPixmap icon = niltSymbolPixmap(u"photo", QSize(int(iconSide), int(iconSide)), text, devicePixelRatioF());
        // Centred in the height: (32 - 14) / 2 leaves 9 above the icon.
        const double iconTop = (height() - iconSide) / 2;
        if (!icon.isNull())
            painter.drawPixmap(QPointF(padding, iconTop), icon);
        painter.setPen(text);
        painter.setFont(font());
        const QRectF textRect(padding + iconSide + gap, 0, textRoom(), height());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shownText());
    }

private:
    static constexpr double padding = 10;
    static constexpr double iconSide = 14;
    static constexpr double gap = 6;

    // The width less the padding on both sides, the icon and the gap, 40 in all. Painting and
    // shortening both use it, so the text is cut to the rectangle it is drawn in.
    [[nodiscard]] double textRoom() const { return width() - 2 * padding - iconSide - gap; }

    QString name_;
};

ImageEditorZoomBar::ImageEditorZoomBar(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-zoom-bar"));
    setFixedHeight(height);
    // paintEvent() covers the whole rectangle, so Qt need not erase the background first. A
    // paintEvent() that left pixels untouched would show stale ones.
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    // The bar never widens the canvas view; what does not fit gives way
    // (see fitRow).
    row->setSizeConstraint(QLayout::SetNoConstraint);
    // With the horizontal hint ignored, the parent's layout sets the width freely, and
    // resizeEvent() then picks what to show.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    nameLabel_ = new NameLabel(this);
    row->addWidget(nameLabel_, 0, Qt::AlignVCenter);

    cropContainer_ = new Pill(this);
    cropContainer_->setObjectName(QStringLiteral("image-editor-crop-options"));
    cropContainer_->setFixedHeight(32);
    auto* cropRow = new QHBoxLayout(cropContainer_);
    cropRow->setContentsMargins(4, 0, 4, 0);
    cropRow->setSpacing(4);
    cropBar_ = new ImageEditorCropOptionsBar(editorView_, cropContainer_);
    cropRow->addWidget(cropBar_);
    // Hidden until sync() finds a pending crop; a hidden widget takes no room in the row.
    cropContainer_->hide();
    row->addWidget(cropContainer_, 0, Qt::AlignVCenter);

    // Takes up the spare width, which keeps the name and crop options at the left and the zoom
    // controls at the right.
    row->addStretch(1);

    // The handlers below keep a reference to the view model, so it must live as long as these
    // controls can send signals.
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    zoomOutButton_ =
        makeZoomButton(this, "minus.magnifyingglass", "imageEditor.menu.view.zoomOut", "image-editor-zoom-out");
    connect(zoomOutButton_, &QAbstractButton::clicked, this, [&viewModel] { zoomOut(viewModel); });
    row->addWidget(zoomOutButton_, 0, Qt::AlignVCenter);

    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("image-editor-zoom-slider"));
    slider_->setRange(0, sliderSteps);
    slider_->setFixedWidth(120);
    slider_->setFocusPolicy(Qt::NoFocus);
    slider_->setToolTip(L10n::string(QStringLiteral("imageEditor.tool.zoom.help")));
    slider_->setAccessibleName(slider_->toolTip());
    // valueChanged also fires for a value set from code, which is why sync() blocks it. The steps
    // become a fraction of the track: 250 of 1000 is passed on as 0.25.
    connect(slider_, &QSlider::valueChanged, this, [&viewModel](int value) {
        setZoom(viewModel, ImageEditorToolState::zoomForSliderPosition(double(value) / sliderSteps));
    });
    row->addWidget(slider_, 0, Qt::AlignVCenter);

    percentLabel_ = new QLabel(this);
    percentLabel_->setObjectName(QStringLiteral("image-editor-zoom-percent"));
    // Digits of one width, so the label does not jitter while zooming.
    QFont percentFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    percentFont.setPixelSize(11);
    percentFont.setWeight(QFont::Medium);
    percentLabel_->setFont(percentFont);
    percentLabel_->setFixedWidth(42);
    percentLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette percentPalette = percentLabel_->palette();
    percentPalette.setColor(QPalette::WindowText, themeGrey(0.68));
    percentLabel_->setPalette(percentPalette);
    row->addWidget(percentLabel_, 0, Qt::AlignVCenter);

    zoomInButton_ =
        makeZoomButton(this, "plus.magnifyingglass", "imageEditor.menu.view.zoomIn", "image-editor-zoom-in");
    connect(zoomInButton_, &QAbstractButton::clicked, this, [&viewModel] { zoomIn(viewModel); });
    row->addWidget(zoomInButton_, 0, Qt::AlignVCenter);

    fitButton_ = makeZoomButton(this, "arrow.up.left.and.arrow.down.right", "imageEditor.menu.view.fit",
                                "image-editor-zoom-fit");
    connect(fitButton_, &QAbstractButton::clicked, this, [&viewModel] { zoomToFitOnScreen(viewModel); });
    row->addWidget(fitButton_, 0, Qt::AlignVCenter);

    // Comes last because it writes to the name label, slider, percent label and crop options made
    // above.
    sync();
}

QWidget* ImageEditorZoomBar::documentNameLabel() const { return nameLabel_; }

QString ImageEditorZoomBar::shownDocumentName() const { return nameLabel_->shownText(); }

void ImageEditorZoomBar::sync()
{
    ImageEditorViewModel& viewModel = editorView_.viewModel();
    // The window title's name: a document saved as or opened from a project
    // is known by that file's name.
    nameLabel_->setName(NiltDocumentWindowMetadata::titleOf(viewModel));
    const double zoom = viewModel.tool.zoom.get();
    // The inverse of the slider's handler, rounded to the nearest step: a track position of 0.3337
    // becomes step 334.
    const int position = int(std::lround(ImageEditorToolState::zoomSliderPosition(zoom) * sliderSteps));
    // While the user holds the handle it is left where it is, so that a refresh cannot pull it
    // away from the pointer.
    if (!slider_->isSliderDown() && slider_->value() != position) {
        // Without the blocker the rounded step would come back through valueChanged as a new zoom,
        // and a zoom lying between two steps would be replaced by the nearest one.
        const QSignalBlocker blocker(slider_);
        slider_->setValue(position);
    }
    percentLabel_->setText(viewModel.zoomPercentText());
    const bool isCropPending = editorView_.state().pendingCropRect.has_value();
    if (isCropPending)
        cropBar_->sync();
    // isVisibleTo() tells whether the container would show if the bar did. isVisible() is false
    // for as long as the window is not on screen, and would report a change where there is none.
    if (cropContainer_->isVisibleTo(this) != isCropPending) {
        cropContainer_->setVisible(isCropPending);
        // The bar's own width has not changed, so no resize event comes to fit the row again.
        fitRow();
    }
}

void ImageEditorZoomBar::fitRow()
{
    // First listed gives way first; the fit button and the fields stay.
    const std::initializer_list<QWidget*> givesWay{slider_, percentLabel_, zoomOutButton_, zoomInButton_, nameLabel_};
    // Starts from everything shown, so that controls hidden at a smaller width come back when
    // there is room again.
    for (QWidget* gives : givesWay)
        gives->setVisible(true);
    // Hides one control at a time and measures again, stopping as soon as the rest fits. Losing
    // the slider, for example, frees its 120 and one gap of 8. If the row is too wide even with
    // all of them hidden, they stay hidden.
    for (QWidget* gives : givesWay) {
        // Drops the layout's cached sizes, so that the minimum below counts the controls as they
        // are shown now.
        layout()->invalidate();
        if (layout()->minimumSize().width() <= width())
            break;
        gives->setVisible(false);
    }
}

void ImageEditorZoomBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitRow();
}

void ImageEditorZoomBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Must fill the whole rectangle, as the constructor declares the bar opaque.
    painter.fillRect(rect(), themeGrey(0.11));
}

} // namespace nilt
