#include "app/Menu.h"

static StaticReset resetMenu([] {
  Menu::instance = nullptr;
  Menu::mode = Menu::MODE::WORLDCUP;
  Menu::isLoadding = false;
  Menu::isTraining = false;
});
