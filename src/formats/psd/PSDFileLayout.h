#pragma once

#include <QtGlobal>

#include <cstdint>
#include <string_view>

// The fixed figures of the PSD layout (version 1, 8 bits a channel), shared
// by the reader and the writer. Integers in the file are big-endian.
namespace nilt::PSDFileLayout {

inline constexpr std::string_view fileSignature = "8BPS";
inline constexpr std::string_view resourceSignature = "8BIM";
inline constexpr std::string_view largeResourceSignature = "8B64";
inline constexpr std::string_view blendSignature = "8BIM";
inline constexpr std::string_view taggedBlockSignature = "8BIM";

inline constexpr int headerSize = 26;
inline constexpr std::uint16_t version = 1;
inline constexpr std::uint16_t depth = 8;
inline constexpr int maximumChannelCount = 56;
inline constexpr int maximumWrittenAlphaChannels = 52;

enum class ColorMode : std::uint16_t {
    grayscale = 1,
    rgb = 3,
};

// Channel IDs of a layer record.
inline constexpr std::int16_t channelRed = 0; // gray in grayscale files
inline constexpr std::int16_t channelGreen = 1;
inline constexpr std::int16_t channelBlue = 2;
inline constexpr std::int16_t channelTransparency = -1;
inline constexpr std::int16_t channelUserMask = -2;
inline constexpr std::int16_t channelRealUserMask = -3;

// Section types of the lsct / lsdk block.
inline constexpr std::uint32_t sectionOther = 0;
inline constexpr std::uint32_t sectionOpenFolder = 1;
inline constexpr std::uint32_t sectionClosedFolder = 2;
inline constexpr std::uint32_t sectionDivider = 3;
inline constexpr std::string_view dividerName = "</Layer group>";

// Layer record flags byte.
inline constexpr std::uint8_t flagTransparencyProtected = 0x01;
inline constexpr std::uint8_t flagHidden = 0x02;
// Bit 4 says the pixels are irrelevant to the document's look; bit 3 that
// bit 4 means something.
inline constexpr std::uint8_t flagHasPixelDataIrrelevance = 0x08;
inline constexpr std::uint8_t flagPixelDataIrrelevant = 0x10;

// Layer mask data flags byte.
inline constexpr std::uint8_t maskFlagLinked = 0x01;
inline constexpr std::uint8_t maskFlagDisabled = 0x02;
inline constexpr std::uint8_t maskFlagHasParameters = 0x10;
// The parameters byte that follows: which values come after it, in this
// order (densities one byte, feathers a double).
inline constexpr std::uint8_t maskParameterUserDensity = 0x01;
inline constexpr std::uint8_t maskParameterUserFeather = 0x02;
inline constexpr std::uint8_t maskParameterVectorDensity = 0x04;
inline constexpr std::uint8_t maskParameterVectorFeather = 0x08;
// Mask data holding the real mask's flags, colour and rectangle after the
// first 18 bytes; the parameters then follow those.
inline constexpr qint64 maskDataWithRealMaskLength = 36;
inline constexpr qint64 minimumMaskDataLength = 18;

// lspf protection flags.
inline constexpr std::uint32_t protectTransparency = 0x01;
inline constexpr std::uint32_t protectPixels = 0x02;
inline constexpr std::uint32_t protectPosition = 0x04;
inline constexpr std::uint32_t protectAll = 0x80000000;

// Image resource IDs.
inline constexpr std::uint16_t resourceAlphaNames = 1006;
inline constexpr std::uint16_t resourceICCProfile = 1039;
inline constexpr std::uint16_t resourceAlphaDisplayInfo = 1077;
inline constexpr std::uint16_t resourceFirstPath = 2000;
inline constexpr std::uint16_t resourceLastPath = 2999;

// Path records (saved paths and vector masks): a selector and 24 bytes.
inline constexpr qint64 pathRecordSize = 26;
inline constexpr std::uint16_t pathClosedLength = 0;
inline constexpr std::uint16_t pathClosedKnotLinked = 1;
inline constexpr std::uint16_t pathClosedKnotUnlinked = 2;
inline constexpr std::uint16_t pathOpenLength = 3;
inline constexpr std::uint16_t pathOpenKnotLinked = 4;
inline constexpr std::uint16_t pathOpenKnotUnlinked = 5;
inline constexpr std::uint16_t pathFillRule = 6;
inline constexpr std::uint16_t pathClipboard = 7;
inline constexpr std::uint16_t pathInitialFill = 8;
inline constexpr double fixedPointOne = 16777216.0; // 8.24 fixed point
// The fill rule a subpath's length record gives after its operation.
inline constexpr std::uint16_t pathFillEvenOdd = 1;
inline constexpr std::uint16_t pathFillNonZero = 2;

// Vector mask block (vmsk / vsms).
inline constexpr std::uint32_t vectorMaskVersion = 3;
inline constexpr std::uint32_t vectorMaskInverted = 0x01;
inline constexpr std::uint32_t vectorMaskNotLinked = 0x02;
inline constexpr std::uint32_t vectorMaskDisabled = 0x04;

// Descriptors.
inline constexpr std::uint32_t descriptorVersion = 16;
inline constexpr qint64 maximumDescriptorItems = 10000;
// Objects and lists nest; deeper files are refused rather than recursed into.
inline constexpr int maximumDescriptorDepth = 32;

// Layer records are at most this many (the count is a signed 16-bit value).
inline constexpr qint64 maximumLayerRecords = 32767;

// The largest side a version 1 file can hold; a read also refuses every
// plane beyond the editor's image limits before allocating it.
inline constexpr qint64 maximumSide = 30000;
// The bytes all decoded planes of one file may take.
inline constexpr qint64 decodedBytesBudget = qint64(4) << 30;

} // namespace nilt::PSDFileLayout
