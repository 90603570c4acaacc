/*
 * Ties string keys to member pointers so that components can be authored and called by name. Each
 * type is registered in one chain: the component name, then its fields, then the methods reachable
 * as messages. The click handlers that Quon_PausePanelManager connects to its own buttons are left
 * out.
 */
#include "publisher/panels/PanelTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "publisher/panels/BadWordTest.h"
#include "publisher/panels/EmailManager.h"
#include "publisher/panels/MoreGameManager.h"
#include "publisher/panels/PlayVideoIcon.h"
#include "publisher/panels/PolicyManager.h"
#include "publisher/panels/Quon_BgmManager.h"
#include "publisher/panels/Quon_MusicSetting.h"
#include "publisher/panels/Quon_PausePanelController.h"
#include "publisher/panels/Quon_PausePanelManager.h"
#include "publisher/panels/TipTimer.h"

void registerPanelTypes(rc::TypeRegistry& types) {
  using M = Quon_PausePanelManager;
  // The type takes its name from the constant that also names the object, so the two cannot drift
  // apart. ShowTip is overloaded, so the cast picks the version with a single string; without it
  // the member pointer would be ambiguous.
  types.component<M>(M::kObjectName)
      .field("健康提示", &M::健康提示)
      .field("宣传图", &M::宣传图)
      .field("定时提示", &M::定时提示)
      .field("TipDelay", &M::TipDelay)
      .field("跨场景展示", &M::跨场景展示)
      .field("TipPanel", &M::TipPanel)
      .field("TipPanelText", &M::TipPanelText)
      .field("PausePanel", &M::PausePanel)
      .field("m_TimeScale", &M::m_TimeScale)
      .message("ShowTip", static_cast<void (M::*)(const std::string&)>(&M::ShowTip))
      .message("CallBack", &M::CallBack);
  // PauseTimeScale is overwritten with the current time scale at each opening, so an authored
  // value lasts only until then.
  types.component<Quon_PausePanelController>("Quon_PausePanelController")
      .field("PauseTimeScale", &Quon_PausePanelController::PauseTimeScale);
  types.component<TipTimer>("TipTimer")
      .field("TipPanel", &TipTimer::TipPanel)
      .field("Confirm_btn", &TipTimer::Confirm_btn)
      .field("Confirm_Text", &TipTimer::Confirm_Text);

  // awake() looks _aud up again on the same object, and the result replaces an authored reference.
  types.component<Quon_BgmManager>("Quon_BgmManager")
      .field("_aud", &Quon_BgmManager::_aud)
      .field("_backGroundMusic", &Quon_BgmManager::_backGroundMusic);
  types.component<Quon_MusicSetting>("Quon_MusicSetting")
      .field("_BGMController", &Quon_MusicSetting::_BGMController)
      .field("_volumeValue", &Quon_MusicSetting::_volumeValue)
      .field("_volumeSlider", &Quon_MusicSetting::_volumeSlider);
  types.component<PlayVideoIcon>("PlayVideoIcon").field("_chi", &PlayVideoIcon::_chi);

  types.component<EmailManager>("EmailManager")
      .field("EmailNum", &EmailManager::EmailNum)
      .field("TestValue", &EmailManager::TestValue)
      .message("setEmail", &EmailManager::setEmail);
  // The message key is the text that onEnable() hands to the host as the method to answer; both
  // must change together. The same holds for setPolicy below.
  types.component<MoreGameManager>("MoreGameManager")
      .field("TestValue", &MoreGameManager::TestValue)
      .message("setMoreGame", &MoreGameManager::setMoreGame);
  types.component<PolicyManager>("PolicyManager")
      .field("TestValue", &PolicyManager::TestValue)
      .message("setPolicy", &PolicyManager::setPolicy);

  // BadWordList is built at run time and never authored.
  types.component<BadWordTest>("BadWordTest").field("badWordText", &BadWordTest::badWordText);
}
