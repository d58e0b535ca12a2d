/*
 * Builds the catalogue of picture and sound names from the game content and keeps it for the run.
 * Create fills the lists in content order, and each entry's file name comes from its id or index.
 * OnStart then derives the shared opponent list from the number of heads.
 */
#include "app/SelectTeam.h"

#include <cstdio>

#include "app/GameContent.h"
#include "platform/Device.h"

static StaticReset resetSelectTeam([] {
  SelectTeam::Instance = nullptr;
  SelectTeam::lst_id_ai.clear();
});

// The number is padded as the format asks: "head_%02d" with 7 gives "head_07".
static std::string Numbered(const char* format, int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, n);
  return buf;
}

SelectTeam& SelectTeam::Create(const GameContent& content) {
  SelectTeam& cat = CreateObject("SelectTeam").AddComponent<SelectTeam>();
  // The three head lists grow together and are read by id - 1, so the content has to list heads in
  // id order from 1.
  for (const HeadInfo& h : content.heads) {
    cat.AI_Head.push_back({h.pictureName, Numbered("head_%02d", h.id)});
    cat.sp_Body.push_back({h.name, Numbered("body_%02d", h.id)});
    cat.allPlayerAudios.push_back(Numbered("voice_%02d", h.id));
  }
  for (size_t i = 0; i < content.shoes.size(); ++i)
    cat.sp_shoe.push_back({content.shoes[i].name, Numbered("shoe_%d", int(i))});
  for (size_t i = 0; i < content.balls.size(); ++i)
    cat.sp_ball.push_back({content.balls[i].name, Numbered("ball_%d", int(i))});
  for (size_t i = 0; i < content.stadiums.size(); ++i) {
    cat.sp_Stadiums.push_back({content.stadiums[i].name, Numbered("stadium_%d", int(i))});
    cat.stadiumPreviews.push_back(Numbered("stadium_%d_preview", int(i)));
    cat.allStadiumAudios.push_back(Numbered("stadium_%d", int(i)));
  }
  for (int tier = 0; tier < 5; ++tier) cat.sp_Legend.push_back({Numbered("legend_%d", tier), Numbered("legend_%d", tier)});
  // Starts at grade 0 so that the index equals the grade.
  for (int grade = 0; grade <= 9; ++grade) cat.star.push_back({Numbered("star_%d", grade), Numbered("star_%d", grade)});
  cat.kn_level_user = content.kn_level_user;
  return cat;
}

void SelectTeam::OnCreate() {
  if (!KeepForRun(gameObject(), "SelectTeam")) return;  // a twin: the first catalogue stays
  Instance = this;
}

void SelectTeam::OnStart() {
  // A twin must not refill the shared list, which a run may already have changed.
  if (Instance != this) return;
  Application::SetTargetFrameRate(60);
  lst_id_ai.clear();
  for (int id = 1; id <= int(AI_Head.size()); ++id) lst_id_ai.push_back(id);
}

void SelectTeam::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}
