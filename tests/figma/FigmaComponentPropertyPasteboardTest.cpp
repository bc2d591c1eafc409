// Component property overrides copied from one instance and pasted onto
// another: what the clipboard carries, which pastes are refused, and what
// an accepted paste changes.
#include "figma/FigmaInstanceFixture.h"

#include "document/ImageEditorTextContent.h"
#include "editor/ImageEditorViewModel.h"
#include "figma/ImageEditorFigmaComponentPropertyPasteboard.h"
#include "platform/L10n.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace nilt {
namespace {

using PasteError = NiltFigmaComponentPropertyOverridesPasteError;

// Tests the round trip of component property overrides between instances, and the ways a paste is
// turned down. Tests either go through the system clipboard or hand the paste a QMimeData of their
// own, built with the typed format or with text alone. The paste returns the number of changed
// properties or an error. Each check of a refusal also looks for side effects in the target or its
// status text, so an error that left a half-applied change behind would show.
const QString typedFormat = QString::fromLatin1(niltFigmaComponentPropertyOverridesClipboardType);

NiltFigmaComponentProperty text(const char* value) { return {QStringLiteral("TEXT"), QString::fromUtf8(value), {}}; }

// An instance group with two TEXT properties that both show "OK" and a
// text layer showing it.
struct Instance : test::FigmaInstanceFixture {
    // Current values and defaults start out equal, so a fresh instance has no overrides until a
    // test edits it.
    Instance()
        : FigmaInstanceFixture(QStringLiteral("Dialog"), QStringLiteral("OK"),
                               {{QStringLiteral("Confirm"), text("OK")}, {QStringLiteral("Cancel"), text("OK")}},
                               {{QStringLiteral("Confirm"), text("OK")}, {QStringLiteral("Cancel"), text("OK")}})
    {}
};

// Carries no typed format, so the paste has only the text to read.
std::unique_ptr<QMimeData> plainText(const char* json)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(QString::fromUtf8(json));
    return data;
}

// The text beside the typed bytes is an empty object, which is refused as invalid when read on its
// own. A case that expects incompatiblePayload through this helper therefore shows that the typed
// bytes were the ones read.
std::unique_ptr<QMimeData> typed(const char* json)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(typedFormat, QByteArray(json));
    data->setText(QStringLiteral("{}"));
    return data;
}

TEST(FigmaComponentPropertyPasteboard, CopiedOverridesPasteOntoAnotherInstanceWithItsText)
{
    Instance source;
    source.editGroup([](ImageEditorLayer& layer) {
        // Both properties get the same value because they show in one text layer; different values
        // would be refused, as the last case of the refusal test shows.
        layer.niltFigma.edit().niltFigmaComponentProperties[QStringLiteral("Confirm")] = text("Yes");
        layer.niltFigma.edit().niltFigmaComponentProperties[QStringLiteral("Cancel")] = text("Yes");
    });
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Writes the typed format and readable text to the system clipboard, from where the paste
    // below takes them.
    ASSERT_TRUE(copyNiltFigmaComponentPropertyOverrides(*source.model));
    EXPECT_TRUE(clipboard->mimeData()->hasFormat(typedFormat));
    EXPECT_TRUE(clipboard->text().contains(QStringLiteral("\"Yes\"")));
    EXPECT_EQ(source.model->workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.figmaComponentPropertyOverridesCopied")));

    Instance target;
    // Taken before the paste, so the check further down proves that two changed properties make a
    // single undo step.
    const std::size_t undo = target.model->undoStack.size();
    EXPECT_EQ(pasteNiltFigmaComponentPropertyOverrides(*target.model), 2);
    EXPECT_EQ(target.value("Confirm"), QStringLiteral("Yes"));
    // The paste must reach the layer that shows the property, not just the stored value.
    EXPECT_EQ(target.layer(target.textID).textContent()->text, QStringLiteral("Yes"));
    EXPECT_EQ(
        target.layer(target.groupID).niltFigma->niltFigmaComponentPropertyDefaults.at(QStringLiteral("Cancel")).value,
        QStringLiteral("OK"))
        << "defaults stay as imported";
    EXPECT_EQ(target.model->undoStack.size(), undo + 1);
    EXPECT_EQ(target.model->workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.figmaComponentPropertyOverridesPasted"), qint64(2)));

    // The same overrides again change nothing, without an undo step.
    EXPECT_EQ(pasteNiltFigmaComponentPropertyOverrides(*target.model), 0);
    EXPECT_EQ(target.model->undoStack.size(), undo + 1);
}

TEST(FigmaComponentPropertyPasteboard, RefusedPastesChangeNothing)
{
    // Matches the target's own default for Confirm, so in the version 2 case the version number is
    // the thing at fault.
    const char* okDefaults = R"("importedDefaults": {"Confirm": {"type": "TEXT", "value": "OK"}})";
    struct Case {
        const char* name;
        // A function rather than finished data, so that each case builds its own object when its
        // turn comes.
        std::function<std::unique_ptr<QMimeData>()> source;
        PasteError error;
    };
    const Case cases[] = {
        {"not JSON", [] { return plainText("yes please"); }, PasteError::invalidPayload},
        {"empty object", [] { return plainText("{}"); }, PasteError::invalidPayload},
        {"version 2",
         [&] {
             // The joined string is a temporary that lives until the end of this expression; that
             // is long enough, because typed copies the bytes into a QByteArray.
             return typed((std::string(R"({"version": 2, "overrides": {"Confirm": {"type": "TEXT", "value": "Y"}}, )")
                           + okDefaults + "}")
                              .c_str());
         },
         PasteError::invalidPayload},
        {"a default missing",
         [] {
             // An override without its imported default makes the payload itself incomplete, so it
             // is invalid for every target, not just incompatible with this one.
             return typed(
                 R"({"version": 1, "overrides": {"Confirm": {"type": "TEXT", "value": "Y"}}, "importedDefaults": {}})");
         },
         PasteError::invalidPayload},
        {"typed payload wins over good text",
         [] {
             // "{" is broken JSON in the typed format while the text alone is well formed. The
             // paste must report the broken payload and not fall back to the text.
             auto data = typed("{");
             data->setText(QStringLiteral(R"({"Confirm": {"type": "TEXT", "value": "Y"}})"));
             return data;
         },
         PasteError::invalidPayload},
        {"another default",
         [] {
             // Well formed, but it was copied from an instance whose default was "Go", while this
             // target's default is "OK".
             return typed(
                 R"({"version": 1, "overrides": {"Confirm": {"type": "TEXT", "value": "Y"}}, "importedDefaults": {"Confirm": {"type": "TEXT", "value": "Go"}}})");
         },
         PasteError::incompatiblePayload},
        {"unknown name", [] { return plainText(R"({"Other": {"type": "TEXT", "value": "Y"}})"); },
         PasteError::incompatiblePayload},
        {"blank name", [] { return plainText(R"({" ": {"type": "TEXT", "value": "Y"}})"); },
         PasteError::incompatiblePayload},
        {"another type", [] { return plainText(R"({"Confirm": {"type": "BOOLEAN", "value": "true"}})"); },
         PasteError::incompatiblePayload},
        {"one text to two texts",
         [] {
             // Confirm and Cancel show in the same text layer, which cannot read "Yes" and "No" at
             // once.
             return plainText(
                 R"({"Confirm": {"type": "TEXT", "value": "Yes"}, "Cancel": {"type": "TEXT", "value": "No"}})");
         },
         PasteError::incompatiblePayload},
    };
    for (const Case& c : cases) {
        // A new target for each case keeps a change made by one from hiding or causing a failure
        // in the next.
        Instance target;
        const std::size_t undo = target.model->undoStack.size();
        // Keeps ownership here; the paste gets a plain pointer that must stay valid during the
        // call.
        const std::unique_ptr<QMimeData> source = c.source();
        EXPECT_EQ(pasteNiltFigmaComponentPropertyOverrides(*target.model, source.get()), std::unexpected(c.error))
            << c.name;
        EXPECT_EQ(target.model->undoStack.size(), undo) << c.name;
        EXPECT_EQ(target.value("Confirm"), QStringLiteral("OK")) << c.name;
    }
}

TEST(FigmaComponentPropertyPasteboard, ALockedTargetOrAPropertyWithoutDefaultRefusesTheCopiedText)
{
    Instance source;
    // Unlike the override copy, this one works on an instance with nothing overridden, and it
    // leaves only text on the clipboard, without the typed format.
    copyNiltFigmaComponentProperties(*source.model);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(typedFormat));

    Instance withoutDefault;
    withoutDefault.editGroup([](ImageEditorLayer& layer) {
        // Only the default of Cancel is removed and its value stays. Confirm is still complete, so
        // one property without a default is enough to refuse the whole paste.
        layer.niltFigma.edit().niltFigmaComponentPropertyDefaults.erase(QStringLiteral("Cancel"));
    });
    // The text is put in an object of its own, so the paste reads it from the argument and not
    // from the clipboard.
    auto data = std::make_unique<QMimeData>();
    data->setText(copied);
    EXPECT_EQ(pasteNiltFigmaComponentPropertyOverrides(*withoutDefault.model, data.get()),
              std::unexpected(PasteError::incompatiblePayload));

    Instance locked;
    locked.editGroup([](ImageEditorLayer& layer) { layer.isLocked = true; });
    EXPECT_EQ(pasteNiltFigmaComponentPropertyOverrides(*locked.model, static_cast<const QMimeData*>(nullptr)),
              std::unexpected(PasteError::locked))
        << "the lock is checked before the clipboard is read";
    // A refusal for a lock is also told to the user in the status text.
    EXPECT_EQ(locked.model->workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.layerLocked")));

    // Nothing overridden: nothing copied, the clipboard kept.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    // The source was never edited, so its values equal its defaults. The copy returns false and
    // must leave the text set just before in place.
    EXPECT_FALSE(copyNiltFigmaComponentPropertyOverrides(*source.model));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

} // namespace
} // namespace nilt
