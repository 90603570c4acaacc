/*
 * Registers the panels' component types in one call; Quon_CanvasController is left out here
 * because registerLoadingCanvasTypes registers it.
 */
#include "publisher/panels/PanelTypes.h"

#include "platform/core/TypeRegistry.h"

void registerPanelTypes(rc::TypeRegistry& types) {
  RC_RUN_REGISTRATION(Quon_PausePanelManager);
  RC_RUN_REGISTRATION(Quon_PausePanelController);
  RC_RUN_REGISTRATION(TipTimer);
  RC_RUN_REGISTRATION(Quon_BgmManager);
  RC_RUN_REGISTRATION(Quon_MusicSetting);
  RC_RUN_REGISTRATION(PlayVideoIcon);
  RC_RUN_REGISTRATION(EmailManager);
  RC_RUN_REGISTRATION(MoreGameManager);
  RC_RUN_REGISTRATION(PolicyManager);
  RC_RUN_REGISTRATION(BadWordTest);
}
