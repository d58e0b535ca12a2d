/*
 * Keeps the list of owned heads in step with the stored profile and fills a screen's grid with one
 * button per head. Starting reads the profile into the list, creates the buttons from that list,
 * then sets the titles of the active scene. A later reset rebuilds the list and unlocks buttons
 * that already exist. Head ids count from 1, while profile keys, the list and the button table use
 * id - 1.
 */
#include "profile/InsSelectPlayer.h"

#include <algorithm>

#include "app/Menu.h"
#include "app/SelectTeam.h"
#include "competitions/FriendMatchController.h"
#include "competitions/SetupStatium.h"
#include "platform/SceneManager.h"
#include "platform/SettingsStore.h"
#include "platform/UI.h"
#include "profile/ElementPlayer.h"
#include "profile/StringUtils.h"

static StaticReset resetInsSelectPlayer([] { InsSelectPlayer::instance = nullptr; });

void InsSelectPlayer::OnCreate() {
  if (!instance) instance = this;
}

void InsSelectPlayer::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Each slot is written back as well as read, so after one pass every head has a stored key: slots
// 0 to 4 hold 1 to 5, and a slot with nothing stored becomes 0. The null test on the button
// matters because OnStart calls this before any button exists.
void InsSelectPlayer::ResetOpenPlayers() {
  lst_open_player.clear();
  for (int i = 0; i < GameContent::kHeadCount; ++i) {
    const std::string key = StringUtils::Key(StringUtils::str_open_head, i);
    const int open = i < kHeadsOwnedFromStart ? i + 1 : Prefs().GetInt(key, 0);
    Prefs().SetInt(key, open);
    lst_open_player.push_back(open);
    const bool owned = std::ranges::find(lst_open_player, i + 1) != lst_open_player.end();
    if (owned && playerListObjs[size_t(i)]) playerListObjs[size_t(i)]->ShowUnlocked();
  }
}

// Head 8 is owned when the key with index 7 holds 8; a missing key reads 0, so the head counts as
// not owned.
bool InsSelectPlayer::IsOwned(int headId) {
  return headId <= kHeadsOwnedFromStart ||
         Prefs().GetInt(StringUtils::Key(StringUtils::str_open_head, headId - 1), 0) == headId;
}

// With nothing stored this gives 1, and a stored 1000 gives the last head; the profile itself is
// not corrected.
int InsSelectPlayer::CurrentHeadId() {
  return std::clamp(Prefs().GetInt(StringUtils::id_player, 1), 1, GameContent::kHeadCount);
}

void InsSelectPlayer::OnStart() {
  ResetOpenPlayers();
  CreateRosterButtons();

  const std::string& scene = Scenes().activeScene();
  const SelectTeam& cat = *SelectTeam::Instance;
  if (scene == "Menu") {
    if (Menu* menu = Menu::instance) {
      const size_t i = size_t(CurrentHeadId() - 1);
      if (menu->name_player) menu->name_player->text = GameContent::DisplayName(cat.AI_Head[i].name);
      if (menu->img_player) menu->img_player->sprite = cat.AI_Head[i].art;
    }
  } else if (scene == "SetupStadium") {
    if (SetupStatium* setup = SetupStatium::instance; setup && setup->txt_name_player)
      setup->txt_name_player->text = "Select Player";
  } else if (scene == "FriendMatch") {
    if (FriendMatchController* friendMatch = FriendMatchController::instance) {
      if (friendMatch->txt_name_player) friendMatch->txt_name_player->text = FriendMatchController::PlayerSideTitle();
      if (friendMatch->txt_name_ai) friendMatch->txt_name_ai->text = FriendMatchController::SecondSideTitle();
    }
  }
}

void InsSelectPlayer::CreateRosterButtons() {
  const SelectTeam& cat = *SelectTeam::Instance;
  for (int i = 0; i < GameContent::kHeadCount; ++i) {
    ElementPlayer& element = prf_player(*content);
    element.gameObject().name = "Head" + std::to_string(i + 1);
    element.id = i + 1;
    element.img_head->sprite = cat.AI_Head[size_t(i)].art;
    element.img_legend->sprite = cat.sp_Legend[size_t(GameContent::Tier(i + 1))].art;
    element.audioPlayer = cat.allPlayerAudios[size_t(i)];
    if (std::ranges::find(lst_open_player, i + 1) != lst_open_player.end()) element.ShowUnlocked();
    playerListObjs[size_t(i)] = &element;
  }
}
