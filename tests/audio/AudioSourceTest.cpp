/*
 * Tests AudioSource playback by writing short clips, stepping time frame by frame and reading the
 * play log and the number of sounding voices. Most tests need no sound device, so the lengths they
 * check are exact in frames of a sixtieth of a second. The last two open the device through SDL,
 * where sound runs in real time or falls back to silence. What a source reports through isPlaying
 * is kept apart from what the whole system has sounding.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "audio/AudioTestFixture.h"
#include "platform/Audio.h"

namespace {

// The object's name matters: the play log reports it as the source.
AudioSource& MakeSource(const std::string& name, const std::string& clip) {
  AudioSource& s = CreateObject(name).AddComponent<AudioSource>();
  s.SetClip(clip);
  return s;
}

int LogLinesMentioning(const std::string& text) {
  int n = 0;
  for (const std::string& line : RecentDebugLog()) n += line.find(text) != std::string::npos;
  return n;
}

}  // namespace

TEST_F(AudioTest, PlaySoundsForTheClipsLengthAndIsLogged) {
  WriteClip("whistle", 0.5);
  AudioSource& s = MakeSource("refereeStartGame", "whistle");
  // Six frames make 0.1 s, the start time expected in the log. The 0.5 s clip lasts 30 frames, so
  // it still plays after 29 and has ended after 31.
  RunFrames(6);
  s.Play();
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].source, "refereeStartGame");
  EXPECT_EQ(Log()[0].clip, "whistle");
  EXPECT_NEAR(Log()[0].time, 0.1, 1e-4);
  EXPECT_TRUE(s.isPlaying());
  RunFrames(29);
  EXPECT_TRUE(s.isPlaying());
  RunFrames(2);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PlayAgainRestartsTheClip) {
  WriteClip("kick", 0.5);
  AudioSource& s = MakeSource("ballKick", "kick");
  s.Play();
  RunFor(0.4f);
  s.Play();
  // This is 0.8 s after the first play, which alone would have ended at 0.5 s; the second runs
  // until 0.9 s.
  RunFor(0.4f);
  EXPECT_TRUE(s.isPlaying()) << "the second play runs its full length";
  EXPECT_EQ(Log().size(), 2u);
}

TEST_F(AudioTest, LoopPlaysUntilStopped) {
  WriteClip("crowd", 0.25);
  AudioSource& s = MakeSource("musicMatch", "crowd");
  s.loop = true;
  s.Play();
  // Two seconds are eight rounds of the 0.25 s clip.
  RunFor(2);
  EXPECT_TRUE(s.isPlaying());
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(Log().size(), 1u) << "a loop is one play";
}

TEST_F(AudioTest, MutedSourceKeepsPlayingAndUnmutesInPlace) {
  WriteClip("menu", 1);
  AudioSource& s = MakeSource("musicBG", "menu");
  s.mute = true;
  s.Play();
  RunFor(0.5f);
  EXPECT_TRUE(s.isPlaying());
  s.mute = false;
  // The clip has run 0.9 s of its 1 s here and passes its end in the next 0.2 s. Restarted on
  // unmuting, it would have lasted until 1.5 s.
  RunFor(0.4f);
  EXPECT_TRUE(s.isPlaying());
  RunFor(0.2f);
  EXPECT_FALSE(s.isPlaying()) << "unmuting does not restart the clip";
  ASSERT_EQ(Log().size(), 1u);
  // The entry keeps the mute state from the moment of the play, though the source was unmuted
  // later.
  EXPECT_TRUE(Log()[0].muted);
}

TEST_F(AudioTest, PlayDelayedWaitsInScaledTime) {
  WriteClip("goal", 0.5);
  AudioSource& s = MakeSource("goal1", "goal");
  s.PlayDelayed(1);
  RunFor(0.5f);
  Time::SetTimeScale(0);
  // These two seconds add nothing to the delay: 0.5 s before them and 0.45 s after make 0.95 s,
  // and the last 0.1 s carries it past 1. The logged time is near 1.0 and not 3.0, so the log uses
  // scaled time too.
  RunFor(2);
  EXPECT_TRUE(Log().empty()) << "the delay holds while the time scale is 0";
  EXPECT_FALSE(s.isPlaying());
  Time::SetTimeScale(1);
  RunFor(0.45f);
  EXPECT_TRUE(Log().empty());
  RunFor(0.1f);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_NEAR(Log()[0].time, 1.0, 0.02);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, PlayAndStopCancelAPendingDelayedPlay) {
  WriteClip("goal", 0.2);
  AudioSource& played = MakeSource("goal1", "goal");
  AudioSource& stopped = MakeSource("goal2", "goal");
  played.PlayDelayed(0.5f);
  played.Play();
  stopped.PlayDelayed(0.5f);
  stopped.Stop();
  // Runs well past 0.5 s, when either delayed play would have added a second entry.
  RunFor(1);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].source, "goal1");
  EXPECT_DOUBLE_EQ(Log()[0].time, 0);
}

TEST_F(AudioTest, OneShotsOverlapOnOneSourceAndStopWithIt) {
  WriteClip("voice1", 1);
  WriteClip("voice2", 1);
  WriteClip("click", 0.1);
  AudioSource& s = MakeSource("playerClick", "click");
  s.Play();
  s.PlayOneShot("voice1");
  s.PlayOneShot("voice2");
  ASSERT_EQ(Log().size(), 3u);
  EXPECT_EQ(Log()[1].clip, "voice1");
  EXPECT_EQ(Log()[2].clip, "voice2");
  EXPECT_EQ(s.clip(), "click") << "a one-shot leaves the source's clip alone";
  // The source's own click and the two voices. After 0.2 s the 0.1 s click is over and the voices
  // remain, until Stop ends them along with the source.
  EXPECT_EQ(AudioSystem::Get().sounding(), 3);
  RunFor(0.2f);
  EXPECT_FALSE(s.isPlaying()) << "isPlaying follows the source's own clip only";
  EXPECT_EQ(AudioSystem::Get().sounding(), 2);
  s.Stop();
  EXPECT_EQ(AudioSystem::Get().sounding(), 0);
}

TEST_F(AudioTest, MissingOrDamagedClipPlaysNothingAndIsLoggedOnce) {
  // The length is given because the text contains zero bytes; without it the string would end at
  // the first one, after five characters.
  WriteWholeFile(SoundPath("damaged.wav"), std::string("RIFF\x04\0\0\0WAVEjunk", 16));
  WriteWholeFile(SoundPath("text.wav"), "not a sound at all");
  // In turn: no such file, a WAVE header without usable sound, a file that is plain text, and a
  // source with no clip name.
  for (const std::string clip : {"nowhere", "damaged", "text", ""}) {
    SCOPED_TRACE("clip \"" + clip + "\"");
    // Cleared for each clip, so the single line expected below covers all four attempts to play
    // it.
    ClearDebugLog();
    AudioSource& s = MakeSource("jump", clip);
    s.Play();
    s.Play();
    s.PlayOneShot(clip);
    s.PlayDelayed(0);
    // A delayed play, even with a delay of 0, may start as late as the next frame, so frames run
    // before the log is checked.
    RunFrames(2);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(RecentDebugLog().size(), 1u);
    EXPECT_EQ(LogLinesMentioning(clip.empty() ? "without a clip" : clip), 1);
  }
}

TEST_F(AudioTest, DestroyingTheObjectStopsItsSound) {
  WriteClip("music", 5);
  AudioSource& s = MakeSource("musicMatch", "music");
  s.loop = true;
  s.Play();
  // Neither sound can end by itself in the one frame below: one loops and the other lasts 5 s.
  // Both must stop with the object.
  s.PlayOneShot("music");
  Destroy(&s.gameObject());
  EXPECT_EQ(AudioSystem::Get().sounding(), 2) << "destruction waits for the end of the frame";
  RunFrames(1);
  EXPECT_EQ(AudioSystem::Get().sounding(), 0);
}

// The sound device proper, through SDL's dummy driver (which plays silently in real time).
TEST_F(AudioTest, SoundDeviceOpensAndPlays) {
  // SDL reads the driver name when audio is opened, so it has to be set before Init.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioSystem::Get().Init(false);
  ASSERT_FALSE(AudioSystem::Get().silent()) << RecentDebugLog().back();
  WriteClip("beep", 0.15);
  AudioSource& once = MakeSource("ballHit", "beep");
  AudioSource& looped = MakeSource("musicBG", "beep");
  looped.loop = true;
  once.Play();
  looped.Play();
  looped.mute = true;
  RunFrames(1);
  EXPECT_TRUE(once.isPlaying());
  // The device plays in real time, which stepping frames does not advance. The wait is four times
  // the 0.15 s clip: the single play ends, while the loop goes on although muted.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  RunFrames(1);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_TRUE(looped.isPlaying());
  looped.Stop();
  EXPECT_FALSE(looped.isPlaying());
  EXPECT_EQ(Log().size(), 2u);
}

TEST_F(AudioTest, NoSoundDeviceFallsBackToSilence) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ClearDebugLog();
  AudioSystem::Get().Init(false);
  // The environment belongs to the whole process, so a usable driver name is put back for whatever
  // opens audio next.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_TRUE(AudioSystem::Get().silent());
  EXPECT_EQ(LogLinesMentioning("audio:"), 1);
  WriteClip("beep", 0.5);
  AudioSource& s = MakeSource("coinEffect", "beep");
  s.Play();
  // Silence still keeps time and logs plays, so game code that waits on a sound behaves the same
  // without a device.
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(Log().size(), 1u);
}
