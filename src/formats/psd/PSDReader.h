#pragma once

#include "formats/psd/ImageEditorPSDCodecError.h"
#include "formats/psd/PSDChannels.h"
#include "formats/psd/PSDLayerRecord.h"
#include "formats/psd/PSDParsedDocument.h"
#include "formats/psd/PSDReadCursor.h"

#include <QByteArrayView>

#include <expected>
#include <vector>

// Reading a whole PSD file (version 1, 8 bits, grayscale or RGB) into
// records and planes. Pure; any thread.
namespace nilt::PSDReader {

// The header, resources, layer records with their planes, and the
// composite. Channels of all layers and the composite are decoded in
// parallel; the first failure in file order is the error. Memory refused
// is thrown (std::bad_alloc), never told as a damaged file: the file may
// open once there is more.
std::expected<PSDParsedDocument, ImageEditorPSDCodecError> parse(QByteArrayView bytes);

// One layer record and its extra data; the cursor is left at the end of
// the extra data. Throws PSDCodecFailure. The compatibility scan reads
// records through this too.
PSDLayerRecord readLayerRecord(PSDReadCursor& cursor);

// The image data section at the cursor: the composite's planes and its
// extra planes as document channels. `hasTransparency` says whether the
// plane after the colour planes is the composite's transparency or the
// first extra channel. Without `keepsImagePlanes` (a file with layers)
// raw colour and transparency planes are checked but not copied. Large
// documents (version 2) count each packed row in 4 bytes. Throws
// PSDCodecFailure.
PSDCompositeChannels readCompositeImage(PSDReadCursor& cursor, qint64 width, qint64 height, int channelCount,
                                        int colorMode, bool hasTransparency, const std::vector<QString>& names,
                                        const std::vector<PSDAlphaChannelDisplayInfo>& displayInfos,
                                        bool keepsImagePlanes = true, int rowCountBytes = 2);

} // namespace nilt::PSDReader
