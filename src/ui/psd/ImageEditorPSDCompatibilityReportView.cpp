/*
 * Lays out a sheet that describes a PSD compatibility report: a header with the file name, a
 * summary card, an optional notice, then either a scrolling list of issues or an all-clear line.
 * Everything is built once in the constructor and turned into label text there, so a sheet already
 * open does not follow later changes to the report. The registration function at the end connects
 * the view to the sheet system, whose factory reads the report and file name from the view model
 * each time it is called.
 */
#include "ui/psd/ImageEditorPSDCompatibilityReportView.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "ui/workspace/ImageEditorDarkPanelControlAppearance.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/workspace/ImageEditorViewSheets.h"
#include "workspace/ImageEditorTheme.h"

#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace nilt {
namespace {

// The orange and green of the sheet's symbols.
const QColor attentionColor(255, 149, 0);
const QColor clearColor(52, 199, 89);

// The glyph is drawn as text, so its size comes from the font and its colour from the palette's
// text role.
QLabel* symbol(const QString& glyph, const QColor& color, int pointSize, QWidget* parent)
{
    auto* label = new QLabel(glyph, parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A small standard icon, for glyphs the interface font may lack.
QLabel* styleIcon(QStyle::StandardPixmap pixmap, QWidget* parent)
{
    // The icon is taken from the parent's style, so unlike in the other label helpers the parent
    // must not be null.
    auto* label = new QLabel(parent);
    label->setPixmap(parent->style()->standardIcon(pixmap).pixmap(14, 14));
    return label;
}

// Plain text matters for values such as the file name, which could otherwise be read as markup.
QLabel* compatibilityReportViewText(const QString& value, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

// The number appears from 2 upwards: a count of 1 gives the bare title, while 3 passes the title
// and 3 to the localized format.
QString ImageEditorPSDCompatibilityReportView::issueMessage(const ImageEditorPSDCompatibilityIssue& issue)
{
    const QString title = L10n::string(titleKey(issue.kind));
    if (issue.count < 2)
        return title;
    return L10n::format(QStringLiteral("imageEditor.psd.compatibility.issueCount"), title, issue.count);
}

// A report of 800 by 600 at 8 bits reads "800 × 600 · 8-bit · " followed by the localized colour
// mode. QString::number adds no digit grouping, so 4000 stays 4000.
QString ImageEditorPSDCompatibilityReportView::documentSummary(const ImageEditorPSDCompatibilityReport& report)
{
    return QString::number(report.width) + QStringLiteral(" \u00d7 ") + QString::number(report.height)
           + QStringLiteral(" \u00b7 ") + QString::number(report.bitDepth) + QStringLiteral("-bit \u00b7 ")
           + L10n::string(report.colorModeTitleKey());
}

// The localized format has to take its arguments in this order: layers, groups, masks.
QString ImageEditorPSDCompatibilityReportView::layerSummary(const ImageEditorPSDCompatibilityReport& report)
{
    return L10n::format(QStringLiteral("imageEditor.psd.compatibility.layerSummary"), report.layerCount,
                        report.groupCount, report.maskCount);
}

QString ImageEditorPSDCompatibilityReportView::compressionSummary(const ImageEditorPSDCompatibilityReport& report)
{
    // A std::set of the enum is already in code order.
    QStringList titles;
    // An empty set yields an empty string, which leaves the card's compression row with a caption
    // and no value.
    for (const ImageEditorPSDCompression compression : report.compressions)
        titles.append(L10n::string(titleKey(compression)));
    return titles.join(QStringLiteral(", "));
}

ImageEditorPSDCompatibilityReportView::ImageEditorPSDCompatibilityReportView(
    const ImageEditorPSDCompatibilityReport& report, const QString& fileName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("image-editor-psd-compatibility-report"));
    setFixedWidth(560);
    ImageEditorDarkPanelControlAppearance::fillWithPanelBackground(*this);
    const QColor secondary = ImageEditorTheme::qColor(ImageEditorTheme::secondaryText());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    // The same hasIssues test picks the body further down, so the symbol agrees with what is
    // listed below it.
    header->addWidget(report.hasIssues() ? symbol(QStringLiteral("\u26a0"), attentionColor, 22, this)
                                         : symbol(QStringLiteral("\u2714"), clearColor, 22, this));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    auto* title = new QLabel(L10n::string(QStringLiteral("imageEditor.psd.compatibility.title")), this);
    QFont titleFont = title->font();
    // Scaling the default size keeps the title in proportion to the interface font: 10 points
    // become 14.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    titles->addWidget(title);
    titles->addWidget(compatibilityReportViewText(fileName, secondary, this));
    header->addLayout(titles);
    header->addStretch(1);
    column->addLayout(header);

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("image-editor-psd-compatibility-summary"));
    card->setAutoFillBackground(true);
    QPalette cardPalette = card->palette();
    cardPalette.setColor(QPalette::Window, ImageEditorTheme::qColor(ImageEditorTheme::canvasBackground()));
    card->setPalette(cardPalette);
    // The palette supplies the card's fill and this rule its corner radius; the name selector
    // keeps the rule off the labels inside.
    card->setStyleSheet(QStringLiteral("#image-editor-psd-compatibility-summary { border-radius: 8px; }"));
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(8);
    // Array order is grid order, so a further line in the card needs just another entry here.
    const std::pair<const char*, QString> rows[] = {
        {"imageEditor.psd.compatibility.document", documentSummary(report)},
        {"imageEditor.psd.compatibility.layers", layerSummary(report)},
        {"imageEditor.psd.compatibility.compression", compressionSummary(report)},
    };
    int row = 0;
    for (const auto& [key, value] : rows) {
        grid->addWidget(compatibilityReportViewText(L10n::string(QString::fromLatin1(key)), secondary, card), row, 0);
        QLabel* valueLabel =
            compatibilityReportViewText(value, ImageEditorTheme::qColor(ImageEditorTheme::primaryText()), card);
        // Values can be selected for copying; the captions cannot.
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(valueLabel, row, 1);
        ++row;
    }
    // Gives spare width to the values, so the captions take no more than their text needs.
    grid->setColumnStretch(1, 1);
    column->addWidget(card);

    // The notice does not depend on the issues: it can stand above the all-clear line as well as
    // above the list, and it leaves the header symbol as it is.
    if (const std::optional<QString> notice = report.flattenedMetadataNoticeKey()) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        // Top alignment keeps the icon beside the first line when the text wraps.
        line->addWidget(styleIcon(QStyle::SP_MessageBoxInformation, this), 0, Qt::AlignTop);
        QLabel* label = compatibilityReportViewText(L10n::string(*notice), secondary, this);
        label->setObjectName(QStringLiteral("image-editor-psd-compatibility-notice"));
        label->setWordWrap(true);
        line->addWidget(label, 1);
        column->addLayout(line);
    }

    if (report.hasIssues()) {
        auto* heading = new QLabel(L10n::string(QStringLiteral("imageEditor.psd.compatibility.attention")), this);
        QFont headingFont = heading->font();
        headingFont.setWeight(QFont::DemiBold);
        heading->setFont(headingFont);
        column->addWidget(heading);

        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("image-editor-psd-compatibility-issues"));
        // The list follows the width of the viewport, so long messages wrap rather than scroll
        // sideways. The maximum height below makes a long list scroll inside the sheet instead of
        // pushing the Done button down.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setMaximumHeight(260);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        auto* list = new QWidget(scroll);
        auto* lines = new QVBoxLayout(list);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(10);
        for (const ImageEditorPSDCompatibilityIssue& issue : report.issues) {
            auto* line = new QHBoxLayout;
            line->setSpacing(10);
            line->addWidget(styleIcon(QStyle::SP_MessageBoxWarning, list), 0, Qt::AlignTop);
            auto* message = new QLabel(issueMessage(issue), list);
            message->setObjectName(QStringLiteral("image-editor-psd-compatibility-issue"));
            message->setWordWrap(true);
            line->addWidget(message, 1);
            lines->addLayout(line);
        }
        // Takes up spare height so that a few issues stay together at the top.
        lines->addStretch(1);
        // QScrollArea needs the layout to be in place before the widget is handed over, so this
        // follows the filling of the list. The scroll area owns the list from here on.
        scroll->setWidget(list);
        column->addWidget(scroll);
    } else {
        QLabel* clear = compatibilityReportViewText(
            QStringLiteral("\u2714  ") + L10n::string(QStringLiteral("imageEditor.psd.compatibility.noIssues")),
            clearColor, this);
        clear->setObjectName(QStringLiteral("image-editor-psd-compatibility-all-clear"));
        column->addWidget(clear);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* done = new QPushButton(L10n::string(QStringLiteral("action.done")), this);
    done->setObjectName(QStringLiteral("image-editor-psd-compatibility-done"));
    done->setDefault(true);
    done->setAutoDefault(true);
    // The window is looked up on the click because the view may be placed in its dialog after
    // construction. In a window that is not a QDialog, the click does nothing.
    connect(done, &QPushButton::clicked, this, [this] {
        if (auto* dialog = qobject_cast<QDialog*>(window()))
            dialog->accept();
    });
    buttons->addWidget(done);
    column->addLayout(buttons);
}

// Has to run before the sheet system can build this content. It captures no data, so one
// registration serves every later report.
void registerPSDCompatibilityReportSheetContent()
{
    ImageEditorViewSheets::setContentFactory(
        ImageEditorViewSheets::Sheet::psdCompatibilityReport, [](ImageEditorView& view, QWidget* parent) -> QWidget* {
            const ImageEditorViewModel& viewModel = view.viewModel();
            const std::optional<ImageEditorPSDCompatibilityReport>& report =
                viewModel.documentLevel.psdCompatibilityReport.get();
            // Without a report there is nothing to build, and the caller receives null instead of
            // a widget. The report therefore has to be stored in the view model before the sheet
            // is requested.
            if (!report)
                return nullptr;
            return new ImageEditorPSDCompatibilityReportView(
                *report, viewModel.documentLevel.psdCompatibilityFileName.get(), parent);
        });
}

} // namespace nilt
