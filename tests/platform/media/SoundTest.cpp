/*
 * Plays generated WAV data through channels and compares positions after the loop is advanced by a
 * set amount. The data goes from a byte array into a sound, whose play() returns a channel, or
 * null when there is nothing to play. The device is opened first in the tests that expect a
 * channel.
 */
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

// Built from a range rather than a C string, so the zero bytes of a WAV file are kept.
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
    // 100 at the start plus 40 advanced: the exact match ties the position to the loop's clock.
    EXPECT_EQ(channel->position(), 140);
    channel->stop();
    EXPECT_FALSE(channel->playing());
    EXPECT_EQ(platform::media::AudioDevice::playingCount(), 0);
    EXPECT_FALSE(sound->play(300)) << "a start past the end plays nothing";
}

// A paused track resumes from its position, so the position of a looping channel must stay
// inside the sound: further passes start at 0.
TEST_F(SoundTest, ALoopingChannelsPositionStaysInsideTheSound) {
    ASSERT_TRUE(platform::media::AudioDevice::open());
    auto sound = make<Sound>();
    auto data = bytes(testing_support::encodeWav(250));
    sound->loadCompressedDataFromByteArray(data.get(), data->length());
    // With a length of 250: 300 - 250 = 50; 1010 - 4 x 250 = 10; from 100 the first pass has 150
    // left, so 200 - 150 = 50; 100 + 100 = 200 is still in the first pass.
    struct Case {
        double start;
        int loops;
        double advance;
        double expected;
    } cases[] = {{0, 3, 300, 50}, {0, 1000, 1010, 10}, {100, 2, 200, 50}, {100, 2, 100, 200}};
    for (const Case& c : cases) {
        auto channel = sound->play(c.start, c.loops);
        ASSERT_TRUE(channel);
        loop().advance(c.advance);
        EXPECT_DOUBLE_EQ(channel->position(), c.expected)
            << "start " << c.start << ", after " << c.advance;
        channel->stop();
        EXPECT_DOUBLE_EQ(channel->position(), c.expected) << "kept when stopped";
        auto resumed = sound->play(channel->position(), c.loops);
        EXPECT_TRUE(resumed) << "resumes where it stopped";
        if (resumed) resumed->stop();
    }
}

// Loading must not throw here; the bad data shows only as length 0 and a null channel.
TEST_F(SoundTest, DataTheMixerCannotDecodeGivesASilentSound) {
    auto sound = make<Sound>();
    auto data = bytes("this is not a sound at all");
    sound->loadCompressedDataFromByteArray(data.get(), data->length());
    EXPECT_EQ(sound->length(), 0);
    EXPECT_FALSE(sound->play());
}

}  // namespace
