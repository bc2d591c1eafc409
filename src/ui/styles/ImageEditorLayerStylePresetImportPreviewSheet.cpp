/*
 * Lays out an import plan as a fixed-size modal dialog, from top to bottom: a header with the file
 * name, four count tiles, a scrolling list of presets and a button row. Everything is built once,
 * in the constructor, and nothing here updates the dialog later. One colour per outcome ties the
 * tiles to the rows. The import itself is left to the caller's callback, which only the confirm
 * button runs.
 */
#include "ui/styles/ImageEditorLayerStylePresetImportPreviewSheet.h"

#include "platform/L10n.h"
#include "ui/styles/ImageEditorLayerStylePresetSheetWidgets.h"
#include "workspace/ImageEditorTheme.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace nilt {

using namespace Qt::StringLiterals;
using namespace layerStylePresetSheets;

// The request is read only while the constructor runs and may go away afterwards; onImport is
// moved into the confirm handler and lives as long as that connection.
ImageEditorLayerStylePresetImportPreviewSheet::ImageEditorLayerStylePresetImportPreviewSheet(
    const ImageEditorLayerStylePresetImportRequest& request, std::function<void()> onImport, QWidget* parent)
    : QDialog(parent)
{
    using Outcome = ImageEditorLayerStylePresetImportOutcome;
    setObjectName(u"image-editor-layer-style-preset-import-preview"_s);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(520, 410);
    const ImageEditorLayerStylePresetImportPreview& preview = request.preview;
    const QColor green(52, 199, 89), orange(255, 149, 0), red(255, 59, 48);
    // An outcome that is neither importable nor duplicate falls through to red, the colour of the
    // capacity tile.
    const auto outcomeColor = [&](Outcome outcome) {
        return outcome == Outcome::importable ? green : outcome == Outcome::duplicate ? orange : red;
    };
    // Works on a copy of the palette and changes only the text role, then returns the label so
    // that the call can wrap makeLabel.
    const auto colored = [](QLabel* label, const QColor& color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
        return label;
    };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* symbol = new QLabel(this);
    setSymbol(*symbol, u"tray.and.arrow.down.fill", u"\u21E9"_s, ImageEditorTheme::qColor(ImageEditorTheme::accent()),
              24);
    header->addWidget(symbol);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(makeLabel(text("imageEditor.layerStylePreset.importPreview.title"), 16, QFont::Bold, this));
    QLabel* fileName = makeLabel(QFileInfo(request.sourcePath).fileName(), 11, QFont::Normal, this, true);
    fileName->setObjectName(u"image-editor-layer-style-preset-import-file"_s);
    titles->addWidget(fileName);
    header->addLayout(titles, 1);
    column->addLayout(header);
    QLabel* subtitle =
        makeLabel(text("imageEditor.layerStylePreset.importPreview.subtitle"), 11, QFont::Normal, this, true);
    subtitle->setWordWrap(true);
    column->addWidget(subtitle);

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(8);
    // Each entry gives the suffix of the object name, the caption key, the count and the colour of
    // the number; the order here is the order on screen.
    const std::tuple<const char*, const char*, qsizetype, QColor> tileSpecs[] = {
        {"total", "imageEditor.layerStylePreset.importPreview.total", preview.totalCount(),
         ImageEditorTheme::qColor(ImageEditorTheme::primaryText())},
        {"importable", "imageEditor.layerStylePreset.importPreview.importable", preview.importableCount(), green},
        {"duplicate", "imageEditor.layerStylePreset.importPreview.duplicate", preview.duplicateCount(), orange},
        {"capacity", "imageEditor.layerStylePreset.importPreview.capacity", preview.capacityCount(), red},
    };
    for (const auto& [name, key, count, color] : tileSpecs) {
        auto* tile = new QFrame(this);
        tile->setObjectName(u"image-editor-layer-style-preset-import-tile-"_s + QLatin1StringView(name));
        // The selector names this one frame, so the background and rounding do not spread to the
        // labels inside it.
        tile->setStyleSheet(u"QFrame#%1 { background: %2; border-radius: 6px; }"_s.arg(
            tile->objectName(), ImageEditorTheme::qColor(ImageEditorTheme::controlBackground()).name()));
        auto* tileColumn = new QVBoxLayout(tile);
        tileColumn->setContentsMargins(8, 8, 8, 8);
        tileColumn->setSpacing(3);
        tileColumn->addWidget(makeLabel(text(key), 10, QFont::Normal, tile, true));
        QLabel* value = colored(makeLabel(QString::number(count), 17, QFont::Bold, tile), color);
        value->setObjectName(u"value"_s);
        tileColumn->addWidget(value);
        tiles->addWidget(tile, 1);
    }
    column->addLayout(tiles);

    auto* list = new QScrollArea(this);
    list->setObjectName(u"image-editor-layer-style-preset-import-items"_s);
    list->setWidgetResizable(true);
    list->setFrameShape(QFrame::NoFrame);
    // A row takes 30 pixels plus 5 of spacing: five rows need 5 x 30 + 4 x 5 + 2 = 172 pixels and
    // fit into 190, while a sixth raises that to 207 and makes the list scroll.
    list->setMaximumHeight(190);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* rows = new QWidget;
    auto* rowsColumn = new QVBoxLayout(rows);
    rowsColumn->setContentsMargins(1, 1, 1, 1);
    rowsColumn->setSpacing(5);
    // Indexed by the underlying value of the outcome, as is outcomeGlyphs below, so both arrays
    // must follow the order of the enum and gain an entry with a new case; otherwise the lookup
    // picks the wrong symbol or runs past the end.
    static constexpr const char16_t* outcomeSymbols[] = {u"checkmark.circle.fill", u"doc.on.doc.fill",
                                                         u"tray.full.fill"};
    for (const ImageEditorLayerStylePresetImportItem& item : preview.items) {
        auto* row = new QFrame(rows);
        row->setObjectName(u"image-editor-layer-style-preset-import-item-"_s + QString::number(item.id));
        row->setFixedHeight(30);
        // The fill is spelled out as rgba because QColor::name() in its default form drops the
        // alpha.
        QColor surface = ImageEditorTheme::qColor(ImageEditorTheme::controlBackground(), 0.72);
        row->setStyleSheet(
            u"QFrame#%1 { background: rgba(%2, %3, %4, %5); border-radius: 5px; }"_s.arg(row->objectName())
                .arg(surface.red())
                .arg(surface.green())
                .arg(surface.blue())
                .arg(surface.alpha()));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(9, 0, 9, 0);
        rowLayout->setSpacing(8);
        const QColor color = outcomeColor(item.outcome);
        auto* icon = new QLabel(row);
        icon->setFixedWidth(16);
        static const QString outcomeGlyphs[] = {u"\u2714"_s, u"\u25C6"_s, u"\u2716"_s};
        setSymbol(*icon, outcomeSymbols[std::to_underlying(item.outcome)],
                  outcomeGlyphs[std::to_underlying(item.outcome)], color, 12);
        rowLayout->addWidget(icon);
        // Long names stay on one line, cut at the end.
        QLabel* title = makeLabel({}, 11, QFont::Normal, row);
        title->setObjectName(u"title"_s);
        // Cut to 300 pixels in the label's own font. The dialog leaves 488 between its margins
        // (520 - 2 x 16), and the rest of the row goes to the icon, the outcome text and the
        // scroll bar. The tooltip keeps the full title.
        title->setText(title->fontMetrics().elidedText(item.title, Qt::ElideRight, 300));
        title->setToolTip(item.title);
        rowLayout->addWidget(title, 1);
        rowLayout->addSpacing(8);
        QLabel* outcome = colored(
            makeLabel(L10n::string(u"imageEditor.layerStylePreset.importPreview.outcome."_s + toString(item.outcome)),
                      10, QFont::DemiBold, row),
            color);
        outcome->setObjectName(u"outcome"_s);
        rowLayout->addWidget(outcome);
        rowsColumn->addWidget(row);
    }
    // Takes up the spare height of a short list; without it the fixed-height rows would be spread
    // apart in the resized content widget.
    rowsColumn->addStretch(1);
    list->setWidget(rows);
    column->addWidget(list, 1);
    column->addWidget(makeDivider(this));

    auto* bottom = new QHBoxLayout;
    QLabel* skipped = makeLabel(
        L10n::format(u"imageEditor.layerStylePreset.importPreview.skippedSummary"_s, qint64(preview.skippedCount())),
        10, QFont::Normal, this, true);
    skipped->setObjectName(u"image-editor-layer-style-preset-import-skipped"_s);
    bottom->addWidget(skipped);
    bottom->addStretch(1);
    QPushButton* cancel =
        makeButton(text("imageEditor.action.cancel"), u"image-editor-layer-style-preset-import-cancel"_s, this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(cancel);
    QPushButton* confirm =
        makeButton(L10n::format(u"imageEditor.action.layerStylePresetImportCount"_s, qint64(preview.importableCount())),
                   u"image-editor-layer-style-preset-import-confirm"_s, this);
    // With nothing importable the button is neither default nor clickable, so onImport cannot run
    // for an empty import.
    confirm->setDefault(preview.importableCount() > 0);
    confirm->setEnabled(preview.importableCount() > 0);
    // The callback runs before accept(), so it has returned by the time the finished signal
    // reaches the owner of the sheet.
    connect(confirm, &QPushButton::clicked, this, [this, onImport = std::move(onImport)] {
        onImport();
        accept();
    });
    bottom->addWidget(confirm);
    column->addLayout(bottom);
}

} // namespace nilt
