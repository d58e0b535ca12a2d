// brovanta: the game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "boot/Boot.h"
#include "boot/CommandLine.h"
#include "boot/MatchOptions.h"
#include "boot/OnlineAutoplay.h"
#include "engine/Runtime.h"
#include "match/GameController.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

int main(int argc, char** argv) {
  std::string error, notice;
  std::optional<CommandLine> cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!cl) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), CommandLine::Usage());
    return 2;
  }
  if (cl->help) {
    std::fputs(CommandLine::Usage(), stdout);
    return 0;
  }
  if (cl->verbose) SetVerboseLog(true);
  // Headless, a recorded match plays on the match simulation alone: no profile, content or window.
  // (A screenshot of one is taken from the scene "Replay", which shows it.)
  if (!cl->replayPath.empty() && cl->headless && cl->screenshotPath.empty())
    return MatchOptions::PlayReplay(cl->replayPath);
  if (!cl->replayPath.empty()) {
    if (!MatchOptions::ShowReplay(cl->replayPath, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    cl->scene = "Replay";
  }

  RunOptions run;
  run.headless = cl->headless;
  run.screenshotPath = cl->screenshotPath;
  run.screenshotAfter = cl->screenshotAfter;
  run.benchFrames = cl->benchFrames;
  run.width = cl->width;
  run.height = cl->height;
  run.seed = cl->seed;
  // The online player waits on other people and on the room's clock: its frames keep real time.
  if (cl->onlineAutoplay) run.paced = OnlineAutoplay::KeepsRealTime;
  // Its screenshot is of the online match, taken when the match has run --after seconds.
  if (cl->onlineAutoplay && !cl->screenshotPath.empty()) run.screenshotDue = OnlineAutoplay::ScreenshotDue;
  // The window comes first: without a display nothing else is worth starting.
  if (!run.headless && !InitWindowedBackend(run, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  BootConfig boot{run.headless, cl->profilePath, cl->seed, cl->fromNotification, cl->accounts, !cl->sizeGiven};
  boot.rooms = cl->rooms;
  if (!Boot::Start(boot, &error, &notice)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    ShutdownWindowedBackend();
    return 1;
  }
  if (!notice.empty()) std::fprintf(stderr, "%s\n", notice.c_str());

  // --record saves the scene's match.
  GameController::recordPath = cl->recordPath;
  const std::string scene = cl->scene.empty() ? kFirstScene : cl->scene;
  if (!Scenes().IsRegistered(scene)) {
    std::fprintf(stderr, "brovanta: there is no scene \"%s\"\n", scene.c_str());
    Boot::Stop();
    ShutdownWindowedBackend();
    return 2;
  }
  if (cl->onlineAutoplay && !OnlineAutoplay::Start(*cl, &error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), CommandLine::Usage());
    Boot::Stop();
    ShutdownWindowedBackend();
    return 2;
  }
  if (cl->matchOptions() && scene == "Game") MatchOptions::Apply(*cl);
  else if (cl->modeOnly()) Menu::mode = *MatchOptions::ModeFromName(cl->mode);
  Scenes().Load(scene);
  Scenes().Update();  // build it now, so the first frame already draws it
  if (cl->autoplay) MatchOptions::AutoplayMatch(cl->stages);

  int rc = RunLoop(run);
  if (cl->onlineAutoplay && rc == 0) rc = OnlineAutoplay::exitCode;
  // Progress that could not be saved is lost with the process: say so, and exit with an error.
  if (!Boot::Stop(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    if (rc == 0) rc = 1;
  }
  ShutdownWindowedBackend();
  return rc;
}
