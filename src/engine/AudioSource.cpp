/*
 * Passes playback calls to the one AudioSystem, which keeps the voices; SetClip just stores a name
 * for a later Play, and a destroyed source stops its sounds.
 */
#include "engine/AudioSystem.h"

void AudioSource::SetClip(std::string_view soundName) { clip_ = soundName; }
void AudioSource::Play() { AudioSystem::Get().Play(*this); }
void AudioSource::PlayDelayed(float seconds) { AudioSystem::Get().PlayDelayed(*this, seconds); }
void AudioSource::PlayOneShot(std::string_view soundName) { AudioSystem::Get().PlayOneShot(*this, soundName); }
void AudioSource::Stop() { AudioSystem::Get().Stop(*this); }
bool AudioSource::isPlaying() const { return AudioSystem::Get().IsPlaying(*this); }
void AudioSource::OnDestroy() { Stop(); }
