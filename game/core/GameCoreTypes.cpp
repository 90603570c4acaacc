#include "game/core/GameCoreTypes.h"

#include "game/core/AimContact.h"
#include "game/core/AimHint.h"
#include "game/core/BulletScript.h"
#include "game/core/Butt.h"
#include "game/core/GameManager.h"
#include "game/core/Jov_DetectButton.h"
#include "game/core/Jov_GameOver.h"
#include "game/core/Jov_HUD.h"
#include "game/core/HintGhost.h"
#include "game/core/Jov_InGameUI.h"
#include "game/core/Jov_InputController.h"
#include "game/core/Jov_Inputsc.h"
#include "game/core/Jov_JoyStick.h"
#include "game/core/EndingSummary.h"
#include "game/core/Jov_LevelComplete.h"
#include "game/core/Jov_LevelData.h"
#include "game/core/LevelHints.h"
#include "game/core/Jov_ReboundScript.h"
#include "game/core/PlayerControl.h"
#include "game/core/ShotTrail.h"
#include "game/core/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Asset.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/render/Camera.h"
#include "platform/render/PolylineDrawer.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/Text.h"

void registerGameCoreTypes(rc::TypeRegistry& types) {
  types.asset<Jov_LevelData>("Jov_LevelData").field("bulletsc", &Jov_LevelData::bulletsc);
  types.asset<LevelHints>("LevelHints").field("hints", &LevelHints::hints);

  types.component<GameManager>("GameManager")
      .field("SoundTemplate", &GameManager::SoundTemplate)
      .field("ShootLaser", &GameManager::ShootLaser)
      .field("InGameUITemplate", &GameManager::InGameUITemplate)
      .field("StickManCount", &GameManager::StickManCount)
      .field("currentShot", &GameManager::currentShot)
      .field("CursorPos", &GameManager::CursorPos)
      .field("levelData", &GameManager::levelData)
      .field("enemycolor", &GameManager::enemycolor)
      .field("bullet", &GameManager::bullet)
      .field("BoxDestroyEffecrt", &GameManager::BoxDestroyEffecrt)
      .field("BloodEffect", &GameManager::BloodEffect)
      .field("gameOverbool", &GameManager::gameOverbool)
      .field("gameWinBool", &GameManager::gameWinBool)
      .field("shotBudget", &GameManager::shotBudget)
      .field("levelName", &GameManager::levelName)
      .field("levelHint", &GameManager::levelHint)
      .field("par", &GameManager::par)
      .field("shotsFired", &GameManager::shotsFired)
      .field("lossReason", &GameManager::lossReason)
      .order(GameManager::kExecutionOrder);

  types.component<SoundController>("SoundController")
      .field("StickmanhitSound", &SoundController::StickmanhitSound)
      .field("ShootSound", &SoundController::ShootSound)
      .field("ExplosionSound", &SoundController::ExplosionSound)
      .field("MetalhitSound", &SoundController::MetalhitSound)
      .field("GroundHit", &SoundController::GroundHit)
      .field("WoodBrokeSound", &SoundController::WoodBrokeSound);

  types.component<AimHint>("AimHint")
      .field("From", &AimHint::From)
      .field("To", &AimHint::To)
      .field("period", &AimHint::period)
      .field("delay", &AimHint::delay);

  types.component<Jov_HUD>("Jov_HUD")
      .field("gameManager", &Jov_HUD::gameManager)
      .order(Jov_HUD::kExecutionOrder);  // after the gun: why in Jov_HUD.h

  types.component<HintGhost>("HintGhost").field("aim", &HintGhost::aim).field("stretch", &HintGhost::stretch)
      .field("markerReach", &HintGhost::markerReach);

  types.component<AimContact>("AimContact")
      .field("FirePos", &AimContact::FirePos)
      .field("AimLine", &AimContact::AimLine)
      .field("Marker", &AimContact::Marker);
  types.component<PlayerControl>("PlayerControl")
      .field("CannonDir", &PlayerControl::CannonDir)
      .field("Cursor", &PlayerControl::Cursor)
      .field("FirePos", &PlayerControl::FirePos)
      .field("timeBetweenBirdSpawn", &PlayerControl::timeBetweenBirdSpawn)
      .field("gameManager", &PlayerControl::gameManager)
      .field("pos", &PlayerControl::pos)
      .field("linerend", &PlayerControl::linerend)
      .field("HandDirections", &PlayerControl::HandDirections)
      .field("SoundControl", &PlayerControl::SoundControl)
      .field("LazerObj", &PlayerControl::LazerObj)
      .field("cursor", &PlayerControl::cursor)
      .field("currentFireTime", &PlayerControl::currentFireTime)
      .field("HitEffect", &PlayerControl::HitEffect);

  types.component<Jov_DetectButton>("Jov_DetectButton").field("Cursor", &Jov_DetectButton::Cursor);
  types.component<Jov_JoyStick>("Jov_JoyStick")
      .field("bgimage", &Jov_JoyStick::bgimage)
      .field("joystickimage", &Jov_JoyStick::joystickimage)
      .field("inputvector3", &Jov_JoyStick::inputvector3)
      .field("Cursorpos", &Jov_JoyStick::Cursorpos);
  types.component<Jov_InputController>("Jov_InputController");
  types.component<Jov_Inputsc>("Jov_Inputsc")
      .field("MainCam", &Jov_Inputsc::MainCam)
      .field("myRectT", &Jov_Inputsc::myRectT)
      .field("result", &Jov_Inputsc::result);

  types.component<BulletScript>("BulletScript")
      .field("deactivateTime", &BulletScript::deactivateTime)
      .field("gameManager", &BulletScript::gameManager)
      .field("currenttime", &BulletScript::currenttime)
      .field("msk", &BulletScript::msk);
  types.component<ShotTrail>("ShotTrail")
      .field("target", &ShotTrail::target)
      .field("length", &ShotTrail::length)
      .field("fadeTime", &ShotTrail::fadeTime)
      .field("width", &ShotTrail::width)
      .field("color", &ShotTrail::color);
  types.component<Jov_ReboundScript>("Jov_ReboundScript").field("Poolname", &Jov_ReboundScript::Poolname);
  types.component<Butt>("Butt").field("obj", &Butt::obj).message("MoveObject", &Butt::MoveObject);

  types.component<Jov_InGameUI>("Jov_InGameUI")
      .field("gameManager", &Jov_InGameUI::gameManager)
      .field("HudUI", &Jov_InGameUI::HudUI)
      .field("GameOverUi", &Jov_InGameUI::GameOverUi)
      .field("LossVignette", &Jov_InGameUI::LossVignette)
      .field("GameCompleteUI", &Jov_InGameUI::GameCompleteUI)
      .field("LaserCountText", &Jov_InGameUI::LaserCountText)
      .field("LossReasonText", &Jov_InGameUI::LossReasonText)
      .field("SoundIcon", &Jov_InGameUI::SoundIcon)
      .field("EndingUI", &Jov_InGameUI::EndingUI)
      .field("TitleText", &Jov_InGameUI::TitleText)
      .field("IdeaText", &Jov_InGameUI::IdeaText)
      .field("HintButton", &Jov_InGameUI::HintButton)
      .message("SoundToggle", &Jov_InGameUI::SoundToggle)
      .message("Shoot", &Jov_InGameUI::Shoot)
      .message("Restart", &Jov_InGameUI::Restart)
      .message("NextLevel", &Jov_InGameUI::NextLevel)
      .message("HomeButton", &Jov_InGameUI::HomeButton)
      .message("Levels", &Jov_InGameUI::Levels)
      .message("SoundOn", &Jov_InGameUI::SoundOn)
      .message("SoundOff", &Jov_InGameUI::SoundOff)
      .message("BuyHint", &Jov_InGameUI::BuyHint);
  types.component<Jov_GameOver>("Jov_GameOver");
  types.component<Jov_LevelComplete>("Jov_LevelComplete")
      .field("gameManager", &Jov_LevelComplete::gameManager)
      .field("StarImages", &Jov_LevelComplete::StarImages)
      .field("MessageText", &Jov_LevelComplete::MessageText)
      .field("stars", &Jov_LevelComplete::stars);
  types.component<EndingSummary>("EndingSummary")
      .field("TitleText", &EndingSummary::TitleText)
      .field("MessageText", &EndingSummary::MessageText);
}
