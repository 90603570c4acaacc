#include "app/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace rc::app {

Vec2 GameWindow::fit(Rect usable, int strip, Frame frame) {
  const float width = usable.w - static_cast<float>(frame.left + frame.right);
  const float height = usable.h - static_cast<float>(frame.top + frame.bottom) - static_cast<float>(strip);
  float scale = std::min({1.0f, width / kGameWidth, height / kGameHeight});
  // A display too small for any game above the strip still gets a window the player can enlarge.
  scale = std::max(scale, 1.0f / kGameHeight);
  return {std::max(1.0f, std::floor(kGameWidth * scale)),
          std::max(1.0f, std::floor(kGameHeight * scale)) + static_cast<float>(strip)};
}

Vec2 GameWindow::toOutput(Vec2 window, Vec2 output, Vec2 at) {
  return {at.x * output.x / std::max(window.x, 1.0f), at.y * output.y / std::max(window.y, 1.0f)};
}

namespace {

Rect usableOf(int display) {
  SDL_Rect r{0, 0, GameWindow::kGameWidth, GameWindow::kGameHeight};
  if (SDL_GetDisplayUsableBounds(display, &r) != 0) SDL_GetDisplayBounds(display, &r);
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
}

}  // namespace

Result<std::unique_ptr<GameWindow>> GameWindow::open(bool phone, bool fullscreen, int strip) {
  std::unique_ptr<GameWindow> window(new GameWindow(phone));
  if (!window->create(fullscreen, strip)) return Error(SDL_GetError());
  return window;
}

GameWindow::GameWindow(bool phone) : phone_(phone) {}

bool GameWindow::create(bool fullscreen, int strip) {
  // The window opens on the first display (the desktop's primary one), inside its usable area; the window
  // manager's frame is not known before the window is shown, so keepFitted() takes it into account after.
  const Rect usable = usableOf(0);
  const Vec2 size = phone_ ? Vec2{kGameWidth, kGameHeight + static_cast<float>(strip)} : fit(usable, strip);
  const int x = static_cast<int>(usable.x + std::floor((usable.w - size.x) / 2));
  const int y = static_cast<int>(usable.y + std::floor((usable.h - size.y) / 2));
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (phone_ || fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (!phone_) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow("Ricochet", phone_ ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : x,
                             phone_ ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : y, static_cast<int>(size.x),
                             static_cast<int>(size.y), flags);
  if (!window_) return false;
  fittedStrip_ = strip;
  if (!phone_) {
    Log::info("window: " + std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)) +
              " in the display's usable " + std::to_string(static_cast<int>(usable.w)) + "x" +
              std::to_string(static_cast<int>(usable.h)) + (fullscreen ? ", fullscreen" : ""));
  }
  return true;
}

GameWindow::~GameWindow() {
  if (window_) SDL_DestroyWindow(window_);
}

bool GameWindow::fullscreen() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN); }

void GameWindow::toggleFullscreen() {
  if (!window_ || phone_) return;
  const bool on = !fullscreen();
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::warning(std::string("window: fullscreen could not be ") + (on ? "entered" : "left") + ": " + SDL_GetError());
    return;
  }
  Log::info(on ? "window: fullscreen" : "window: windowed");
}

Rect GameWindow::usableBounds() const {
  const int display = SDL_GetWindowDisplayIndex(window_);
  return usableOf(display >= 0 ? display : 0);
}

GameWindow::Frame GameWindow::frame() const {
  Frame f{0, 0, 0, 0};
  if (SDL_GetWindowBordersSize(window_, &f.top, &f.left, &f.bottom, &f.right) != 0) return {0, 0, 0, 0};
  return f;
}

void GameWindow::keepFitted(int strip) {
  if (!window_ || phone_ || fullscreen()) return;
  const Frame f = frame();
  const bool frameChanged = f.left != fittedFrame_.left || f.right != fittedFrame_.right || f.top != fittedFrame_.top ||
                            f.bottom != fittedFrame_.bottom;
  // A strip that appears (the console, made at the first frame) is given room once; later changes of its
  // height (the console opened or closed) leave the window as the player has it, and the game letterboxes.
  const bool stripAppeared = fittedStrip_ == 0 && strip > 0;
  if (frameChanged || stripAppeared) place(strip);
}

void GameWindow::place(int strip) {
  const Rect usable = usableBounds();
  const Frame f = frame();
  const Vec2 size = fit(usable, strip, f);
  SDL_SetWindowSize(window_, static_cast<int>(size.x), static_cast<int>(size.y));
  const float spareX = usable.w - size.x - static_cast<float>(f.left + f.right);
  const float spareY = usable.h - size.y - static_cast<float>(f.top + f.bottom);
  SDL_SetWindowPosition(window_, static_cast<int>(usable.x + static_cast<float>(f.left) + std::floor(spareX / 2)),
                        static_cast<int>(usable.y + static_cast<float>(f.top) + std::floor(spareY / 2)));
  fittedStrip_ = strip;
  fittedFrame_ = f;
}

Vec2 GameWindow::toOutput(int x, int y) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  int ow = ww, oh = wh;  // no renderer yet: nothing is drawn, and window units are as good as any
  if (SDL_Renderer* sdl = SDL_GetRenderer(window_)) SDL_GetRendererOutputSize(sdl, &ow, &oh);
  return toOutput({static_cast<float>(ww), static_cast<float>(wh)}, {static_cast<float>(ow), static_cast<float>(oh)},
                  {static_cast<float>(x), static_cast<float>(y)});
}

}  // namespace rc::app
