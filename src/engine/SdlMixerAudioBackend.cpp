#include "engine/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 32;  // grows when every channel is busy

int MixerVolume(float volume) { return int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

// On a Linux desktop without a sound card or a sound server, SDL would walk through every audio
// driver and the ALSA library would print a page of errors before failing; say it in one line
// instead. Elsewhere (phones, other systems) the device is simply opened.
static bool NoSoundOutput() {
#if defined(__linux__) && !defined(__ANDROID__)
  if (std::getenv("SDL_AUDIODRIVER")) return false;  // the user chose a driver
  std::error_code ec;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const bool server = runtime && (std::filesystem::exists(std::string(runtime) + "/pulse/native", ec) ||
                                  std::filesystem::exists(std::string(runtime) + "/pipewire-0", ec));
  const bool card = std::filesystem::exists("/dev/snd", ec) && !std::filesystem::is_empty("/dev/snd", ec);
  return !server && !card && !std::getenv("PULSE_SERVER");
#else
  return false;
#endif
}

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open(std::string* error) {
  if (NoSoundOutput()) {
    *error = "no sound card or sound server found";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = std::string("no audio subsystem: ") + SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    *error = std::string("cannot open the sound device: ") + Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend);
  backend->channelVoice_.assign(Mix_AllocateChannels(kChannels), 0);
  return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
  FreeClips();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerAudioBackend::LoadClip(const std::string& path, std::string* error) {
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    *error = path + ": " + Mix_GetError();
    return 0;
  }
  chunks_.push_back(chunk);
  return int(chunks_.size());
}

void SdlMixerAudioBackend::FreeClips() {
  StopAll();
  for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
  chunks_.clear();
}

int SdlMixerAudioBackend::Start(int clip, bool loop, float volume) {
  if (clip < 1 || clip > int(chunks_.size())) return 0;
  Mix_Chunk* chunk = chunks_[clip - 1];
  int channel = Mix_GroupAvailable(-1);
  if (channel < 0) {
    channelVoice_.resize(Mix_AllocateChannels(int(channelVoice_.size()) * 2), 0);
    channel = Mix_GroupAvailable(-1);
  }
  if (channel < 0) return 0;
  // The volume is set before the play starts, so a muted source never sounds for a moment.
  Mix_Volume(channel, MixerVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
  // Ended voices are forgotten here, so the table stays as small as what is playing.
  std::erase_if(voiceChannel_, [&](const auto& v) { return !Playing(v.first); });
  const int voice = nextVoice_++;
  voiceChannel_[voice] = channel;
  channelVoice_[channel] = voice;
  return voice;
}

int SdlMixerAudioBackend::ChannelOf(int voice) const {
  auto it = voiceChannel_.find(voice);
  return it != voiceChannel_.end() && channelVoice_[it->second] == voice ? it->second : -1;
}

void SdlMixerAudioBackend::SetVolume(int voice, float volume) {
  if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

void SdlMixerAudioBackend::Stop(int voice) {
  if (int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerAudioBackend::StopAll() { Mix_HaltChannel(-1); }

bool SdlMixerAudioBackend::Playing(int voice) const {
  const int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}
