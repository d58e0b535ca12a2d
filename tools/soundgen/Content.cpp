/*
 * Reduces the game's content to voices and crowds, keeping the stadiums' order, since their
 * position numbers the clips.
 */
#include "Content.h"

namespace soundgen {

Content LoadContent(const std::filesystem::path& dir) {
  const GameContent game = tools::ReadGameContent(dir);
  Content content;
  for (const HeadInfo& h : game.heads) content.heads.push_back({h.id, h.voice.pitch, h.voice.syllables});
  for (const StadiumInfo& s : game.stadiums) content.stadiums.push_back({s.crowdRoar, s.crowdChant});
  return content;
}

}  // namespace soundgen
