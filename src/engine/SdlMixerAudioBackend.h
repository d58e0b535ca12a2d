#pragma once
// Sound through SDL_mixer: every clip is a decoded chunk and every voice a mixer channel, so any
// number of sources can loop at once (music loops are chunks played with endless repeats).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioBackend.h"

struct Mix_Chunk;

class SdlMixerAudioBackend : public AudioBackend {
 public:
  // Opens the sound device; nullptr with *error set when there is none.
  static std::unique_ptr<SdlMixerAudioBackend> Open(std::string* error);
  ~SdlMixerAudioBackend() override;

  int LoadClip(const std::string& path, std::string* error) override;
  void FreeClips() override;
  int Start(int clip, bool loop, float volume) override;
  void SetVolume(int voice, float volume) override;
  void Stop(int voice) override;
  void StopAll() override;
  bool Playing(int voice) const override;

 private:
  SdlMixerAudioBackend() = default;
  int ChannelOf(int voice) const;  // -1 once the voice's channel has been given to another

  std::vector<Mix_Chunk*> chunks_;  // clip handle - 1
  std::vector<int> channelVoice_;   // the voice each channel was last given to
  std::map<int, int> voiceChannel_;
  int nextVoice_ = 1;
};
