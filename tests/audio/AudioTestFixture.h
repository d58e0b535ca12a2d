#pragma once
// An engine test whose sound files live in a temporary folder: clips are written there as WAV
// files of a chosen length, and the asset roots point at it for the test's duration.
#include <cstdint>
#include <string>

#include "engine/AudioSystem.h"
#include "engine/EngineTestFixture.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "store/TempDir.h"

class AudioTest : public EngineTest {
 protected:
  void SetUp() override {
    saved_ = Assets();
    std::filesystem::create_directories(dir_.path() / "sound");
    SetAssetRoots({(dir_.path() / "none").string(), dir_.path().string()});
    AudioSystem::Get().Init(true);
    EngineTest::SetUp();
    ClearDebugLog();
  }
  void TearDown() override {
    EngineTest::TearDown();
    AudioSystem::Get().Init(true);
    SetAssetRoots(saved_);
  }

  // A silent 16-bit mono 8 kHz PCM clip lasting `seconds`.
  void WriteClip(const std::string& name, double seconds) const {
    const uint32_t rate = 8000, dataBytes = uint32_t(seconds * rate) * 2;
    std::string f = "RIFF" + Le(36 + dataBytes, 4) + "WAVE";
    f += "fmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(rate, 4) + Le(rate * 2, 4) + Le(2, 2) + Le(16, 2);
    f += "data" + Le(dataBytes, 4) + std::string(dataBytes, '\0');
    WriteWholeFile(SoundPath(name + ".wav"), f);
  }
  std::string SoundPath(const std::string& file) const { return (dir_.path() / "sound" / file).string(); }

  static const std::vector<AudioSystem::PlayRecord>& Log() { return AudioSystem::Get().playLog(); }

 private:
  static std::string Le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xff);
    return s;
  }
  TempDir dir_;
  AssetRoots saved_;
};
