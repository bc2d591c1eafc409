/*
 * Lays out a magnifying glass, a text field and a clear button that all work on layerSearchQuery
 * in the editor view's state. Typing, Escape and the clear button write to that state and touch no
 * other control. What the row shows comes back through refresh(), run on stateChanged and once at
 * the end of construction. The field is described by a spec that searchField() builds afresh,
 * first to make the view and then on each refresh.
 */
#include "ui/panels/layers/ImageEditorLayerSearchRow.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "ui/controls/ImageEditorLayerSearchField.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorRoundedFill.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace nilt {

ImageEditorLayerSearchRow::ImageEditorLayerSearchRow(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent),
      editorView_(editorView),
      glyph_(new QLabel(this)),
      clearButton_(new QToolButton(this))
{
    setObjectName(QStringLiteral("image-editor-layer-search-row"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(6);

    glyph_->setPixmap(niltSymbolPixmap(u"magnifyingglass", QSize(12, 12),
                                       ImageEditorTheme::qColor(ImageEditorTheme::secondaryText()),
                                       devicePixelRatioF()));
    row->addWidget(glyph_);

    // The field is set here and not in the initialiser list, so refresh(), which dereferences it,
    // must not run before this line.
    field_ = searchField().makeView(this);
    field_->setMinimumHeight(16);
    row->addWidget(field_, 1);

    clearButton_->setObjectName(QStringLiteral("image-editor-layer-search-clear"));
    clearButton_->setAutoRaise(true);
    // Without focus of its own, the button leaves the keyboard in the search field, and typing can
    // go on after a clear.
    clearButton_->setFocusPolicy(Qt::NoFocus);
    clearButton_->setFixedSize(18, 18);
    clearButton_->setIcon(niltSymbolIcon(u"xmark", ImageEditorTheme::qColor(ImageEditorTheme::secondaryText())));
    clearButton_->setToolTip(L10n::string(QStringLiteral("imageEditor.action.layerSearchClear")));
    clearButton_->setAccessibleName(clearButton_->toolTip());
    connect(clearButton_, &QToolButton::clicked, this,
            [this] { editorView_.updateState([](ImageEditorViewState& s) { s.layerSearchQuery.clear(); }); });
    row->addWidget(clearButton_);

    // Pointer moves leave the panel as it is.
    connect(&editorView_, &ImageEditorView::stateChanged, this, [this] {
        if (!editorView_.isHoverOnlyStateChange())
            refresh();
    });
    refresh();
}

ImageEditorLayerSearchField ImageEditorLayerSearchRow::searchField() const
{
    // The callbacks capture the editor view and not the row, so the spec does not depend on the
    // row; the editor view must outlive them.
    ImageEditorView* view = &editorView_;
    ImageEditorLayerSearchField spec;
    spec.placeholder = L10n::string(QStringLiteral("imageEditor.layer.searchPlaceholder"));
    spec.text = {[view] { return view->state().layerSearchQuery; },
                 [view](const QString& text) {
                     view->updateState([&](ImageEditorViewState& s) { s.layerSearchQuery = text; });
                 }};
    spec.identifier = QStringLiteral("image-editor-layer-search-field");
    // Escape empties the query, as the clear button does; with an empty
    // query the key is left to the field.
    spec.onCancel = [view] {
        if (view->state().layerSearchQuery.isEmpty())
            return;
        view->updateState([](ImageEditorViewState& s) { s.layerSearchQuery.clear(); });
    };
    return spec;
}

void ImageEditorLayerSearchRow::refresh()
{
    searchField().updateView(*field_);
    // Untrimmed: a query of spaces filters nothing yet can be cleared.
    clearButton_->setVisible(!editorView_.state().layerSearchQuery.isEmpty());
}

void ImageEditorLayerSearchRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The alphas are cut to whole numbers: 0.06 * 255 gives 15 for the fill and 0.08 * 255 gives
    // 20 for the outline.
    paintRoundedRect(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, QColor(255, 255, 255, int(0.06 * 255)),
                     QColor(255, 255, 255, int(0.08 * 255)));
}

} // namespace nilt
