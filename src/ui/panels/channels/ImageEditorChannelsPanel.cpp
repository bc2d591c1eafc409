#include "ui/panels/channels/ImageEditorChannelsPanel.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorChannelPreview.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "selection/channels/ImageEditorAlphaChannelOperations.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/panels/ImageEditorPanelListDrop.h"
#include "workspace/panels/ImageEditorPanelRenameDrafts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace nilt {
namespace {

using namespace ImageEditorAlphaChannelOperations;

QToolButton* rowButton(const QString& glyph, const QString& help, const QString& name)
{
    auto* button = new QToolButton;
    button->setText(glyph);
    button->setToolTip(help);
    button->setAccessibleName(help);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The channel's mask scaled into an 84 × 56 thumbnail; nothing when its
// bytes do not make up width × height, as a damaged project may hold.
QPixmap thumbnail(const ImageEditorAlphaChannel& channel)
{
    const ImageEditorSelectionMask& mask = channel.mask;
    if (!mask.isWellFormed() || mask.width > 30000 || mask.height > 30000)
        return {};
    const QImage gray(mask.alpha.data(), int(mask.width), int(mask.height), int(mask.width), QImage::Format_Grayscale8);
    return QPixmap::fromImage(gray.scaled(84, 56, Qt::KeepAspectRatio, Qt::SmoothTransformation)).scaled(42, 28, Qt::KeepAspectRatio);
}

} // namespace

ImageEditorChannelsPanel::ImageEditorChannelsPanel(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent)
    , editorView_(editorView)
{
    setObjectName(QStringLiteral("image-editor-channels-panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const ImageEditorChannelPreview channel : {ImageEditorChannelPreview::composite, ImageEditorChannelPreview::red,
                                                    ImageEditorChannelPreview::green, ImageEditorChannelPreview::blue}) {
        auto* row = new QPushButton(L10n::string(QStringLiteral("imageEditor.channel.") + toString(channel)));
        row->setObjectName(QStringLiteral("image-editor-channels-color-") + toString(channel));
        row->setFlat(true);
        row->setStyleSheet(QStringLiteral("text-align: left; padding: 6px 8px;"));
        row->setToolTip(L10n::string(QStringLiteral("imageEditor.action.channelLoadSelection")));
        connect(row, &QPushButton::clicked, this,
                [this, channel] { loadChannelSelection(editorView_.viewModel(), channel); });
        column->addWidget(row);
    }
    alphaRows_ = new QVBoxLayout;
    alphaRows_->setSpacing(4);
    column->addLayout(alphaRows_);
    empty_ = new QLabel(L10n::string(QStringLiteral("imageEditor.channels.alphaEmpty")));
    column->addWidget(empty_);
    auto* actions = new QHBoxLayout;
    QToolButton* save = rowButton(QStringLiteral("⬚"), L10n::string(QStringLiteral("imageEditor.action.channelSaveSelection")),
                                  QStringLiteral("image-editor-channels-save-selection"));
    connect(save, &QToolButton::clicked, this, [this] { saveSelectionAsAlphaChannel(editorView_.viewModel()); });
    actions->addWidget(save);
    QToolButton* blank = rowButton(QStringLiteral("＋"), L10n::string(QStringLiteral("imageEditor.action.channelNew")),
                                   QStringLiteral("image-editor-channels-new"));
    connect(blank, &QToolButton::clicked, this, [this] { createBlankAlphaChannel(editorView_.viewModel()); });
    actions->addWidget(blank);
    actions->addStretch(1);
    column->addLayout(actions);
    refresh();
}

void ImageEditorChannelsPanel::refresh()
{
    const ImageEditorViewModel& viewModel = editorView_.viewModel();
    const auto& channels = viewModel.document.get().alphaChannels;
    const std::optional<QUuid> selected = viewModel.readouts.selectedAlphaChannelID.get();
    QString signature;
    for (const ImageEditorAlphaChannel& channel : channels)
        signature += ImageEditorPanelListDrop::payload(channel.id) + channel.name
            + QString::number(qHash(QByteArrayView(channel.mask.alpha.data(), qsizetype(channel.mask.alpha.size()))));
    signature += ImageEditorPanelListDrop::payload(selected.value_or(QUuid()));
    if (signature == builtSignature_)
        return;
    builtSignature_ = signature;
    while (QLayoutItem* item = alphaRows_->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    empty_->setVisible(channels.empty());
    for (const ImageEditorAlphaChannel& channel : channels) {
        QWidget* row = alphaRow(channel.id, channel.name, selected == channel.id, int(channel.mask.width),
                                int(channel.mask.height));
        if (auto* thumb = row->findChild<QLabel*>(QStringLiteral("thumbnail")))
            thumb->setPixmap(thumbnail(channel));
        alphaRows_->addWidget(row);
    }
}

QWidget* ImageEditorChannelsPanel::alphaRow(const QUuid& id, const QString& name, bool selected, int, int)
{
    const QString idText = ImageEditorPanelListDrop::payload(id);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("image-editor-channels-alpha-") + idText);
    row->setAttribute(Qt::WA_StyledBackground);
    const QColor background = selected ? ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.28)
                                       : QColor::fromRgbF(1, 1, 1, 0.04f);
    row->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 4px; }")
                           .arg(row->objectName(), background.name(QColor::HexArgb)));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(6);
    auto* thumb = new QLabel;
    thumb->setObjectName(QStringLiteral("thumbnail"));
    thumb->setFixedSize(42, 28);
    thumb->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 56); border: 1px solid rgba(255, 255, 255, 46);"));
    layout->addWidget(thumb);
    auto* field = new QLineEdit(ImageEditorPanelRenameDrafts::text(editorView_.state().alphaChannelNameDrafts, id, name));
    field->setObjectName(QStringLiteral("image-editor-channels-name-") + idText);
    field->setFrame(false);
    connect(field, &QLineEdit::textEdited, this,
            [this, id](const QString& text) { editorView_.state().alphaChannelNameDrafts[id] = text; });
    // Return commits; leaving the field keeps the draft uncommitted.
    connect(field, &QLineEdit::returnPressed, this, [this, id, name] {
        ImageEditorViewModel& viewModel = editorView_.viewModel();
        renameAlphaChannel(viewModel, id, ImageEditorPanelRenameDrafts::text(editorView_.state().alphaChannelNameDrafts, id, name));
        const auto& channels = viewModel.document.get().alphaChannels;
        const auto stored = std::ranges::find(channels, id, &ImageEditorAlphaChannel::id);
        editorView_.updateState([&](ImageEditorViewState& state) {
            if (stored != channels.end())
                state.alphaChannelNameDrafts[id] = stored->name;
        });
    });
    layout->addWidget(field, 1);
    QToolButton* select = rowButton(QStringLiteral("◉"), L10n::string(QStringLiteral("imageEditor.action.channelSelect")),
                                    QStringLiteral("image-editor-channels-select-") + idText);
    connect(select, &QToolButton::clicked, this, [this, id] { selectAlphaChannel(editorView_.viewModel(), id); });
    layout->addWidget(select);
    QToolButton* load = rowButton(QStringLiteral("⬚"), L10n::string(QStringLiteral("imageEditor.action.channelLoadSelection")),
                                  QStringLiteral("image-editor-channels-load-") + idText);
    connect(load, &QToolButton::clicked, this, [this, id] { loadAlphaChannelSelection(editorView_.viewModel(), id); });
    layout->addWidget(load);
    QToolButton* duplicate = rowButton(QStringLiteral("⧉"), L10n::string(QStringLiteral("imageEditor.action.channelDuplicate")),
                                       QStringLiteral("image-editor-channels-duplicate-") + idText);
    connect(duplicate, &QToolButton::clicked, this, [this, id] { duplicateAlphaChannel(editorView_.viewModel(), id); });
    layout->addWidget(duplicate);
    QToolButton* remove = rowButton(QStringLiteral("🗑"), L10n::string(QStringLiteral("imageEditor.action.channelDelete")),
                                    QStringLiteral("image-editor-channels-delete-") + idText);
    connect(remove, &QToolButton::clicked, this, [this, id] { deleteAlphaChannel(editorView_.viewModel(), id); });
    layout->addWidget(remove);
    return row;
}

} // namespace nilt
