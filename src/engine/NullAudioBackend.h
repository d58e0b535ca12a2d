#pragma once
// Plays nothing, but keeps the state a listener could observe: a voice sounds for its clip's
// length (read from the file's header) in real time, and a looping voice until it is stopped.
#include <map>
#include <vector>

#include "engine/AudioBackend.h"

class NullAudioBackend : public AudioBackend {
 public:
  int LoadClip(const std::string& path, std::string* error) override;
  void FreeClips() override;
  int Start(int clip, bool loop, float volume) override;
  void SetVolume(int voice, float volume) override;
  void Stop(int voice) override;
  void StopAll() override;
  bool Playing(int voice) const override;

 private:
  struct Voice {
    double endsAt = 0;  // real time
    bool loop = false;
  };
  std::vector<double> clipSeconds_;  // clip handle - 1
  std::map<int, Voice> voices_;
  int nextVoice_ = 1;
};
