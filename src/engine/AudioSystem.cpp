/*
 * Plays clips for audio sources through a backend and tracks which voices belong to which source.
 * Play, PlayDelayed and PlayOneShot file their voices under the source's entry in sources_; Update
 * then starts delayed clips that are due, passes on volume changes and drops finished voices and
 * dead sources. Clips load on first use and stay cached until Reset.
 */
#include "engine/AudioSystem.h"

#include <algorithm>

#include "engine/NullAudioBackend.h"
#include "engine/SdlMixerAudioBackend.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {
float Loudness(const AudioSource& s) { return s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f); }
}  // namespace

AudioSystem& AudioSystem::Get() {
  static AudioSystem system;
  return system;
}

// The null backend is in place from the start, so calls made before Init have something to go to.
AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) { Engine::Get().AddSystem(this); }

void AudioSystem::Init(bool headless) {
  // Needs the old backend, so it has to come before the backend is released.
  Reset();
  backend_.reset();  // the old device closes before a new one opens
  if (!headless) {
    std::string error;
    backend_ = SdlMixerAudioBackend::Open(&error);
    if (!backend_) DebugLog("audio: " + error + "; playing without sound");
  }
  silent_ = !backend_;
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

int AudioSystem::Clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  std::string error;
  int clip = 0;
  const std::string path = FindSoundFile(name);
  if (name.empty())
    error = "a source played without a clip";
  else if (path.empty())
    error = "no sound file for clip \"" + name + "\"";
  else
    clip = backend_->LoadClip(path, &error);
  if (!clip) DebugLog("audio: " + error);
  // Failures are stored too, as 0, so a missing sound is searched for and logged once and not at
  // each play.
  clips_.emplace(name, clip);
  return clip;
}

AudioSystem::Voices& AudioSystem::Track(AudioSource& source) {
  for (Voices& v : sources_)
    if (v.source.get() == &source) return v;
  Voices& v = sources_.emplace_back();
  v.source = &source;
  return v;
}

const AudioSystem::Voices* AudioSystem::Find(const AudioSource& source) const {
  for (const Voices& v : sources_)
    if (v.source.get() == &source) return &v;
  return nullptr;
}

int AudioSystem::Start(AudioSource& source, const std::string& clip, bool loop) {
  const int handle = Clip(clip);
  const int voice = handle ? backend_->Start(handle, loop, Loudness(source)) : 0;
  if (voice) {
    // Trimming waits until the log has doubled and then keeps the newest kMaxPlayLog entries, so
    // the costly erase at the front is rare.
    if (playLog_.size() >= 2 * kMaxPlayLog) playLog_.erase(playLog_.begin(), playLog_.end() - kMaxPlayLog);
    playLog_.push_back({source.gameObject().name, clip, Time::time(), source.mute});
  }
  return voice;
}

void AudioSystem::Play(AudioSource& source) {
  Voices& v = Track(source);
  // Playing now cancels a pending delayed start; -1 means none is pending.
  v.delayedUntil = -1;
  backend_->Stop(v.main);
  v.main = Start(source, source.clip(), source.loop);
}

void AudioSystem::PlayDelayed(AudioSource& source, float seconds) {
  // A second call replaces the first: 2 seconds asked for at time 10 gives 12. Negative delays
  // count as 0.
  Track(source).delayedUntil = Time::time() + std::max(0.0f, seconds);
}

void AudioSystem::PlayOneShot(AudioSource& source, std::string_view clip) {
  Voices& v = Track(source);
  if (int voice = Start(source, std::string(clip), false)) v.oneShots.push_back(voice);
}

void AudioSystem::StopVoices(Voices& v) {
  backend_->Stop(v.main);
  for (int voice : v.oneShots) backend_->Stop(voice);
  v.main = 0;
  v.oneShots.clear();
  v.delayedUntil = -1;
}

void AudioSystem::Stop(AudioSource& source) {
  for (Voices& v : sources_)
    if (v.source.get() == &source) StopVoices(v);
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  const Voices* v = Find(source);
  // One-shots and a delayed start still waiting do not count as playing.
  return v && v->main && backend_->Playing(v->main);
}

int AudioSystem::sounding() const {
  int n = 0;
  for (const Voices& v : sources_) {
    n += v.main && backend_->Playing(v.main);
    for (int voice : v.oneShots) n += backend_->Playing(voice);
  }
  return n;
}

void AudioSystem::Update(float, float) {
  for (Voices& v : sources_) {
    AudioSource* source = v.source.get();
    // The source is gone, so its voices are stopped here and the entry is erased after the loop.
    if (!source) {
      StopVoices(v);
      continue;
    }
    // Play finds the entry that already exists, so sources_ does not grow while this loop walks
    // it.
    if (v.delayedUntil >= 0 && Time::time() >= v.delayedUntil) Play(*source);
    const float loudness = Loudness(*source);
    if (v.main && !backend_->Playing(v.main)) v.main = 0;
    if (v.main) backend_->SetVolume(v.main, loudness);
    std::erase_if(v.oneShots, [&](int voice) { return !backend_->Playing(voice); });
    for (int voice : v.oneShots) backend_->SetVolume(voice, loudness);
  }
  std::erase_if(sources_, [](const Voices& v) { return !v.source; });
}

void AudioSystem::Reset() {
  // Freeing the clips also stops the voices playing them, so the entries can be cleared without
  // stopping each one.
  backend_->FreeClips();
  clips_.clear();
  sources_.clear();
  playLog_.clear();
}
