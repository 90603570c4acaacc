/*
 * Takes the player from the home panel through a loading panel into the first game scene, then
 * opens the pause panel with one line of text. The start button runs StartGame, which closes the
 * panels and starts the LoadFirstScene routine; the first canvas is kept across loads, so it is
 * still there when the new scene arrives. Other code opens or closes the panels through the static
 * events ShowPausePanel and ALL_Quon_Panel_Close.
 */
#include "publisher/panels/Quon_CanvasController.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "publisher/ads/QuonADManager.h"

rc::Ref<Quon_CanvasController> Quon_CanvasController::instance;
Quon_Event Quon_CanvasController::ALL_Quon_Panel_Close;
PauseEvent Quon_CanvasController::ShowPausePanel;

void Quon_CanvasController::reset() {
  if (object().name() != "Quon_Canvas") object().setName("Quon_Canvas");
  rc::Canvas* canvas = getComponent<rc::Canvas>();
  if (!canvas) canvas = &object().addComponent<rc::Canvas>();
  canvas->sortingOrder = 32767;
}

void Quon_CanvasController::start() {
  ALL_Quon_Panel_Close.connect(this, [this] { closeallPanel(); });
  ShowPausePanel.connect(this, [this](const std::string& info) { ShowPauseInfo(info); });
  if (!instance) {
    instance = this;
    engine().keepAcrossLoads(object());
  } else {
    engine().destroy(object());
  }
  if (LoadingSlider) LoadingSlider->setInteractable(false);
  // Closes whatever the scene left open, here and in other listeners; HomePanel must be shown
  // after it, or it would be closed as well.
  ALL_Quon_Panel_Close.emit();
  if (StartButton) StartButton->onClick.connect(this, [this] { StartGame(); });
  show(HomePanel, true);
}

// Both events are static and outlive the canvas, so its listeners have to go with it.
void Quon_CanvasController::onDestroy() {
  ALL_Quon_Panel_Close.disconnect(this);
  ShowPausePanel.disconnect(this);
}

void Quon_CanvasController::StartGame() {
  ALL_Quon_Panel_Close.emit();
  show(LoadingPanel, true);
  startRoutine(LoadFirstScene());
}

void Quon_CanvasController::ShowPauseInfo(const std::string& str) {
  QuonADManager::ShowOPPO();
  QuonADManager::ShowVIVO();
  show(PausePanel, true);
  if (_infoText) _infoText->setText(str);
}

void Quon_CanvasController::closeallPanel() {
  show(HomePanel, false);
  show(LoadingPanel, false);
  show(PausePanel, false);
}

// Moves the bar while the scene loads, keeps the loading panel up for at least MINI_LOADING_TIME,
// then reports that the game is entered. A load that takes 1.2 s with a minimum of 3 waits another
// 1.8 s.
rc::Routine Quon_CanvasController::LoadFirstScene() {
  float loadTime = 0;
  async = engine().loadSceneAsync(1);
  while (!async->isDone()) {
    float progress = async->progress();
    progressValue = progress < 0.9f ? progress : 1.0f;  // the bar jumps to full at 90 %
    if (LoadingSlider) LoadingSlider->setValue(progressValue);
    co_await rc::nextFrame();
    loadTime += engine().clock().deltaTime();
  }
  // A failed load also ends the loop above, so success has to be checked separately.
  if (async->failed()) {
    // Nothing was entered: announcing "进入游戏" would lie. Back to the start button so the player can retry.
    rc::Log::error("Quon_Canvas: the first game scene (build index 1) did not load; back to the home panel");
    ALL_Quon_Panel_Close.emit();
    show(HomePanel, true);
    co_return;
  }
  if (loadTime < MINI_LOADING_TIME) {
    // Holds the loaded scene still behind the loading panel; the wait counts real seconds because
    // game time no longer advances.
    engine().clock().setTimeScale(0);
    co_await rc::realSeconds(MINI_LOADING_TIME - loadTime);
  }
  // Must come before the pause panel opens: a Quon_PausePanelController on that panel saves the
  // scale it finds, and would give back 0 on closing.
  engine().clock().setTimeScale(1);
  ALL_Quon_Panel_Close.emit();
  ShowPausePanel.emit("进入游戏");
}

RC_REGISTRATION(Quon_CanvasController) {
  types.component<Quon_CanvasController>("Quon_CanvasController")
      .field("MINI_LOADING_TIME", &Quon_CanvasController::MINI_LOADING_TIME,
             "seconds the loading panel stays up at least")
      .field("HomePanel", &Quon_CanvasController::HomePanel, "the panel with the start button")
      .field("LoadingPanel", &Quon_CanvasController::LoadingPanel,
             "the panel with the progress bar, shown while the first game scene loads")
      .field("PausePanel", &Quon_CanvasController::PausePanel,
             "the panel with one line of information, opened after loading")
      .field("StartButton", &Quon_CanvasController::StartButton, "starts loading build index 1")
      .field("LoadingSlider", &Quon_CanvasController::LoadingSlider, "display only")
      .field("_infoText", &Quon_CanvasController::_infoText, "the pause panel's line of information")
      .field("progressValue", &Quon_CanvasController::progressValue, "progress last put on the bar, 0..1")
      .message("StartGame", &Quon_CanvasController::StartGame)
      .message("closeallPanel", &Quon_CanvasController::closeallPanel);
}
