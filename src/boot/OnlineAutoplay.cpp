#include "boot/OnlineAutoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/Menu.h"
#include "boot/CommandLine.h"
#include "competitions/FullTime.h"
#include "competitions/SetupStatium.h"
#include "match/AutoPlayer.h"
#include "match/GameController.h"
#include "match/OnlineMatchView.h"
#include "online/OnlineContent.h"
#include "online/OnlineMenuController.h"
#include "online/ReadyTextCatalogue.h"
#include "online/ReadyTextMenuController.h"
#include "online/RoomController.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/SceneObjects.h"
#include "platform/SettingsStore.h"
#include "platform/UI.h"
#include "profile/Coins.h"

namespace {

using MODE = Menu::MODE;

struct Plan {
  std::string name = "autoplayer";
  int stake = 0;
  int fee = 0;  // a tournament's entry fee; 0 = a match room
  bool twoVsTwo = false;
  bool privateRoom = false;
  std::string joinId;
  int say = -1;  // a ready text to send in the match
  bool shot = false;     // a screenshot of the match is asked for
  float shotAfter = 0;  // seconds of the room's clock into the match
};

bool shotDue = false;

bool Shown(const GameObject* obj) { return obj && obj->activeInHierarchy(); }

// The automatic player: one step of the screen shown each frame, a press taking two frames (down,
// then up over the same point), as a finger would.
class OnlineAutoplayer : public Component {
 public:
  Plan plan;

 private:
  void OnCreate() override {
    KeepForRun(gameObject(), "OnlineAutoplayer");
    started_ = std::chrono::steady_clock::now();
    coinsBefore_ = Coins::Balance();
  }

  void OnFrame() override {
    if (finished_) return;
    WatchForShot();
    if (std::chrono::steady_clock::now() - started_ > std::chrono::duration<double>(OnlineAutoplay::kGiveUpAfterSeconds)) {
      std::fprintf(stderr, "brovanta: the online run did not end within %d s (stuck in the scene \"%s\")\n",
                   int(OnlineAutoplay::kGiveUpAfterSeconds), Scenes().activeScene().c_str());
      Finish(1);
      return;
    }
    if (pressing_) {
      Input::InjectPointer({0, PointerPhase::Up, pressAt_});
      pressing_ = false;
      waitFrames_ = kFramesBetweenPresses;
      return;
    }
    // A person looks at what a press did before the next one.
    if (waitFrames_ > 0) {
      --waitFrames_;
      return;
    }
    const std::string& scene = Scenes().activeScene();
    if (scene != lastScene_) {
      lastScene_ = scene;
      sceneFrames_ = 0;
      DebugLog("online autoplay: in the scene " + scene);
    }
    ++sceneFrames_;
    if (scene == "OnlineMode") Lobby();
    else if (scene == "SetupStadium") Setup();
    else if (scene == "Game" || scene == "TabletGame") Match();
    else if (scene == "FullTime") Results();
    else if (scene == "Menu" && playedAMatch_) Finish(0);
  }

  // The picture asked for: once the room's clock as this game draws it has run plan.shotAfter
  // seconds, and has shown that second for a moment, so that the next frame (the one kept) still
  // shows it. Two games shooting at the same clock so show the same second.
  void WatchForShot() {
    if (!plan.shot || shotDue) return;
    const OnlineMatchView* view = OnlineMatchView::instance;
    const std::string& scene = Scenes().activeScene();
    if (!view || (scene != "Game" && scene != "TabletGame") || view->buffer().empty()) return;
    const int shown = int(std::ceil(std::max(0.0f, view->drawn().secondsLeft)));
    clockStart_ = std::max(clockStart_, shown);
    const auto now = std::chrono::steady_clock::now();
    if (shown != clockShown_) {
      clockShown_ = shown;
      clockSince_ = now;
      return;
    }
    if (float(clockStart_ - shown) >= plan.shotAfter && now - clockSince_ >= std::chrono::milliseconds(250)) {
      DebugLog("online autoplay: the screenshot at " + std::to_string(shown) + " s on the clock");
      shotDue = true;
    }
  }

  // Presses a shown, usable button by name; false when there is none to press now.
  bool Press(std::string_view name) {
    GameObject* obj = FindByName(name);
    if (!Shown(obj)) return false;
    if (const Button* b = obj->GetComponent<Button>(); b && !b->interactable) return false;
    const RectTransform* rect = obj->GetComponent<RectTransform>();
    if (!rect) return false;
    pressAt_ = rect->screenRect().center();
    DebugLog("online autoplay: presses " + std::string(name));
    Input::InjectPointer({0, PointerPhase::Down, pressAt_});
    pressing_ = true;
    return true;
  }

  // Types into a field: a tap to focus it, then the text.
  bool Type(InputField* field, const std::string& text) {
    if (!field || field->text() == text) return false;
    if (!field->focused()) return Press(field->gameObject().name);
    field->SetText("");
    Input::InjectText(text);
    return true;
  }

  void Lobby() {
    OnlineMenuController* lobby = OnlineMenuController::instance;
    if (!lobby || sceneFrames_ < 3) return;
    // The tournament: ready for each stage, and at its end the prize or the way out; a player who
    // is out waits for the final's winner, since leaving earlier would end the tournament for all.
    if (Shown(lobby->tournmentPanel)) {
      RoomController& rooms = RoomController::EnsureInScene();
      const std::string winner = rooms.GetFinalTournmentWinner();
      if (Press("rewardButton")) return;
      if (!winner.empty() && !Shown(&lobby->rewardButton->gameObject())) {
        if (Press("backButton")) playedAMatch_ = true;
        return;
      }
      if (readyStage_ != rooms.GetTournmentStage() && rooms.CanPlayerReady() && Press("readyButton"))
        readyStage_ = rooms.GetTournmentStage();
      return;
    }
    if (Shown(lobby->panelRoomStatus)) {
      if (plan.privateRoom && !printedRoomId_ && RoomController::currentPlayer && RoomController::OneVSOneRoom) {
        std::printf("room id: %s\n", RoomController::OneVSOneRoom->roomId().c_str());
        std::fflush(stdout);
        printedRoomId_ = true;
      }
      if (RoomController::currentPlayer && RoomController::currentPlayer->isHost) Press("startButton");
      return;
    }
    if (Shown(lobby->panelRoomSettings)) {
      if (!plan.joinId.empty()) {
        if (Type(lobby->privateRoomInput, plan.joinId)) return;
        Press("btn_join_private");
      } else {
        Press(plan.privateRoom ? "btn_private" : "btn_random");
      }
      return;
    }
    if (Shown(lobby->panelRooms)) {
      Press("btn_stake_" + std::to_string(plan.stake));
      return;
    }
    if (Shown(lobby->panelModeButtons)) {
      if (Type(lobby->playerNameInput, plan.name)) return;
      if (plan.fee) Press("btn_tournament_" + std::to_string(plan.fee));
      else Press(plan.twoVsTwo ? "btn_2v2" : "btn_1v1");
    }
  }

  // A head chosen and selected, then (for the host, and against the computer) the ball and the start.
  void Setup() {
    SetupStatium* setup = SetupStatium::instance;
    if (!setup || sceneFrames_ < 3) return;
    if (Shown(setup->obj_select_player)) {
      // The first head of the list, which every profile owns.
      if (!Shown(&setup->btn_select->gameObject()) && !Shown(setup->obj_start)) {
        Press("Head1");
        return;
      }
      if (Shown(&setup->btn_select->gameObject()) && !Shown(setup->obj_start)) {
        Press("btn_select");
        return;
      }
      Press("btn_next");
      return;
    }
    if (Shown(setup->obj_select_ball)) Press("btn_start");
  }

  void Match() {
    playedAMatch_ = true;
    if (GameObject* human = FindWithTag("Player"); human && !human->GetComponent<AutoPlayer>())
      human->AddComponent<AutoPlayer>();
    RoomController* rooms = RoomController::instance;
    if (Menu::mode == MODE::ONLINE_MODE && rooms && rooms->HasJoinedRoom() && RoomController::currentPlayer) {
      left_ = rooms->GetLeftGoals();
      right_ = rooms->GetRightGoals();
      personOnLeft_ = int(RoomController::currentPlayer->side) == 0;
      std::string others;
      for (const NetworkPlayer& p : rooms->GetNetworkPlayers())
        if (p.side != RoomController::currentPlayer->side && !p.playerName.empty())
          others += (others.empty() ? "" : " and ") + p.playerName;
      if (!others.empty()) opponents_ = others;
    } else {
      personOnLeft_ = GameController::HumanOnLeft();
      left_ = personOnLeft_ ? GameController::goals : GameController::goalsConceded;
      right_ = personOnLeft_ ? GameController::goalsConceded : GameController::goals;
    }
    Say();
  }

  // The ready text: the picker opened, the text chosen, and its bubble watched for.
  void Say() {
    ReadyTextMenuController* menu = ReadyTextMenuController::instance;
    if (plan.say < 0 || !menu || printedText_) return;
    if (!sent_) {
      if (Press("btn_text" + std::to_string(plan.say))) sent_ = true;
      else Press("btn_open_texts");
      return;
    }
    for (GameObject* bubble : {menu->messageLeft, menu->messageRight}) {
      if (!Shown(bubble)) continue;
      GameObject* t = bubble->Find("Text");
      std::printf("text shown: %s (%s side)\n", t ? t->GetComponent<Label>()->text.c_str() : "",
                  bubble == menu->messageLeft ? "left" : "right");
      std::fflush(stdout);
      printedText_ = true;
    }
  }

  void Results() {
    playedAMatch_ = true;
    FullTime* screen = FullTime::instance;
    if (!screen || sceneFrames_ < 10) return;
    if (Menu::mode == MODE::ONLINE_MODE) {
      left_ = screen->onlineResult().leftGoals;
      right_ = screen->onlineResult().rightGoals;
    } else {
      Match();
    }
    Press("btn_continue");
  }

  void Finish(int code) {
    finished_ = true;
    if (code == 0) {
      std::printf("%s\n", ScoreLine().c_str());
      std::printf("coins: %d before, %d after\n", coinsBefore_, Coins::Balance());
      std::fflush(stdout);
    }
    OnlineAutoplay::exitCode = code;
    Device::Quit();
  }

  // "final score: 2-1 (you 2, bob 1)": left and right as the match showed them.
  std::string ScoreLine() const {
    const int you = personOnLeft_ ? left_ : right_, them = personOnLeft_ ? right_ : left_;
    return "final score: " + std::to_string(left_) + "-" + std::to_string(right_) + " (you " + std::to_string(you) +
           ", " + opponents_ + " " + std::to_string(them) + ")";
  }

  std::chrono::steady_clock::time_point started_, clockSince_;
  int clockStart_ = 0, clockShown_ = -1;
  std::string opponents_ = "computer";
  int coinsBefore_ = 0;
  bool finished_ = false, playedAMatch_ = false, printedRoomId_ = false, sent_ = false, printedText_ = false;
  static constexpr int kFramesBetweenPresses = 12;
  bool pressing_ = false;
  int waitFrames_ = 0;
  Vec2 pressAt_{};
  std::string lastScene_;
  int sceneFrames_ = 0;
  int readyStage_ = -2;
  int left_ = 0, right_ = 0;
  bool personOnLeft_ = true;
};

std::string List(const std::vector<int>& values) {
  std::string s;
  for (int v : values) s += (s.empty() ? "" : ", ") + std::to_string(v);
  return s;
}

}  // namespace

bool OnlineAutoplay::KeepsRealTime() { return Menu::mode != MODE::FAKE_ONLINE_MODE; }

bool OnlineAutoplay::ScreenshotDue() { return shotDue; }

bool OnlineAutoplay::Start(const CommandLine& cl, std::string* error) {
  const OnlineContent& content = OnlineContent::Current();
  Plan plan;
  if (!cl.onlineName.empty()) plan.name = cl.onlineName;
  plan.twoVsTwo = cl.twoVsTwo;
  plan.privateRoom = cl.privateRoom;
  plan.joinId = cl.joinRoom;
  plan.say = cl.say;
  plan.fee = cl.tournamentFee;
  plan.shot = !cl.screenshotPath.empty();
  plan.shotAfter = cl.screenshotAfter;
  shotDue = false;
  if (plan.fee && std::ranges::find(content.tournament_fees, plan.fee) == content.tournament_fees.end()) {
    *error = "brovanta: --tournament needs one of the lobby's entry fees (" + List(content.tournament_fees) +
             "), not " + std::to_string(plan.fee);
    return false;
  }
  if (!plan.fee) {
    plan.stake = cl.stake >= 0 ? cl.stake : content.stakes.empty() ? 0 : content.stakes.front();
    if (std::ranges::find(content.stakes, plan.stake) == content.stakes.end()) {
      *error = "brovanta: --stake needs one of the lobby's stakes (" + List(content.stakes) + "), not " +
               std::to_string(plan.stake);
      return false;
    }
  }
  if (plan.say >= 0) {
    const int texts = int(ReadyTextCatalogue::Current().text_messages.size());
    if (plan.say >= texts) {
      *error = "brovanta: --say needs a ready text from 0 to " + std::to_string(texts - 1) + ", not " +
               std::to_string(plan.say);
      return false;
    }
  }
  const int price = plan.fee ? plan.fee : plan.stake;
  if (Coins::Balance() < price) {
    *error = "brovanta: the profile has " + std::to_string(Coins::Balance()) + " coins, too few for " +
             (plan.fee ? "the entry fee of " : "the stake of ") + std::to_string(price);
    return false;
  }
  Menu::mode = MODE::ONLINE_MODE;
  GameObject& obj = CreateObject("OnlineAutoplayer");
  obj.AddComponent<OnlineAutoplayer>().plan = plan;
  return true;
}
