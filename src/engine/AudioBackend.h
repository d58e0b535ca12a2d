#pragma once
// What the audio system plays sound through: a sound device (SDL_mixer) or nothing at all
// (headless runs and tests). Clips and voices are small integer handles; 0 means none.
#include <string>

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Loads a sound file; returns a clip handle, or 0 with *error set to one line.
  virtual int LoadClip(const std::string& path, std::string* error) = 0;
  virtual void FreeClips() = 0;  // frees every clip (stopping whatever plays them)

  // Starts a clip; `loop` repeats it until stopped. Returns a voice handle, or 0 when the clip
  // could not be started.
  virtual int Start(int clip, bool loop, float volume) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual void Stop(int voice) = 0;
  virtual void StopAll() = 0;
  virtual bool Playing(int voice) const = 0;
};
