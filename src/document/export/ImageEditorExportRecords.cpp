/*
 * Sorts planned slice files by a caller's test on their names, keeping plan order. Nothing is
 * written here; the caller acts on the result.
 */
#include "document/export/ImageEditorExportRecords.h"

namespace nilt {

ImageEditorSliceExportConflictResolution resolve(ImageEditorSliceExportConflictPolicy policy,
                                                 const std::vector<ImageEditorSliceExportVariant>& plan,
                                                 const ImageEditorExportFilenameTest& conflicts)
{
    ImageEditorSliceExportConflictResolution resolution;
    for (const ImageEditorSliceExportVariant& variant : plan) {
        // An empty test means no conflicts; calling an empty std::function would throw.
        if (conflicts && conflicts(variant.filename))
            resolution.conflictingFilenames.append(variant.filename);
        else
            resolution.deliverablePlan.push_back(variant);
    }
    // The names stay listed after the plan is emptied. If only a.png of a.png and b.png conflicts,
    // abort delivers nothing, skipExisting delivers b.png, and both report a.png.
    if (policy == ImageEditorSliceExportConflictPolicy::abort && !resolution.conflictingFilenames.isEmpty())
        resolution.deliverablePlan.clear();
    return resolution;
}

QStringList filenames(const std::vector<ImageEditorSliceExportVariant>& plan, const ImageEditorExportFilenameTest& test)
{
    QStringList names;
    for (const ImageEditorSliceExportVariant& variant : plan) {
        if (test && test(variant.filename))
            names.append(variant.filename);
    }
    return names;
}

} // namespace nilt
