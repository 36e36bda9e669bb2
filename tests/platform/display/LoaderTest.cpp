/*
 * Checks that a Loader turns a byte array into display content, or into an error event. Bytes are
 * handed over with loadBytes, the loop runs its posted work, and the outcome arrives through the
 * loader's contentLoaderInfo. One test follows a PNG through to its pixels, the other follows
 * bytes that are no supported picture.
 */
#include "platform/display/Loader.h"

#include <gtest/gtest.h>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/system/LoaderContext.h"
#include "platform/utils/ByteArray.h"
#include "support/LoopFixture.h"
#include "support/PictureFiles.h"

using platform::make;
using platform::display::Bitmap;
using platform::display::Loader;

namespace {

class LoaderTest : public testing_support::LoopFixture {};

// Copies the characters one by one into a new array, so strings with zero bytes, such as encoded
// pictures, keep their full length.
platform::Ref<platform::utils::ByteArray> bytes(const std::string& s) {
    return make<platform::utils::ByteArray>(std::vector<uint8_t>(s.begin(), s.end()));
}

TEST_F(LoaderTest, DecodesOnALaterTurnIntoABitmap) {
    auto loader = make<Loader>();
    std::vector<std::string> seen;
    loader->contentLoaderInfo()->addEventListener("complete", [&] { seen.push_back("complete"); });
    // Listening for the failure too makes a wrong outcome show up in the comparison below instead
    // of as an empty list.
    loader->contentLoaderInfo()->addEventListener("ioError", [&] { seen.push_back("ioError"); });
    auto data = bytes(testing_support::encodePng(2, 1, {0xFF112233, 0x00000000}));
    auto context = make<platform::system::LoaderContext>(false);
    context->setImageDecodingPolicy("onLoad");
    loader->loadBytes(data.get(), context.get());
    // Clearing before the loop runs matters: decoding happens later, and would find no bytes if it
    // read the caller's array.
    data->clear();  // the loader took a copy
    EXPECT_TRUE(seen.empty());
    loop().runPosted();
    ASSERT_EQ(seen, std::vector<std::string>{"complete"});
    auto* bitmap = dynamic_cast<Bitmap*>(loader->contentLoaderInfo()->content());
    // An assertion that ends the test, since the next line goes through the pointer.
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(0, 0), 0xFF112233u);
}

TEST_F(LoaderTest, BytesThatAreNoPictureGiveAnIoError) {
    auto loader = make<Loader>();
    std::string text;
    loader->contentLoaderInfo()->addEventListener("ioError", [&](platform::events::Event* e) {
        text = static_cast<platform::events::IOErrorEvent*>(e)->text();
    });
    // The array's only Ref in this test is a temporary that ends with this statement, before the
    // decoding turn.
    loader->loadBytes(bytes("GIF89a not supported").get());
    loop().runPosted();
    EXPECT_EQ(text, "Error #2124: Loaded file is an unknown type.");
    EXPECT_EQ(loader->content(), nullptr);
}

}  // namespace
