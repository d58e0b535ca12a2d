/*
 * Does the bookkeeping of playback without sound: LoadClip stores a length, Start turns it into an
 * end time, and Playing compares that with the real clock.
 */
#include "engine/NullAudioBackend.h"

#include "engine/SoundFileDuration.h"
#include "platform/Time.h"

int NullAudioBackend::LoadClip(const std::string& path, std::string* error) {
  std::optional<double> seconds = ReadSoundDuration(path, error);
  // 0 means failure; handles start at 1.
  if (!seconds) return 0;
  clipSeconds_.push_back(*seconds);
  return int(clipSeconds_.size());
}

// Handles start again from 1 afterwards, so old ones must not be kept.
void NullAudioBackend::FreeClips() {
  StopAll();
  clipSeconds_.clear();
}

int NullAudioBackend::Start(int clip, bool loop, float /*volume*/) {
  if (clip < 1 || clip > int(clipSeconds_.size())) return 0;
  // Ended voices are forgotten here, so the table stays as small as what is playing.
  std::erase_if(voices_, [&](const auto& v) { return !Playing(v.first); });
  voices_[nextVoice_] = {Time::realtime() + clipSeconds_[clip - 1], loop};
  // Voice numbers keep counting up, so an ended voice's number is not handed out again.
  return nextVoice_++;
}

void NullAudioBackend::SetVolume(int /*voice*/, float /*volume*/) {}

void NullAudioBackend::Stop(int voice) { voices_.erase(voice); }

void NullAudioBackend::StopAll() { voices_.clear(); }

bool NullAudioBackend::Playing(int voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && (it->second.loop || Time::realtime() < it->second.endsAt);
}
