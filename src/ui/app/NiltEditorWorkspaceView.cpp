#include "ui/app/NiltEditorWorkspaceView.h"

#include "platform/L10n.h"
// Before the open coordinator, whose header needs the complete type.
#include "editor/ImageEditorViewModel.h"

#include "app/NiltAutomationServer.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "automation/NiltAutomationRegistry.h"
#include "platform/UserDefaults.h"
#include "ui/app/NiltDocumentCloseGuard.h"
#include "ui/app/NiltDocumentLoadingView.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/OwedGeometryEvents.h"

#include <QHideEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <functional>
#include <vector>

namespace nilt {
namespace {

std::shared_ptr<ImageEditorViewModel> makeStarterViewModel(UserDefaults& defaults)
{
    const QString name = L10n::string(QStringLiteral("imageEditor.developmentSampleName"));
    const PlatformImage image = ImageEditorViewModel::makeClearImage(
        QSizeF(NiltEditorWorkspaceView::starterWidth, NiltEditorWorkspaceView::starterHeight));
    return ImageEditorViewModel::makeShared(name, image, defaults, [](const PlatformImage&) {});
}

// Stands over the view that has just come in while it fades in, and paints
// a picture of it taken once: an opacity effect on the view would draw the
// whole editor again on every frame of the fade. The picture is taken on the
// first frames that show any of it rather than on the turn of the switch:
// the view has taken in what came with it by then (an opened document's
// rows), and the switch and the picture each cost a turn of their own. A
// picture may be taken in parts, one a frame, the first frames showing so
// little of it that a part still missing is not seen. On a loaded machine
// the fade's time can run out before every part was taken: the cover then
// stays, held faint, a frame a part, so no frame shows a part missing at
// full strength. Pointer events go through to the view beneath.
class NiltWorkspaceFadeCover final : public QWidget {
public:
    // Draws part `part` (from 0) of the picture into `picture`, which the
    // first part makes; true once the picture is whole.
    using PicturePart = std::function<bool(QPixmap& picture, int part)>;

    NiltWorkspaceFadeCover(QWidget* incoming, PicturePart picturePart, QWidget* parent)
        : QWidget(parent),
          incoming_(incoming),
          takePart_(std::move(picturePart))
    {
        setObjectName(QStringLiteral("nilt.workspaceFadeCover"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(parent->rect());
        parent->installEventFilter(this);
        raise();
        show();
    }

    void setOpacity(double opacity)
    {
        opacity_ = opacity;
        update();
    }

    // The fade's time is up: gone at once when the picture is whole,
    // otherwise once its last part is taken.
    void finish()
    {
        isFinished_ = true;
        if (isPictureWhole_)
            deleteLater();
        else
            update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A resize lays the view out anew: the picture no longer fits.
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            picture_ = QPixmap();
            partsTaken_ = 0;
            isPictureWhole_ = false;
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        if (opacity_ <= 0 || !incoming_)
            return;
        if (!isPictureWhole_)
            isPictureWhole_ = takePart_(picture_, partsTaken_++);
        // Faint enough that a part not yet taken is not seen.
        constexpr double heldWhilePartial = 0.2;
        painter.setOpacity(isPictureWhole_ ? opacity_ : std::min(opacity_, heldWhilePartial));
        painter.drawPixmap(0, 0, picture_);
        if (isFinished_) {
            if (isPictureWhole_)
                deleteLater();
            else
                update();
        }
    }

private:
    QPointer<QWidget> incoming_;
    PicturePart takePart_;
    QPixmap picture_;
    int partsTaken_ = 0;
    bool isPictureWhole_ = false;
    bool isFinished_ = false;
    double opacity_ = 0;
};

// The editor's picture in parts, a frame each: all but the canvas and the
// right dock, then the dock, then the canvas. The dock first drawn, its rows
// and symbols made, and the canvas, its large document reduced for the
// view, each take about as long as all the rest.
bool takeEditorPicturePart(ImageEditorView& editor, QPixmap& picture, int part)
{
    if (part == 0) {
        const qreal ratio = editor.devicePixelRatioF();
        picture = QPixmap(editor.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(editor.palette().window().color());
    }
    const auto areaOf = [&editor](const QWidget* widget) {
        return widget && widget->isVisible() ? QRegion(QRect(widget->mapTo(&editor, QPoint()), widget->size()))
                                             : QRegion();
    };
    const ImageEditorRootLayout* root = editor.rootLayout();
    const QRegion canvas = root ? areaOf(root->canvasView()) : QRegion();
    const QRegion dock = root ? areaOf(root->rightDock()) - canvas : QRegion();
    std::vector<QRegion> parts{QRegion(editor.rect()) - canvas - dock, dock, canvas};
    std::erase_if(parts, [](const QRegion& region) { return region.isEmpty(); });
    if (std::size_t(part) >= parts.size())
        return true;
    // Drawn where the part lies: a region is drawn from its bounding
    // rectangle's corner on, at the offset given.
    const QRegion& region = parts[std::size_t(part)];
    editor.render(&picture, region.boundingRect().topLeft(), region);
    return std::size_t(part) + 1 == parts.size();
}

// The switch between editor and loading view fades the incoming view in,
// under the cover it gives.
QWidget* fadeIn(QWidget* widget, QWidget* workspace, NiltWorkspaceFadeCover::PicturePart picture)
{
    auto* cover = new NiltWorkspaceFadeCover(widget, std::move(picture), workspace);
    auto* animation = new QVariantAnimation(cover);
    animation->setDuration(180);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    QObject::connect(animation, &QVariantAnimation::valueChanged, cover,
                     [cover](const QVariant& opacity) { cover->setOpacity(opacity.toDouble()); });
    // The view then paints straight to the window again.
    QObject::connect(animation, &QVariantAnimation::finished, cover, &NiltWorkspaceFadeCover::finish);
    // Gone with the view it covers.
    QObject::connect(widget, &QObject::destroyed, cover, &QObject::deleteLater);
    animation->start();
    return cover;
}

// A grab of a widget on screen first sends every widget of its window the
// move and resize events it is owed since it was made, shown or not: at a
// window's first grab its hidden pages, panels and menus, some 20 ms at once.
// While the loading view shows, the main thread mostly waits on the decode:
// they are sent then, a few widgets a turn, as the grab would send them, so
// that the editor's picture at the end of the open finds none owed. Widgets
// keep being made meanwhile (the right dock mounts a moment after the window
// first shows, the inspector makes its parts in idle moments), so the window
// is looked over again once the owed are sent, for as long as the loading
// view stands, whose child the sender is. Those still owed when it goes
// (made in its last moments: the dock, the inspector's last parts) are
// sent while the editor fades in, before its picture is taken: the sender
// goes over to the editor's fade.
class NiltOwedGeometrySender final : public QObject {
public:
    static constexpr const char* name = "nilt.owedGeometrySender";

    NiltOwedGeometrySender(QWidget* window, QObject* loadingView) : QObject(loadingView), window_(window)
    {
        setObjectName(QLatin1String(name));
        connect(&turns_, &QTimer::timeout, this, [this] { sendSome(); });
        lookOver();
        turns_.start();
    }

    // Whether widgets are owed: those of its last look not all sent yet,
    // or, once they are, those a look now finds.
    [[nodiscard]] bool isSending()
    {
        if (next_ == owed_.size())
            lookOver();
        return next_ < owed_.size();
    }

private:
    static constexpr std::size_t widgetsPerTurn = 64;
    // Between looks at a window that owed nothing the last time.
    static constexpr int lookAgainMs = 50;

    void lookOver()
    {
        owed_.clear();
        next_ = 0;
        if (window_) {
            for (QWidget* widget : window_->findChildren<QWidget*>()) {
                if (OwedGeometryEvents::owes(*widget))
                    owed_.emplace_back(widget);
            }
        }
        turns_.setInterval(owed_.empty() ? lookAgainMs : 0);
    }

    void sendSome()
    {
        if (next_ == owed_.size()) {
            lookOver();
            return;
        }
        const std::size_t end = std::min(owed_.size(), next_ + widgetsPerTurn);
        for (; next_ < end; ++next_) {
            if (QWidget* widget = owed_[next_].data())
                OwedGeometryEvents::send(*widget);
        }
    }

    QPointer<QWidget> window_;
    std::vector<QPointer<QWidget>> owed_;
    std::size_t next_ = 0;
    QTimer turns_;
};

} // namespace

NiltEditorWorkspaceView::NiltEditorWorkspaceView(QWidget* parent)
    : NiltEditorWorkspaceView(UserDefaults::standard(), parent)
{}

NiltEditorWorkspaceView::NiltEditorWorkspaceView(UserDefaults& defaults, QWidget* parent)
    : QWidget(parent),
      defaults_(defaults),
      viewModel_(makeStarterViewModel(defaults))
{
    setObjectName(QStringLiteral("nilt.editorWorkspace"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    // Behind the content and outside the switch, so it stays bound while the
    // loading view shows.
    closeGuard_ = new NiltDocumentCloseGuard(viewModel_, this);
    closeGuard_->lower();

    editorView_ = new ImageEditorView(viewModel_, defaults_, this);
    stack_->addWidget(editorView_);
    // Ready before the first open that shows it.
    NiltDocumentLoadingView::prepareStartupArtwork();
    presentationSubscription_ = NiltExternalDocumentOpenCoordinator::shared().presentation.subscribe(
        [this](const std::optional<NiltDocumentLoadingPresentation>& presentation) { showPresentation(presentation); });
}

NiltEditorWorkspaceView::~NiltEditorWorkspaceView()
{
    presentationSubscription_.reset();
    NiltExternalDocumentOpenCoordinator::shared().detach(*viewModel_);
    NiltAutomationRegistry::shared().clearActiveViewModel(viewModel_.get());
}

ImageEditorView* NiltEditorWorkspaceView::editorView() const { return loadingView_ ? nullptr : editorView_; }

QWidget* NiltEditorWorkspaceView::loadingView() const { return loadingView_.data(); }

void NiltEditorWorkspaceView::showPresentation(const std::optional<NiltDocumentLoadingPresentation>& presentation)
{
    if (presentation) {
        if (loadingView_) {
            loadingView_->setPresentation(*presentation);
            return;
        }
        loadingView_ = new NiltDocumentLoadingView(*presentation, this);
        stack_->addWidget(loadingView_);
        stack_->setCurrentWidget(loadingView_);
        fadeIn(loadingView_, this, [view = loadingView_](QPixmap& picture, int) {
            if (view)
                picture = view->picture();
            return true;
        });
        new NiltOwedGeometrySender(window(), loadingView_);
        return;
    }
    if (!loadingView_)
        return;
    // The editor waited behind the loading view, hidden, with its panels
    // built: building them again would hold up the first turn after a large
    // open far longer than refreshing them does.
    stack_->setCurrentWidget(editorView_);
    // The picture's first part waits, a few frames at most, while widgets
    // made behind the loading view are still owed their geometry: taking it
    // would send them all in that frame's turn (hidden menus and panels,
    // several milliseconds), and the fade's first frames show next to
    // nothing of it.
    constexpr int framesWaitedAtMost = 3;
    QPointer<NiltOwedGeometrySender> sender =
        loadingView_->findChild<NiltOwedGeometrySender*>(QLatin1String(NiltOwedGeometrySender::name));
    QWidget* cover = fadeIn(
        editorView_, this,
        [editor = QPointer<ImageEditorView>(editorView_), sender, waited = 0](QPixmap& picture, int part) mutable {
            if (part == waited && waited < framesWaitedAtMost && sender && sender->isSending()) {
                ++waited;
                return false;
            }
            return editor && takeEditorPicturePart(*editor, picture, part - waited);
        });
    if (sender)
        sender->setParent(cover);
    stack_->removeWidget(loadingView_);
    delete loadingView_.data();
}

void NiltEditorWorkspaceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Un-minimising is not coming on screen anew.
    if (event->spontaneous())
        return;
    // The workspace shown last receives external opens, whichever window is key.
    NiltExternalDocumentOpenCoordinator::shared().attach(*viewModel_);
    // Automation follows the same window; the server starts with the first
    // one and keeps running when later windows come and go.
    NiltAutomationRegistry::shared().setActiveViewModel(viewModel_.get());
    NiltAutomationServer::shared().start();
}

void NiltEditorWorkspaceView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    // Clears the reference only if it is still ours.
    NiltExternalDocumentOpenCoordinator::shared().detach(*viewModel_);
    NiltAutomationRegistry::shared().clearActiveViewModel(viewModel_.get());
}

} // namespace nilt
