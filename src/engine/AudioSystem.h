#pragma once
// Runs the sound sources: owns the back-end (a sound device, or none for headless runs), the clip
// cache and every source's voices. Each frame, after the timed sequences, it starts the delayed
// plays that are due, carries mute and volume over to what is sounding, and forgets sources whose
// objects are gone (stopping their sound).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "platform/Audio.h"

class AudioSystem : public EngineSystem {
 public:
  // Starts headless (no device) and joins the engine's frame.
  static AudioSystem& Get();

  // Chooses the back-end: headless plays nothing; otherwise the sound device is opened, and when
  // it cannot be, the system stays silent with one line in the debug log.
  void Init(bool headless);
  bool silent() const { return silent_; }

  struct PlayRecord {
    std::string source;  // the source object's name
    std::string clip;
    double time = 0;     // scaled game time of the start
    bool muted = false;  // the source was muted when it started
  };
  // How many plays are sounding now (muted ones too), over every source.
  int sounding() const;
  // The plays that started since the last Reset, oldest first: the latest kMaxPlayLog at least
  // (when the log grows past twice that, its older half goes, so a long run does not grow it).
  static constexpr size_t kMaxPlayLog = 4096;
  const std::vector<PlayRecord>& playLog() const { return playLog_; }

  // Called by AudioSource.
  void Play(AudioSource& source);
  void PlayDelayed(AudioSource& source, float seconds);
  void PlayOneShot(AudioSource& source, std::string_view clip);
  void Stop(AudioSource& source);
  bool IsPlaying(const AudioSource& source) const;

  void Update(float scaledDelta, float unscaledDelta) override;
  void Reset() override;  // stops everything, frees the clips, clears the log

 private:
  AudioSystem();
  struct Voices {
    Ref<AudioSource> source;
    int main = 0;
    std::vector<int> oneShots;
    double delayedUntil = -1;  // scaled time of a pending delayed play; < 0 for none
  };
  Voices& Track(AudioSource& source);
  const Voices* Find(const AudioSource& source) const;
  int Clip(const std::string& name);  // 0 when missing (logged once per name)
  int Start(AudioSource& source, const std::string& clip, bool loop);
  void StopVoices(Voices& v);

  std::unique_ptr<AudioBackend> backend_;
  bool silent_ = true;
  std::map<std::string, int, std::less<>> clips_;  // clip handle by name, 0 for a missing clip
  std::vector<Voices> sources_;
  std::vector<PlayRecord> playLog_;
};
