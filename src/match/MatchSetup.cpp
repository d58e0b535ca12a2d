/*
 * Gathers the state a match starts from and turns it into the simulation's settings in two steps.
 * FromScene copies menu statics and stored preferences into a plain MatchChoices, so the mode and
 * both heads must be set before it runs. ConfigFor then works from that copy, building a
 * person-against-computer match first and adjusting it for the mode, the items and a second
 * person.
 */
#include "match/MatchSetup.h"

#include "app/Loadding.h"
#include "competitions/FriendMatchController.h"
#include "match/AIPlayer.h"
#include "platform/SettingsStore.h"
#include "profile/StringUtils.h"

MatchChoices MatchChoices::FromScene(int matchSeconds, int goalVariant, int obstacle, uint64_t seed) {
  using SU = StringUtils;
  const SettingsStore& p = Prefs();
  MatchChoices c;
  c.mode = Menu::mode;
  c.humanOnLeft = Loadding::leftOrRight != 0;
  c.playerHead = p.GetInt(SU::id_player, 17);
  c.opponentHead = Loadding::teamAI;
  const auto valuesOf = [&p](int head) {
    // Heads count from 1 but their stored values from 0, so head 17 reads index 16.
    const int i = head - 1;
    return sim::HeadValues{p.GetFloat(SU::Key(SU::str_speed, i)), p.GetFloat(SU::Key(SU::str_shoot, i)),
                           p.GetFloat(SU::Key(SU::str_jump, i)), p.GetFloat(SU::Key(SU::str_angle_shoot, i))};
  };
  c.values = valuesOf(c.playerHead);
  c.twoPlayers = FriendMatchController::TwoPlayerMatch();
  // Without a second person these values stay at their defaults, and ConfigFor doesn't read them.
  if (c.twoPlayers) c.secondValues = valuesOf(c.opponentHead);
  c.levelUser = p.GetInt(SU::level_user, 1);
  c.win = p.GetInt(SU::win, 0);
  c.draw = p.GetInt(SU::draw, 0);
  c.lose = p.GetInt(SU::lose, 0);
  c.worldCupStage = p.GetInt("isStage1", 1);
  c.survivalMatchesWon = p.GetInt(SU::match_survival, 0);
  c.lives = p.GetInt(SU::life_player_survival, 0);
  c.x2Left = StringUtils::item_x2_survival;
  c.iceLeft = StringUtils::item_ice_survival;
  c.training = Menu::isTraining;
  c.matchSeconds = matchSeconds;
  c.goalVariant = goalVariant;
  c.obstacle = obstacle;
  c.seed = seed;
  return c;
}

sim::MatchConfig MatchSetup::ConfigFor(const MatchChoices& c) {
  const sim::Side side = c.humanOnLeft ? sim::Side::Left : sim::Side::Right;
  sim::MatchConfig config =
      sim::MatchConfig::PersonAgainstComputer(side, c.playerHead, c.values, c.opponentHead, c.seed);
  const bool survival = c.mode == Menu::MODE::SIRVIVAL;
  // Index 0 is the left side and 1 the right. Both names are references into config.players, so
  // don't resize it while they are in use.
  sim::PlayerConfig& person = config.players[size_t(c.humanOnLeft ? 0 : 1)];
  sim::PlayerConfig& computer = config.players[size_t(c.humanOnLeft ? 1 : 0)];
  // Survival hands out a limited number of items.
  person.x2Allowed = !survival || c.x2Left > 0;
  // With iceLeft at 0, survival refuses ice but other modes still allow it.
  person.iceAllowed = !survival || c.iceLeft > 0;
  const AIPlayer::Difficulty d = AIPlayer::DifficultyFor(c.mode, c.levelUser, c.win, c.draw, c.lose);
  computer.speedFactor = d.velocity;
  computer.jumpFactor = d.jump;
  // This must follow the difficulty factors: replacing the whole entry returns unnamed fields to
  // their defaults, so player 2 doesn't inherit the computer's speed and jump.
  if (c.twoPlayers) {
    // Player 2 is a person with the head's own values; no computer plays.
    computer = {.side = computer.side, .head = computer.head, .kind = sim::PlayerKind::Person, .values = c.secondValues};
  }
  config.goalVariant = c.goalVariant;
  config.obstacle = c.obstacle;
  config.matchSeconds = c.matchSeconds;
  // Only a drawn World Cup knock-out match goes to a golden goal.
  config.goldenGoal = c.mode == Menu::MODE::WORLDCUP && c.worldCupStage >= 5;
  config.firstGoalDecides = survival;
  config.lives = c.lives;
  // A survival stage offers the last life back once (for a rewarded video).
  config.saveMeOffers = survival ? 1 : 0;
  // No items for the computer in the first survival matches.
  config.computerItems = !(survival && c.survivalMatchesWon <= 4);
  config.training = c.training;
  config.levelUser = c.levelUser;
  return config;
}
