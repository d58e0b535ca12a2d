// Which character is the player's: the "YOU" marker at kick-off and while the characters stand
// together, the arrow while the character is above the screen, the player's name in its own
// colour, and the computer's second kit when both sides field one head.
#include <cmath>

#include "match/CharacterRig.h"
#include "match/GetHead_Shoe.h"
#include "match/MatchFixture.h"
#include "match/PlayerMarker.h"

namespace {

class PlayerMarkerTest : public MatchFixture {
 protected:
  PlayerMarker& marker() const { return *FindComponent<PlayerMarker>(); }
  // The marker's centre in canvas units, and the human character's x on the same axis.
  float MarkerX() const { return RectTransform::Of(*marker().marker).anchoredPosition.x; }
  float HumanScreenX() const {
    const Vec2 p = Camera::main()->WorldToScreenPoint(match().player->transform.position().xy());
    return p.x / Canvas::Scale();
  }
  Color BodyColour(GameObject& character) const {
    return character.Find("Root/Body")->GetComponent<SpriteRenderer>()->color;
  }
};

TEST_F(PlayerMarkerTest, MarksThePlayersCharacterAtKickOffOnEitherSide) {
  for (bool left : {true, false}) {
    SCOPED_TRACE(left ? "left" : "right");
    LoadMatch({.humanOnLeft = left});
    game.RunFor(1);
    ASSERT_NE(FindComponent<PlayerMarker>(), nullptr);
    EXPECT_TRUE(marker().markerShown());
    EXPECT_NEAR(MarkerX(), HumanScreenX(), 2) << "over the player's character, not the computer's";
    const GetHead_Shoe& dress = *GetHead_Shoe::instance;
    Label* mine = left ? dress.nameTeamAI : dress.nameTeamPlayer;  // the left and the right name
    Label* theirs = left ? dress.nameTeamPlayer : dress.nameTeamAI;
    EXPECT_EQ(mine->color.r, PlayerMarker::kYouColour.r);
    EXPECT_EQ(mine->color.b, PlayerMarker::kYouColour.b);
    EXPECT_NE(theirs->color.b, PlayerMarker::kYouColour.b);
    game.RunFor(PlayerMarker::kShowAtStart);
    EXPECT_FALSE(marker().markerShown()) << "the characters stand apart after the kick-off";
  }
}

TEST_F(PlayerMarkerTest, ShowsAgainWhenTheCharactersStandTogetherAndAtTheEdgeWhenAbove) {
  StartMatch();
  game.RunFor(PlayerMarker::kShowAtStart);
  ASSERT_FALSE(marker().markerShown());
  const sim::Vec2 them = state().players[size_t(1 - match().personIndex())].position;
  sim().PlaceCharacter(match().personIndex(), {them.x + 0.5f, them.y});
  game.RunFrames(1);
  EXPECT_TRUE(marker().markerShown());

  sim().PlaceCharacter(match().personIndex(), {0, 12});  // far above the screen
  game.RunFrames(1);
  EXPECT_TRUE(marker().edgeArrowShown());
  EXPECT_FALSE(marker().markerShown());
}

TEST_F(PlayerMarkerTest, BothSidesWithOneHeadPutTheComputerInASecondKit) {
  struct Case {
    int player, opponent;
    bool secondKit;
  };
  for (const Case c : {Case{1, 1, true}, Case{1, 2, false}}) {
    SCOPED_TRACE(std::to_string(c.player) + " v " + std::to_string(c.opponent));
    LoadMatch({.mode = Menu::MODE::LEAGUE, .player = c.player, .opponent = c.opponent});
    game.RunFrames(2);
    const Color theirs = BodyColour(*match().playerComputer);
    EXPECT_EQ(theirs.b == kSecondKit.b && theirs.r == kSecondKit.r, c.secondKit);
    EXPECT_EQ(BodyColour(*match().player).r, 1.0f) << "the player keeps the head's own kit";
  }
}

}  // namespace
