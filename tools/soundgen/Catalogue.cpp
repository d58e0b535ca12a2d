/*
 * Builds a list of named jobs, one per sound plus a single one for all stadium clips, and lets a
 * pool of threads work through it. The threads share an atomic index that hands out each job once,
 * and a failure flag that stops further jobs from being taken. After the threads are joined, the
 * folder is scanned for the totals, unless a job failed.
 */
#include "Catalogue.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "Sounds.h"
#include "Wav.h"

namespace soundgen {

namespace {

struct Job {
  std::string name;  // the file's name without ".wav"
  std::function<void(const std::filesystem::path&)> write;
};

// The render function is copied into the job and runs on whichever thread takes it, not while the
// list is being built.
template <class Render>
Job Sound(std::string name, Render render) {
  return {name, [render](const std::filesystem::path& path) { WriteWav(path, render()); }};
}

std::string VoiceName(int id) {
  char name[16];
  std::snprintf(name, sizeof name, "voice_%02d", id);
  return name;
}

// The stadium clips share one gain, so a roaring stadium stays louder than a quiet one.
void WriteStadiums(const std::vector<StadiumCrowd>& stadiums, const std::filesystem::path& dir) {
  std::vector<std::future<Track>> renders;
  for (std::size_t i = 0; i < stadiums.size(); ++i)
    renders.push_back(std::async(std::launch::async, StadiumAmbience, stadiums[i], static_cast<int>(i)));
  std::vector<Track> clips;
  float peak = 0;
  // get() waits for each render and rethrows its exception here. The shared peak is known only
  // after the last one, so no clip is written before that.
  for (auto& r : renders) peak = std::max(peak, Peak(clips.emplace_back(r.get())));
  for (std::size_t i = 0; i < clips.size(); ++i) {
    // The loudest clip ends up at DbToGain(-1), and one with half its peak at half that. If all
    // clips are silent, the division by zero is skipped.
    if (peak > 0) Scale(clips[i], DbToGain(-1) / peak);
    WriteWav(dir / ("stadium_" + std::to_string(i) + ".wav"), clips[i]);
  }
}

}  // namespace

Written GenerateAll(const Content& content, const std::filesystem::path& dir) {
  // The longest renders first, so no core is left finishing a big one alone.
  std::vector<Job> jobs = {
      Sound("music_match", MatchMusic),     Sound("music_menu1", MenuMusic1),
      Sound("music_menu2", MenuMusic2),     Sound("goal_cheer", GoalCheer),
      Sound("whistle_start", WhistleStart), Sound("whistle_end", WhistleEnd),
      Sound("kick", Kick),                  Sound("ball_hit", BallHit),
      Sound("goal_horn", GoalHorn),         Sound("match_won", MatchWon),
      Sound("match_lost", MatchLost),       Sound("click", ButtonClick),
      Sound("coin", Coin),                  Sound("jump", Jump),
      Sound("upgrade", Upgrade),
  };
  // This job ignores the path it is given and writes several files itself; its name serves only
  // for error messages.
  jobs.insert(jobs.begin() + 4, {"stadium_*", [&](const std::filesystem::path&) { WriteStadiums(content.stadiums, dir); }});
  for (const HeadVoice& head : content.heads) jobs.push_back(Sound(VoiceName(head.id), [head] { return Voice(head); }));

  Written result;
  std::mutex lock;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    // The flag is tested before an index is taken, so after a failure running jobs finish but no
    // new ones start.
    for (std::size_t i; !failed && (i = next++) < jobs.size();) {
      try {
        jobs[i].write(dir / (jobs[i].name + ".wav"));
      } catch (const WriteError& e) {
        const std::lock_guard<std::mutex> hold(lock);
        // exchange lets only the first failure store its text; later ones find the flag already
        // set.
        if (!failed.exchange(true)) result.error = e.what();
      } catch (const std::exception& e) {
        const std::lock_guard<std::mutex> hold(lock);
        if (!failed.exchange(true)) result.error = jobs[i].name + ": " + e.what();
      }
    }
  };
  // hardware_concurrency may return 0, which the clamp turns into 1. The calling thread works too,
  // so one thread fewer is started.
  const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 32u);
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < count; ++t) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  if (failed) return result;

  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".wav") {
      ++result.files;
      result.bytes += entry.file_size(ec);
    }
  return result;
}

}  // namespace soundgen
