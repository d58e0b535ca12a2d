#include "app/Loadding.h"

#include <algorithm>
#include <string>

#include "app/GameContent.h"
#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "competitions/ChampionCup.h"
#include "competitions/FriendMatchController.h"
#include "online/RoomController.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "profile/Coins.h"
#include "profile/InsSelectPlayer.h"
#include "profile/StringUtils.h"

using SU = StringUtils;
using MODE = Menu::MODE;

static StaticReset resetLoadding([] {
  Loadding::leftOrRight = 1;
  Loadding::teamPlayer = 1;
  Loadding::teamAI = 2;
  Loadding::rotation_z = 0;
});

namespace {

// A stored head id kept inside the catalogue, so a damaged profile never reads past it.
int HeadId(int stored) { return std::clamp(stored, 1, int(SelectTeam::Instance->AI_Head.size())); }

int StoredHead(const std::string& key, int def = 1) { return HeadId(Prefs().GetInt(key, def)); }

int BestOwnedHead() {
  for (int id = GameContent::kHeadCount; id > 1; --id)
    if (InsSelectPlayer::IsOwned(id)) return id;
  return 1;
}

}  // namespace

void Loadding::OnStart() {
  SettingsStore& p = Prefs();
  leftOrRight = RandomInt(0, 1);

  switch (Menu::mode) {
    case MODE::WORLDCUP:
      teamAI = StoredHead(SU::value_team_ai_wc);
      teamPlayer = StoredHead(SU::value_team_player_wc);
      p.SetInt(SU::id_player, teamPlayer);
      break;
    case MODE::FRIENDMATCH:
      if (FriendMatchController::TwoPlayerMatch()) {
        // Two people on one device: player 1 (the left hand's keys, the left half of a touch
        // screen) plays on the left, player 2 on the right.
        teamAI = StoredHead(SU::id_player2);
        leftOrRight = 1;
      } else {
        teamAI = StoredHead(SU::value_team_ai_friendmatch);
      }
      break;
    case MODE::TRAINING:
      teamAI = StoredHead(SU::value_team_ai_friendmatch);
      teamPlayer = StoredHead(SU::value_team_player_friendmatch);
      p.SetInt(SU::id_player, teamPlayer);
      break;
    case MODE::SIRVIVAL: {
      const std::vector<int>& opponents = SelectTeam::lst_id_ai;
      const int match = p.GetInt(SU::match_survival, 0);
      if (!opponents.empty()) teamAI = opponents[size_t(std::clamp(match, 0, int(opponents.size()) - 1))];
      txt_stage->gameObject().Show();
      txt_stage->text = "Stage:  " + std::to_string(match + 1);
      break;
    }
    case MODE::LEAGUE:
      teamAI = StoredHead(SU::str_value_team_ai_league);
      break;
    case MODE::DAILY_CHALLENGE:
      teamAI = HeadId(p.GetInt(SU::str_nunber_daily_challenge, 1) - 1);
      break;
    case MODE::CHAMPION_CUP:
      teamAI = ChampionCup::CurrentOpponent();
      break;
    case MODE::ONLINE_MODE:
    case MODE::FAKE_ONLINE_MODE:
      break;  // the lobby and the match setup have set the opponent
  }
  teamPlayer = StoredHead(SU::id_player);
  // The menu lets a locked head be the current one to show its price; a match fields only heads
  // the player owns. A locked one gives way to the strongest head owned (ids rise with
  // strength), which becomes the current head, so the match's character plays with its values.
  if (!InsSelectPlayer::IsOwned(teamPlayer)) {
    teamPlayer = BestOwnedHead();
    p.SetInt(SU::id_player, teamPlayer);
  }
  // Player 2 fields an owned head too.
  if (FriendMatchController::TwoPlayerMatch() && !InsSelectPlayer::IsOwned(teamAI)) {
    teamAI = BestOwnedHead();
    p.SetInt(SU::id_player2, teamAI);
  }

  const SelectTeam& cat = *SelectTeam::Instance;
  img_ShoeLeft->sprite = cat.sp_shoe[size_t(RandomInt(0, 8))].art;
  img_ShoeRight->sprite = cat.sp_shoe[size_t(RandomInt(0, 8))].art;

  const bool playerLeft = leftOrRight == 1;
  ShowSide(*teamLeft, *img_HeadLeft, *img_BodyLeft, playerLeft ? teamPlayer : teamAI);
  ShowSide(*teamRight, *img_HeadRight, *img_BodyRight, playerLeft ? teamAI : teamPlayer);
  // Online the room's players decide the sides: side 0 is drawn on the left, side 1 on the right.
  if (Menu::mode == MODE::ONLINE_MODE) {
    for (const NetworkPlayer& player : RoomController::EnsureInScene().GetNetworkPlayers()) {
      const int head = int(player.selected_head);
      if (head < 1) continue;  // an empty seat
      if (int(player.side) == 0) ShowSide(*teamLeft, *img_HeadLeft, *img_BodyLeft, head);
      else if (int(player.side) == 1) ShowSide(*teamRight, *img_HeadRight, *img_BodyRight, head);
    }
  }

  if (leaving_) return;  // a player left before this screen started: no match to load
  loadSequence_ = StartSequence(waitLoadGame());
}

void Loadding::OnCreate() {
  // Online, the room's leaves are this screen's from the frame it is shown in (the set-up screen
  // has stopped listening by then).
  if (Menu::mode == MODE::ONLINE_MODE) RoomController::roomLeaveEvents = this;
}

void Loadding::OnDestroy() {
  if (RoomController::roomLeaveEvents == this) RoomController::roomLeaveEvents = nullptr;
}

void Loadding::OnPlayerLeaveRoom(int roomCost) {
  // Once the match is let in, its scene hears of a leave itself.
  if (leaving_ || (async_ && async_->allowSceneActivation)) return;
  Coins::Add(roomCost);  // the stake the lobby took as the room filled
  LeaveForMenu();
}

void Loadding::OnPlayerTournmentLeave() {
  if (async_ && async_->allowSceneActivation) return;  // the match hears it
  RoomController::GiveTournmentFeeBack();
  if (leaving_) return;  // the notice is up: the opponent's "player_left" came first
  LeaveForMenu();
}

void Loadding::LeaveForMenu() {
  leaving_ = true;
  StopSequence(loadSequence_);
  if (playerLeaveStatus) playerLeaveStatus->Show();
  StartSequence(RoomController::LeaveForMenuAfter());
}

void Loadding::ShowSide(Label& name, Image& head, Image& body, int headId) const {
  const SelectTeam& cat = *SelectTeam::Instance;
  const size_t i = size_t(HeadId(headId) - 1);
  name.text = GameContent::DisplayName(cat.AI_Head[i].name);
  head.sprite = cat.AI_Head[i].art;
  body.sprite = cat.sp_Body[i].art;
}

Sequence Loadding::waitLoadGame() {
  co_await Wait(3);
  // Online the room says which layout; the match starts only once every player has loaded it.
  const bool online = Menu::mode == MODE::ONLINE_MODE;
  RoomController* rooms = online ? &RoomController::EnsureInScene() : nullptr;
  async_ = Scenes().LoadAsync(rooms && rooms->IsUsingTablet() ? "TabletGame" : "Game");
  co_await WaitUntil([this] { return async_->progress() >= 0.9f; });
  if (rooms) {
    rooms->ToggleLoadingReady();
    co_await WaitUntil([rooms] { return rooms->CheckClientsLoadingReady(); });
  }
  async_->allowSceneActivation = true;
}

void Loadding::OnFrame() {
  rotation_z = (rotation_z - 5) % 360;  // the same angle, without ever running out of range
  img_BallRotation->transform().localEulerAngles.z = float(rotation_z);
}
