/*
 * Builds the help window's widget tree once in the constructor and, when the tab changes, swaps
 * only the widget inside the scroll area. A click on a segment calls setSection, which stores the
 * section and has rebuildContent make a new page; code that switches tabs takes the same path. The
 * helpers in the unnamed namespace make the labels, cards, shortcut rows and dividers, handing
 * each its parent so that Qt's ownership tree frees it. Done, whether clicked or reached through
 * Return, ends in the dismiss_ callback, so how the window closes is the creator's choice.
 */
#include "ui/app/NiltHelpView.h"

#include "platform/L10n.h"
#include "ui/app/AuxiliaryWindow.h"
#include "ui/controls/ControlTextStyles.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "ui/workspace/EditorDivider.h"
#include "ui/workspace/EditorRoundedFill.h"
#include "workspace/ImageEditorTheme.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace nilt {

using namespace Qt::StringLiterals;

namespace {

// Logical pixels: the device pixel ratio is handed to roundedApplicationIcon separately.
constexpr int iconSide = 52;
constexpr double iconCornerRadius = 12;

// The text colour is changed on a copy of the label's palette, so a secondary label leaves its
// parent and siblings alone. The colour is worked out once, from the palette the label has at
// creation.
QLabel* textLabel(const QString& text, const QFont& font, bool secondary, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    if (secondary) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, secondaryTextColor(palette));
        label->setPalette(palette);
    }
    return label;
}

// A rounded panel on the control background colour.
class RoundedPanel : public QFrame {
public:
    RoundedPanel(double radius, QWidget* parent) : QFrame(parent), radius_(radius) {}

protected:
    // Stands in for QFrame's own painting, so no frame is drawn. The colour is read at each paint
    // and follows a changed palette.
    void paintEvent(QPaintEvent*) override { paintRoundedFill(*this, radius_, palette().color(QPalette::Base)); }

private:
    double radius_;
};

// The key combination shown verbatim on a small rounded chip.
class KeyChip : public QLabel {
public:
    KeyChip(const QString& keys, QWidget* parent) : QLabel(keys, parent)
    {
        setFont(monospacedTextStyleFont(ControlTextStyle::body, QFont::Medium));
        setContentsMargins(9, 4, 9, 4);
        // Key names can hold characters such as "<", which QLabel's automatic format detection
        // could take for markup.
        setTextFormat(Qt::PlainText);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The fill has to come first: painted after the label, it would cover the text.
        paintRoundedFill(*this, 6, palette().color(QPalette::Base));
        QLabel::paintEvent(event);
    }
};

QWidget* guideTopicCard(const NiltHelpGuideTopic& topic, QWidget* parent)
{
    auto* card = new RoundedPanel(12, parent);
    card->setObjectName(u"nilt-help-guide-topic-"_s + topic.titleKey);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);

    auto* symbol = new QLabel(card);
    // The fixed width lines up the texts of all cards, whatever the symbol's shape: they start 16
    // + 30 + 14 = 60 pixels from the card's left edge.
    symbol->setFixedWidth(30);
    symbol->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    symbol->setPixmap(niltSymbolPixmap(
        topic.symbol, QSize(20, 20), ImageEditorTheme::qColor(ImageEditorTheme::accent()), card->devicePixelRatioF()));
    row->addWidget(symbol, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(textLabel(L10n::string(topic.titleKey), textStyleFont(ControlTextStyle::headline), false, card));
    QLabel* body = textLabel(L10n::string(topic.bodyKey), textStyleFont(ControlTextStyle::callout), true, card);
    // Long text has to wrap here, because the scroll area around the cards shows no horizontal
    // scroll bar.
    body->setWordWrap(true);
    texts->addWidget(body);
    row->addLayout(texts, 1);
    return card;
}

QWidget* shortcutGroupBlock(const NiltHelpShortcutGroup& group, QWidget* parent)
{
    auto* block = new QWidget(parent);
    block->setObjectName(u"nilt-help-shortcut-group-"_s + group.id);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(textLabel(L10n::string(group.titleKey), textStyleFont(ControlTextStyle::headline), false, block));
    for (const NiltHelpShortcut& shortcut : group.shortcuts) {
        auto* row = new QWidget(block);
        // The group id is part of the name, so two groups may use the same shortcut id: group "a"
        // with shortcut "b" gives "nilt-help-shortcut-a-b".
        row->setObjectName(u"nilt-help-shortcut-"_s + group.id + u'-' + shortcut.id);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(
            textLabel(L10n::string(shortcut.titleKey), textStyleFont(ControlTextStyle::callout), false, row));
        // Takes up the spare width, so the chips line up at the right edge however long the titles
        // are.
        line->addStretch(1);
        auto* chip = new KeyChip(shortcut.keys, row);
        chip->setObjectName(u"nilt-help-key-chip"_s);
        line->addWidget(chip);
        column->addWidget(row);
    }
    return block;
}

// The theme's outline colour at the opacity dividers use.
QWidget* divider(QWidget* parent)
{
    return new EditorDivider(Qt::Horizontal, ImageEditorTheme::qColor(ImageEditorTheme::border(), 0.65), parent);
}

} // namespace

// An empty dismiss is allowed. The last step fills the scroll area for the starting section, since
// setSection would return early for a section that is already current.
NiltHelpView::NiltHelpView(NiltHelpSection section, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent),
      section_(section),
      dismiss_(std::move(dismiss)),
      scroll_(new QScrollArea(this)),
      done_(new QPushButton(L10n::string(u"action.done"_s), this))
{
    setObjectName(u"nilt-help-view"_s);
    setFixedSize(contentSize);
    setAutoFillBackground(true);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // Header.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(24, 24, 24, 24);
    header->setSpacing(16);
    auto* icon = new QLabel(this);
    icon->setObjectName(u"nilt-help-app-icon"_s);
    icon->setFixedSize(iconSide, iconSide);
    icon->setPixmap(roundedApplicationIcon(iconSide, iconCornerRadius, devicePixelRatioF()));
    header->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(textLabel(L10n::string(u"nilt.help.title"_s),
                                textStyleFont(ControlTextStyle::title2, QFont::DemiBold), false, this));
    QLabel* subtitle =
        textLabel(L10n::string(u"nilt.help.subtitle"_s), textStyleFont(ControlTextStyle::callout), true, this);
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    header->addLayout(titles);
    header->addStretch(1);

    auto* picker = new QWidget(this);
    picker->setObjectName(u"nilt-help-section-picker"_s);
    picker->setFixedWidth(240);
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    auto* group = new QButtonGroup(picker);
    group->setExclusive(true);
    for (NiltHelpSection candidate : allCases<NiltHelpSection>()) {
        auto* segment = new QPushButton(title(candidate), picker);
        segment->setObjectName(u"nilt-help-section-"_s + toString(candidate));
        segment->setCheckable(true);
        // Set before the connection below, and setChecked does not emit clicked in any case, so
        // the starting state triggers no rebuild.
        segment->setChecked(candidate == section_);
        // With this off, a focused segment does not press itself on Return; the key passes up to
        // keyPressEvent and presses Done.
        segment->setAutoDefault(false);
        segment->setFocusPolicy(Qt::TabFocus);
        group->addButton(segment);
        segments->addWidget(segment, 1);
        // sectionButton uses the enum's underlying value as the index into this vector, so
        // allCases has to yield the sections in value order, starting at zero without gaps.
        sectionButtons_.push_back(segment);
        connect(segment, &QPushButton::clicked, this, [this, candidate] { setSection(candidate); });
    }
    header->addWidget(picker);
    stack->addLayout(header);

    stack->addWidget(divider(this));

    scroll_->setObjectName(u"nilt-help-content"_s);
    // Makes the page follow the viewport's width, which the word wrap in the cards depends on.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there keeps the text width the same for a short and a long page.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    stack->addWidget(scroll_, 1);

    stack->addWidget(divider(this));

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(24, 12, 24, 12);
    footer->addWidget(
        textLabel(L10n::string(u"nilt.help.offlineNote"_s), textStyleFont(ControlTextStyle::caption), true, this));
    footer->addStretch(1);
    done_->setObjectName(u"nilt-help-done"_s);
    done_->setDefault(true);
    connect(done_, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function would throw.
        if (dismiss_)
            dismiss_();
    });
    footer->addWidget(done_);
    stack->addLayout(footer);

    rebuildContent();
}

// Sees only keys that the focused child has ignored, as Qt then offers them to the parent. Going
// through click() keeps a single route to dismiss_ for mouse and keyboard.
void NiltHelpView::keyPressEvent(QKeyEvent* event)
{
    // Done is the default action: Return presses it wherever focus is.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        done_->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Returns null for a value without a button: with two buttons, value 2 fails the bounds test. A
// negative value turns into a huge size_t and fails it too.
QAbstractButton* NiltHelpView::sectionButton(NiltHelpSection section) const
{
    const auto index = size_t(std::to_underlying(section));
    return index < sectionButtons_.size() ? sectionButtons_[index] : nullptr;
}

// The button is checked before the early return, so the picker agrees with section_ even when
// nothing else changes. setChecked emits toggled but not clicked, so this does not call itself
// again. Asking for the current section keeps the page and its scroll position.
void NiltHelpView::setSection(NiltHelpSection section)
{
    if (QAbstractButton* button = sectionButton(section))
        button->setChecked(true);
    if (section == section_)
        return;
    section_ = section;
    rebuildContent();
}

void NiltHelpView::rebuildContent()
{
    // Made without a parent, since setWidget below hands it to the scroll area. Its layout is in
    // place before that call, as QScrollArea requires.
    auto* content = new QWidget;
    content->setObjectName(u"nilt-help-"_s + toString(section_));
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    // Any section other than the guide gets the shortcut reference, so a new enum value needs a
    // branch of its own here.
    if (section_ == NiltHelpSection::guide) {
        column->setSpacing(16);
        for (const NiltHelpGuideTopic& topic : NiltHelpContent::guideTopics())
            column->addWidget(guideTopicCard(topic, content));
    } else {
        column->setSpacing(20);
        for (const NiltHelpShortcutGroup& group : NiltHelpContent::shortcutGroups())
            column->addWidget(shortcutGroupBlock(group, content));
    }
    // Absorbs the leftover height, so a short page stays at the top instead of spreading out.
    column->addStretch(1);
    // Replacing the scroll area's widget deletes the old one.
    scroll_->setWidget(content);
    scroll_->viewport()->setAutoFillBackground(false);
}

} // namespace nilt
