/*
 * Builds the whole About content in the constructor: an upper part with icon, titles and links
 * that takes the spare height, and a footer with the rights line and the Done button. The static
 * methods supply the texts and addresses, and local helpers make the fonts, link rows and footer.
 * The object names are used for lookups: the About window finds the Done button by its name, so
 * the two must change together.
 */
#include "ui/app/AboutView.h"

#include "platform/L10n.h"
#include "ui/app/AuxiliaryWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef NILT_AUTHOR_HOMEPAGE_URL
// A build may define this itself; the value here is only the fallback. It has to be a plain string
// literal, because authorHomepageURL() wraps it in QStringLiteral.
#define NILT_AUTHOR_HOMEPAGE_URL "https://nilt.example/"
#endif
#ifndef NILT_PRODUCT_PAGE_URL
#define NILT_PRODUCT_PAGE_URL "https://nilt.example/nilt/"
#endif

namespace nilt {

namespace {

constexpr int iconSize = 104;
constexpr double iconCornerRadius = 22;

// Changes a copy, so `base` can serve for every text of the view. The size is in pixels and
// replaces the size of `base`, while its family stays.
QFont sizedFont(const QFont& base, int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QLabel* linkLabel(const QString& title, const QUrl& url, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(font);
    // Both values go in with one arg() call, which replaces the two markers in a single pass. With
    // chained calls, an encoded address containing "%20" would itself look like a marker to the
    // second call. Escaping keeps quotes, "&" and "<" in either value from breaking the tag.
    const QString html = QStringLiteral("<a href=\"%1\">%2</a>")
                             .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), title.toHtmlEscaped());
    label->setText(html);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // With this the label opens the address through the desktop itself and does not emit
    // linkActivated.
    label->setOpenExternalLinks(true);
    return label;
}

QWidget* linkRow(const QString& title, const QUrl& url, const QString& iconName, const QFont& font,
                 const QString& objectName, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const QIcon icon = QIcon::fromTheme(iconName);
    // A theme without this icon gives a null QIcon. The glyph is then left out altogether, so the
    // link starts at the row's left edge with no gap before it.
    if (!icon.isNull()) {
        auto* glyph = new QLabel(row);
        glyph->setPixmap(icon.pixmap(QSize(14, 14)));
        layout->addWidget(glyph);
    }
    QLabel* label = linkLabel(title, url, font, row);
    // The name goes on the label and not on the row, so a lookup by name finds the link itself.
    label->setObjectName(objectName);
    layout->addWidget(label);
    layout->addStretch(1);
    return row;
}

// The footer's background: the control background at 72 % with a hairline
// of the text colour at 8 % along its top.
class AboutFooter final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The colours are read from the palette at each paint, so they follow a palette change. The
    // fill is translucent and blends with the window colour that the About view paints beneath it.
    // The hairline comes second, to lie on top of the fill.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor fill = palette().color(QPalette::Base);
        fill.setAlphaF(0.72f);
        painter.fillRect(rect(), fill);
        QColor line = palette().color(QPalette::WindowText);
        line.setAlphaF(0.08f);
        painter.fillRect(QRect(0, 0, width(), 1), line);
    }
};

} // namespace

QString AboutView::versionText()
{
    const QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        return L10n::string(QStringLiteral("about.unknownVersion"));
    return version;
}

// Goes through versionText(), so the "unknown version" text also ends up inside the format.
QString AboutView::versionLine() { return L10n::format(QStringLiteral("about.versionFormat"), versionText()); }

QString AboutView::copyrightLine()
{
    return L10n::format(QStringLiteral("about.copyright"), qint64(QDate::currentDate().year()));
}

QUrl AboutView::authorHomepageURL() { return QUrl(QStringLiteral(NILT_AUTHOR_HOMEPAGE_URL)); }

QUrl AboutView::productPageURL() { return QUrl(QStringLiteral(NILT_PRODUCT_PAGE_URL)); }

AboutView::AboutView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("nilt.about"));
    setFixedSize(contentSize);
    setFocusPolicy(Qt::NoFocus);
    // A child widget does not fill its background by default; this paints the Window colour
    // beneath everything, the translucent footer included.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    const QFont base = font();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* upper = new QWidget(this);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(24, 24, 24, 24);
    upperLayout->setSpacing(20);

    auto* header = new QHBoxLayout;
    header->setSpacing(18);
    auto* icon = new QLabel(upper);
    icon->setObjectName(QStringLiteral("nilt.about.icon"));
    icon->setFixedSize(iconSize, iconSize);
    // The pixmap is drawn in device pixels: at a ratio of 2 it is 208 pixels wide and still covers
    // the label's 104 points.
    icon->setPixmap(roundedApplicationIcon(iconSize, iconCornerRadius, devicePixelRatioF()));
    // The effect works from what the label paints, so the shadow follows the icon's rounded
    // corners. The label takes ownership of it in setGraphicsEffect().
    auto* shadow = new QGraphicsDropShadowEffect(icon);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.12f));
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 8);
    icon->setGraphicsEffect(shadow);
    header->addWidget(icon, 0, Qt::AlignVCenter);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(8);
    auto* name = new QLabel(L10n::string(QStringLiteral("app.name")), upper);
    name->setObjectName(QStringLiteral("nilt.about.name"));
    name->setFont(sizedFont(base, 17, QFont::DemiBold));
    auto* version = new QLabel(versionLine(), upper);
    version->setObjectName(QStringLiteral("nilt.about.version"));
    version->setFont(sizedFont(base, 10));
    version->setForegroundRole(QPalette::PlaceholderText);
    auto* summary = new QLabel(L10n::string(QStringLiteral("about.summary")), upper);
    summary->setObjectName(QStringLiteral("nilt.about.summary"));
    summary->setFont(sizedFont(base, 12));
    summary->setForegroundRole(QPalette::PlaceholderText);
    summary->setWordWrap(true);
    titles->addWidget(name);
    titles->addWidget(version);
    titles->addWidget(summary);
    // The stretch gives the titles all the width beside the icon: 520 less 48 of margins, 104 of
    // icon and 18 of spacing leaves 350. The summary wraps within that.
    header->addLayout(titles, 1);
    upperLayout->addLayout(header);

    auto* divider = new QFrame(upper);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    upperLayout->addWidget(divider);

    auto* links = new QVBoxLayout;
    links->setSpacing(10);
    const QFont linkFont = sizedFont(base, 11, QFont::Medium);
    links->addWidget(linkRow(L10n::string(QStringLiteral("about.authorHomepage")), authorHomepageURL(),
                             QStringLiteral("insert-link"), linkFont, QStringLiteral("nilt.about.authorHomepage"),
                             upper));
    links->addWidget(linkRow(L10n::string(QStringLiteral("about.productPage")), productPageURL(),
                             QStringLiteral("image-x-generic"), linkFont, QStringLiteral("nilt.about.productPage"),
                             upper));
    upperLayout->addLayout(links);
    upperLayout->addStretch(1);
    // Only the upper part stretches, so it takes the height the footer leaves and the footer stays
    // at the bottom edge.
    outer->addWidget(upper, 1);

    auto* footer = new AboutFooter(this);
    auto* footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(24, 14, 24, 14);
    auto* rights = new QLabel(copyrightLine(), footer);
    rights->setObjectName(QStringLiteral("nilt.about.copyright"));
    rights->setFont(sizedFont(base, 10));
    rights->setForegroundRole(QPalette::PlaceholderText);
    footerLayout->addWidget(rights, 0, Qt::AlignVCenter);
    footerLayout->addStretch(1);
    auto* done = new QPushButton(L10n::string(QStringLiteral("action.done")), footer);
    done->setObjectName(QStringLiteral("nilt.about.done"));
    done->setDefault(true);
    done->setAutoDefault(true);
    // The view holds no pointer to its window, so Done closes whichever window of the application
    // is active, which after a click is the one holding the button. With no active window nothing
    // happens.
    connect(done, &QPushButton::clicked, this, [] {
        if (QWidget* key = QApplication::activeWindow())
            key->close();
    });
    footerLayout->addWidget(done, 0, Qt::AlignVCenter);
    outer->addWidget(footer);
}

} // namespace nilt
