/*
 * Tests background music and sound effects on generated WAV files, with time moved by hand through
 * the loop. Music has a single current channel, and stopping it saves a position from which play()
 * resumes. Effects run on channels of their own and have a separate switch. The tests follow both
 * through track changes, pauses and switches, counting the device's playing channels to catch any
 * left behind.
 */
#include "game/managers/SoundManager.h"

#include <gtest/gtest.h>

#include "game/RunState.h"
#include "game/managers/MediaFolder.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "support/LoopFixture.h"
#include "support/PictureFiles.h"

using game::managers::SoundManager;
using platform::media::AudioDevice;

namespace {

// Five 2-second tracks and four short effects as WAV files, the manager as at start-up.
class SoundManagerTest : public testing_support::LoopFixture {
protected:
    void SetUp() override {
        LoopFixture::SetUp();
        ASSERT_TRUE(AudioDevice::open());
        for (const char* track :
             {"loginscene", "mainscene", "battlescene", "activityscene", "lastscene"}) {
            // Two seconds is short enough for a test to run past the end and see the track loop.
            folder.embed(std::string(track) + ".wav", testing_support::encodeWav(2000));
        }
        for (const char* effect : {"battle", "button", "exchange", "strength"}) {
            folder.embed(std::string(effect) + ".wav", testing_support::encodeWav(200));
        }
        // Comes after the files are in place, so that each test starts from the start-up state
        // with its sounds available.
        game::resetGame();
    }
    void TearDown() override {
        game::resetGame();
        LoopFixture::TearDown();
    }
    // Start-up: both switches on, in that order.
    static void startUp() {
        SoundManager::setSceneSoundOpen(true);
        SoundManager::setActionSoundOpen(true);
    }
    // Needs a current channel: after a stop there is none, and this would dereference null.
    static double musicPosition() { return SoundManager::currentChannel()->position(); }

    // A member, so the files stay available until after TearDown has reset the game.
    game_test::MediaFolder folder;
};

TEST_F(SoundManagerTest, TheSameTrackAskedTwiceIsNotRestarted) {
    startUp();
    SoundManager::playSceneSound(SoundManager::LOGINSCENE);
    // Holding a reference keeps the channel alive, so the pointer comparison below cannot match a
    // new channel placed at the same address.
    platform::Ref<platform::media::SoundChannel> first(SoundManager::currentChannel());
    ASSERT_TRUE(first);
    EXPECT_EQ(SoundManager::currentTrack(), SoundManager::soundOf(SoundManager::LOGINSCENE));
    loop().advance(700);
    SoundManager::playSceneSound(SoundManager::LOGINSCENE);
    EXPECT_EQ(SoundManager::currentChannel(), first.get());
    EXPECT_TRUE(first->playing());
    // A restart would have put this back to 0.
    EXPECT_EQ(musicPosition(), 700);
    EXPECT_EQ(AudioDevice::playingCount(), 1);
}

TEST_F(SoundManagerTest, DeactivationPausesAndActivationResumesWhereItStopped) {
    startUp();
    SoundManager::playSceneSound(SoundManager::MAINNSCENE);
    loop().advance(1500.7);
    SoundManager::stop();
    EXPECT_EQ(SoundManager::currentChannel(), nullptr);
    // The fraction of 1500.7 is cut off, not rounded up to 1501.
    EXPECT_EQ(SoundManager::position(), 1500) << "whole milliseconds";
    EXPECT_EQ(AudioDevice::playingCount(), 0);
    SoundManager::stop();
    // With no channel left to read, the second stop must not overwrite the saved position with 0.
    EXPECT_EQ(SoundManager::position(), 1500) << "a second stop changes nothing";

    SoundManager::play();
    ASSERT_TRUE(SoundManager::currentChannel());
    EXPECT_EQ(musicPosition(), 1500);

    // Paused after the track has looped: it resumes inside the track.
    loop().advance(2000);
    SoundManager::stop();
    // The track resumed at 1500 and ran for 2000 more; 3500 less one length of 2000 is 1500 again.
    // Saving 3500 would resume beyond the end of the track.
    EXPECT_EQ(SoundManager::position(), 1500);
    SoundManager::play();
    EXPECT_TRUE(SoundManager::currentChannel());
}

TEST_F(SoundManagerTest, ASecondActivationWhileMusicPlaysKeepsOneChannel) {
    startUp();
    SoundManager::playSceneSound(SoundManager::BATTLESCENE);
    platform::Ref<platform::media::SoundChannel> first(SoundManager::currentChannel());
    loop().advance(300);
    // Activation can arrive without a stop before it. Opening another channel here would lose hold
    // of the first, which would then play on after stop().
    SoundManager::play();
    EXPECT_EQ(SoundManager::currentChannel(), first.get());
    EXPECT_EQ(AudioDevice::playingCount(), 1);
    SoundManager::stop();
    EXPECT_FALSE(first->playing());
    EXPECT_EQ(AudioDevice::playingCount(), 0) << "no channel is left behind";
}

TEST_F(SoundManagerTest, ANewTrackStartsFromItsBeginningAfterAPause) {
    startUp();
    SoundManager::playSceneSound(SoundManager::LOGINSCENE);
    loop().advance(1200);
    SoundManager::stop();
    SoundManager::play();
    loop().advance(100);
    SoundManager::playSceneSound(SoundManager::MAINNSCENE);
    EXPECT_EQ(SoundManager::currentType(), SoundManager::MAINNSCENE);
    // The pause at 1200 must not carry over: choosing another track sets the saved position back
    // to 0, or the new one would begin 1.2 seconds in.
    EXPECT_EQ(SoundManager::position(), 0);
    EXPECT_EQ(musicPosition(), 0);
    EXPECT_EQ(AudioDevice::playingCount(), 1) << "the previous track was stopped";
}

TEST_F(SoundManagerTest, SwitchingMusicOffStopsItAndOnPlaysTheCurrentTrackAgain) {
    startUp();
    SoundManager::playSceneSound(SoundManager::MAINNSCENE);
    loop().advance(900);
    SoundManager::setSceneSoundOpen(false);
    EXPECT_EQ(SoundManager::currentChannel(), nullptr);
    // Switching off saves the position just as stop() does.
    EXPECT_EQ(SoundManager::position(), 900);
    EXPECT_EQ(AudioDevice::playingCount(), 0);

    // While off, nothing plays: not a new track, not an activation.
    SoundManager::playSceneSound(SoundManager::BATTLESCENE);
    SoundManager::play();
    EXPECT_EQ(SoundManager::currentChannel(), nullptr);
    // A track asked for while music is off is not remembered either, so switching on returns to
    // the earlier one.
    EXPECT_EQ(SoundManager::currentType(), SoundManager::MAINNSCENE);

    // The settings switch music on, then ask for the main track, which is already chosen.
    SoundManager::setSceneSoundOpen(true);
    SoundManager::playSceneSound(SoundManager::MAINNSCENE);
    ASSERT_TRUE(SoundManager::currentChannel());
    // The track continues at 900, and asking for it again neither restarts it nor opens a second
    // channel.
    EXPECT_EQ(musicPosition(), 900);
    EXPECT_EQ(AudioDevice::playingCount(), 1);
}

TEST_F(SoundManagerTest, EffectsAreSilentWhileSwitchedOffAndTheSoundsAreMadeOnce) {
    // startUp() is left out here, so both switches are still off and no sound object exists yet.
    SoundManager::playActionSound(SoundManager::BUTTON);
    EXPECT_EQ(AudioDevice::playingCount(), 0);
    EXPECT_EQ(SoundManager::soundOf(SoundManager::BUTTON, true), nullptr) << "not made yet";

    SoundManager::setActionSoundOpen(true);
    platform::media::Sound* button = SoundManager::soundOf(SoundManager::BUTTON, true);
    ASSERT_TRUE(button);
    EXPECT_NEAR(button->length(), 200, 1);
    SoundManager::setSceneSoundOpen(true);
    // Turning on the second switch must not make the sounds again, since pointers already handed
    // out would no longer match.
    EXPECT_EQ(SoundManager::soundOf(SoundManager::BUTTON, true), button) << "made once";
    EXPECT_EQ(SoundManager::currentChannel(), nullptr) << "switching music on chooses no track";

    // Codes that belong to no effect are ignored without a sound.
    for (int code : {0, 5, -1}) SoundManager::playActionSound(code);
    EXPECT_EQ(AudioDevice::playingCount(), 0);
    SoundManager::playActionSound(SoundManager::BUTTON);
    SoundManager::playActionSound(SoundManager::STRENGTH);
    // Effects overlap, each on its own channel; the second does not cut off the first.
    EXPECT_EQ(AudioDevice::playingCount(), 2);
    SoundManager::setActionSoundOpen(false);
    SoundManager::playActionSound(SoundManager::BATTLE);
    // Switching effects off only blocks new ones. The two already running are left to finish, so
    // the count stays at 2.
    EXPECT_EQ(AudioDevice::playingCount(), 2);
    // Only 20 of the effects' 200 milliseconds pass, so both must still be running.
    loop().advance(20);
    EXPECT_EQ(AudioDevice::playingCount(), 2) << "the effects play on, unheld by the caller";
}

TEST_F(SoundManagerTest, MissingSoundFilesArePlayedAsSilence) {
    // The empty folder and the reset come before startUp(), because switching sound on is what
    // makes the sounds, and they must find no files.
    game_test::MediaFolder empty;
    game::resetGame();
    startUp();
    SoundManager::playSceneSound(SoundManager::LASTSCENE);
    EXPECT_EQ(SoundManager::currentChannel(), nullptr);
    SoundManager::playActionSound(SoundManager::EXCHANGE);
    // Stopping and playing again must also cope with a chosen track that never got a channel.
    SoundManager::stop();
    SoundManager::play();
    EXPECT_EQ(AudioDevice::playingCount(), 0);
}

}  // namespace
