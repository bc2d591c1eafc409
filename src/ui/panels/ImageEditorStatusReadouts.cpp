#include "ui/panels/ImageEditorStatusReadouts.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "panels/ImageEditorInfoReadouts.h"
#include "ui/workspace/ImageEditorView.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

#include <algorithm>

namespace nilt {

namespace {

// Keeps the whole status as its text and draws it on one line, cut with an
// ellipsis when the bar is too narrow.
class ElidedStatusLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, area.width())));
    }
};

} // namespace

ImageEditorStatusReadouts::ImageEditorStatusReadouts(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView),
      busy_(new QProgressBar(this)),
      status_(new ElidedStatusLabel(this)),
      pointer_(new QLabel(this)),
      canvasSize_(new QLabel(this)),
      zoom_(new QLabel(this))
{
    setObjectName(QStringLiteral("image-editor-status-readouts"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // No range: the bar runs back and forth, a sign of life with no
    // promise of how long.
    busy_->setObjectName(QStringLiteral("image-editor-status-busy"));
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setFixedSize(72, 8);
    busy_->hide();
    row->addWidget(busy_);
    status_->setObjectName(QStringLiteral("image-editor-status-text"));
    status_->setTextFormat(Qt::PlainText);
    // The status may be long: it gives way, the readouts keep their place.
    status_->setMinimumWidth(0);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(status_, 1);
    row->setSpacing(12);
    pointer_->setObjectName(QStringLiteral("image-editor-status-pointer"));
    canvasSize_->setObjectName(QStringLiteral("image-editor-status-canvas-size"));
    zoom_->setObjectName(QStringLiteral("image-editor-status-zoom"));
    for (QLabel* readout : {pointer_, canvasSize_, zoom_}) {
        readout->setTextFormat(Qt::PlainText);
        row->addWidget(readout);
    }
    refresh();
}

void ImageEditorStatusReadouts::refresh()
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    busy_->setVisible(ImageEditorBackgroundWork::isRunning(viewModel));
    status_->setText(viewModel.workspace.statusText.get());
    pointer_->setText(pointerCoordinatesText(viewModel));
    canvasSize_->setText(viewModel.canvasSizeText());
    zoom_->setText(viewModel.zoomPercentText());
}

} // namespace nilt
