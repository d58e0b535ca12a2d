#pragma once
// The match scene "Game": its builder creates the objects and wires their references the way a
// scene file would; the rules live in the components. The builder is split by part of the scene;
// each part reads and fills this shared record.
#include "match/CharacterRig.h"
#include "platform/SceneObjects.h"

class Ball;
class Character2DController;
class GameController;
class SpriteRenderer;
class UIManager;
class Label;
class Image;

// The field is only drawn: a match simulation owns the pitch and the scene shows its state.
struct GameSceneParts {
  GameObject* camera = nullptr;
  GameObject* canvas = nullptr;         // the HUD's canvas
  GameController* controller = nullptr;
  GameObject* stadium = nullptr;        // parent of the goals
  SpriteRenderer* stadiumBackground = nullptr;  // the stadium picture behind the pitch
  Ball* ball = nullptr;
  GameObject* ballObject = nullptr;
  Character2DController* human = nullptr;
  GameObject* humanObject = nullptr;
  // A friend match for two on this device: player 2 plays the opponent's character.
  Character2DController* secondHuman = nullptr;
  GameObject* opponentObject = nullptr;
  UIManager* ui = nullptr;
  CharacterRig humanRig, opponentRig;  // the characters' rigs
};

// Player 2's on-screen controls carry this after their tags, its item buttons after their names.
inline constexpr const char* kSecondPlayerSuffix = "_P2";

// The whole scene, registered as "Game".
void BuildGameScene();

// The parts, in the order BuildGameScene calls them.
void BuildPitch(GameSceneParts& parts);           // the field and the match controller
// The pitch without a match controller (camera, background, goals, ball); the match's pitch is
// built on it, and the training course's and the replay's are drawn with it.
void BuildField(GameSceneParts& parts);
// The goal variant (0 normal, 1 left low and right tall, 2 left tall and right low) in place of
// the field's normal goals, and obstacle layout `obstacle` (-1 none), as a match config names them.
void ShowGoalsAndObstacle(GameSceneParts& parts, int goalVariant, int obstacle);
void BuildHumanCharacter(GameSceneParts& parts);  // the player's character
void BuildOpponent(GameSceneParts& parts);        // the computer's character, or player 2's
// The controller that turns a person's controls into commands for the character on `rig`.
Character2DController& AddPersonControls(GameSceneParts& parts, const CharacterRig& rig);
void BuildMatchHud(GameSceneParts& parts);        // labels, controls, item buttons, pause panel, scenery
class GetHead_Shoe;
// Online: the view that draws the room's match and sends the own commands, wired to the parts.
void BuildOnlineView(GameSceneParts& parts, GetHead_Shoe* dress);

// The score board at the top of the match: the clock between both sides' goals, and each side's
// head picture and name outward from it.
struct ScoreBoard {
  Label* clock = nullptr;
  Label* goalsLeft = nullptr;
  Label* goalsRight = nullptr;
  Image* headLeft = nullptr;
  Image* headRight = nullptr;
  Label* nameLeft = nullptr;
  Label* nameRight = nullptr;
};
ScoreBoard BuildScoreBoard(GameObject& canvas);
