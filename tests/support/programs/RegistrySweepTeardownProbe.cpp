// Leaves the history registry's sweep posted as its application object goes,
// then makes another application and fills the registry again, and exits 0
// only when no slice ran without an application and the next application's
// turns swept. The tests run it and read its exit code.
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/ImageEditorRetainedMemory.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

// New one-pixel layers, each bitmap its own: past the mark of a sweep from
// wherever the registry's count stands.
nilt::ImageEditorDocument documentOfNewLayers()
{
    nilt::ImageEditorDocument document;
    document.canvasSize = QSizeF(64, 64);
    for (int i = 0; i < 2100; ++i) {
        QImage pixel(1, 1, nilt::workingFormat);
        pixel.fill(Qt::red);
        nilt::ImageEditorLayer layer = nilt::ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(1, 1));
        layer.image = nilt::PlatformImage(pixel);
        document.layers.push_back(std::move(layer));
    }
    return document;
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<QCoreApplication> app;
    app.emplace(argc, argv);
    const std::int64_t first = nilt::retainedSweeps();
    (void)nilt::ImageEditorRetainedDocument(documentOfNewLayers());
    app.reset();
    const std::int64_t gone = nilt::retainedSweeps();
    // The next application, likely where the first one was.
    app.emplace(argc, argv);
    (void)nilt::ImageEditorRetainedDocument(documentOfNewLayers());
    QElapsedTimer waited;
    waited.start();
    while (nilt::retainedSweeps() == gone && waited.elapsed() < 20'000)
        QCoreApplication::processEvents();
    const std::int64_t next = nilt::retainedSweeps();
    app.reset();
    if (gone != first || next != gone + 1) {
        std::fprintf(stderr, "sweeps: %lld as the first application went, %lld in the next one's turns\n",
                     static_cast<long long>(gone - first), static_cast<long long>(next - gone));
        return 1;
    }
    return 0;
}
