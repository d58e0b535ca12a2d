#pragma once
// Sound sources. A source sits on a named object (the object's name is the source's name) and
// plays one clip at a time, chosen by sound name ("ballKick" finds ballKick.wav or .ogg among the
// game's sound files). Clips are loaded once and kept. A clip that cannot be found or read is
// written to the debug log once and plays nothing.
//
// Sound runs in real time: the time scale does not slow a clip down or pause it. Only the wait of
// PlayDelayed counts scaled game time, like every other timed wait of the game, so a delayed play
// holds while the time scale is 0.
#include <string>
#include <string_view>

#include "platform/SceneObjects.h"

class AudioSource : public Component {
 public:
  // Read every frame while the source sounds: a muted source keeps playing silently, so unmuting
  // resumes in place. `loop` is taken at the start of a play.
  bool mute = false;
  bool loop = false;
  float volume = 1;  // 0..1

  void SetClip(std::string_view soundName);  // takes effect at the next Play
  const std::string& clip() const { return clip_; }

  // Starts the clip from its beginning, stopping the source's previous play of it. Cancels a
  // pending delayed play.
  void Play();
  // Plays the clip once `seconds` of scaled game time have passed (replacing any earlier pending
  // delayed play).
  void PlayDelayed(float seconds);
  // Plays another clip once on this source, over whatever the source already plays.
  void PlayOneShot(std::string_view soundName);
  // Stops the clip, every one-shot of this source and a pending delayed play.
  void Stop();
  // True while the source's own clip sounds (muted or not); one-shots do not count.
  bool isPlaying() const;

 private:
  void OnDestroy() override;

  std::string clip_;
};
