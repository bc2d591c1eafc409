#include "canvas/ImageEditorMaskPreviews.h"

#include "document/ImageEditorAlphaChannel.h"
#include "editor/ImageEditorViewModel.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// The full preview and the thumbnail of one channel share its name as their
// key: each must come from a cache of its own, and a second ask from the
// cache.
TEST(MaskPreviews, EveryPreviewImageIsCachedApartFromTheOthers)
{
    test::ViewModelFixture fixture{u"Previews"_s, 200, 100, Qt::red};
    ImageEditorViewModel& viewModel = fixture.model();
    namespace Previews = ImageEditorMaskPreviews;
    constexpr ImageEditorChannelPreview red = ImageEditorChannelPreview::red;

    const PlatformImage thumbnail = Previews::channelThumbnailImage(viewModel, red);
    const PlatformImage preview = Previews::channelPreviewImage(viewModel, red);
    EXPECT_EQ(preview.bitmap.size(), QSize(200, 100));
    EXPECT_NE(thumbnail.bitmap.size(), preview.bitmap.size());
    EXPECT_EQ(Previews::channelThumbnailImage(viewModel, red).bitmap.cacheKey(), thumbnail.bitmap.cacheKey());
    EXPECT_EQ(Previews::channelPreviewImage(viewModel, red).bitmap.cacheKey(), preview.bitmap.cacheKey());

    ImageEditorAlphaChannel channel;
    channel.mask = {4, 2, SharedBytes(std::vector<std::uint8_t>(8, 255))};
    const PlatformImage alpha = Previews::alphaChannelThumbnailImage(viewModel, channel);
    EXPECT_FALSE(alpha.bitmap.isNull());
    EXPECT_EQ(Previews::alphaChannelThumbnailImage(viewModel, channel).bitmap.cacheKey(), alpha.bitmap.cacheKey());
}

} // namespace
} // namespace nilt
