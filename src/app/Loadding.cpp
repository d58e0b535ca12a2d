#include "app/Loadding.h"

static StaticReset resetLoadding([] {
  Loadding::leftOrRight = 1;
  Loadding::teamPlayer = 1;
  Loadding::teamAI = 2;
});
