/*
 * Runs the registration of the menu's types, one line for each. A type added to the menu needs its
 * own line here to reach the registry.
 */
#include "game/menu/MenuTypes.h"

#include "platform/core/TypeRegistry.h"

void registerMenuTypes(rc::TypeRegistry& types) {
  RC_RUN_REGISTRATION(BackKey);
  RC_RUN_REGISTRATION(ClickSound);
  RC_RUN_REGISTRATION(MainMenu);
  RC_RUN_REGISTRATION(Jov_Levels);
  RC_RUN_REGISTRATION(LevelChapters);
  RC_RUN_REGISTRATION(LevelGridPager);
  RC_RUN_REGISTRATION(Jov_LevelUnlock);
  RC_RUN_REGISTRATION(Jov_ButtonScript);
  RC_RUN_REGISTRATION(LevelSelection);
  RC_RUN_REGISTRATION(ButtonAction);
  RC_RUN_REGISTRATION(LaunchRoute);
}
