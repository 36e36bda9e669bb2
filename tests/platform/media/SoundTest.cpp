#include "platform/media/Sound.h"

#include <gtest/gtest.h>

#include "platform/media/AudioDevice.h"
#include "platform/utils/ByteArray.h"
#include "support/LoopFixture.h"
#include "support/PictureFiles.h"

using platform::make;
using platform::media::Sound;
using platform::media::SoundTransform;

namespace {

class SoundTest : public testing_support::LoopFixture {};

platform::Ref<platform::utils::ByteArray> bytes(const std::string& s) {
    return make<platform::utils::ByteArray>(std::vector<uint8_t>(s.begin(), s.end()));
}

TEST_F(SoundTest, DecodesAndPlaysOnWhateverDeviceThereIs) {
    ASSERT_TRUE(platform::media::AudioDevice::open()) << "not even the null device opened";
    auto sound = make<Sound>();
    auto data = bytes(testing_support::encodeWav(250));
    sound->loadCompressedDataFromByteArray(data.get(), data->length());
    EXPECT_NEAR(sound->length(), 250, 1);
    auto channel = sound->play(100, 0, make<SoundTransform>(0.5, -1).get());
    ASSERT_TRUE(channel);
    EXPECT_TRUE(channel->playing());
    EXPECT_EQ(channel->soundTransform()->volume(), 0.5);
    EXPECT_EQ(channel->position(), 100);
    loop().advance(40);
    EXPECT_EQ(channel->position(), 140);
    channel->stop();
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(platform::media::AudioDevice::playingCount(), 0);
    EXPECT_FALSE(sound->play(300)) << "a start past the end plays nothing";
}

TEST_F(SoundTest, DataTheMixerCannotDecodeGivesASilentSound) {
    auto sound = make<Sound>();
    auto data = bytes("this is not a sound at all");
    sound->loadCompressedDataFromByteArray(data.get(), data->length());
    EXPECT_EQ(sound->length(), 0);
    EXPECT_FALSE(sound->play());
}

}  // namespace
