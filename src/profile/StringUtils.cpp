/*
 * Builds the indexed key names of the profile store and, through a StaticReset, puts both survival
 * item counts back to 3.
 */
#include "profile/StringUtils.h"

#include "platform/SceneObjects.h"

static StaticReset resetStringUtils([] { StringUtils::ResetStatics(); });

void StringUtils::ResetStatics() {
  item_ice_survival = 3;
  item_x2_survival = 3;
}

std::string StringUtils::Key(const std::string& base, int i) { return base + std::to_string(i); }

std::string StringUtils::Key2(const std::string& base, int r, int c) {
  return base + std::to_string(r) + "," + std::to_string(c) + "]";
}
