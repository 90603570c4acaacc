// Registers the UI component types and installs the UI service.
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/ActivateOnClick.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

namespace rc {

// The strings are the registry's keys and need not match the C++ members: "isOn" is bound to
// isOn_. Base types are registered ahead of the types that name them as second template argument,
// and those list only the fields they add.
void registerUiTypes(TypeRegistry& types) {
  // UiSystem sorts root canvases by this value, so a higher one is drawn later and hit first.
  types.component<Canvas>("Canvas").field("sortingOrder", &Canvas::sortingOrder);
  // Each enum name is paired with its number, so the pairs must follow the enum if its values
  // change.
  types.component<CanvasScaler>("CanvasScaler")
      .enumField("uiScaleMode", &CanvasScaler::uiScaleMode,
                 {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}})
      .field("scaleFactor", &CanvasScaler::scaleFactor)
      .field("referenceResolution", &CanvasScaler::referenceResolution)
      .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  types.component<LayoutRect>("LayoutRect")
      .field("anchorMin", &LayoutRect::anchorMin)
      .field("anchorMax", &LayoutRect::anchorMax)
      .field("pivot", &LayoutRect::pivot)
      .field("anchoredPosition", &LayoutRect::anchoredPosition)
      .field("sizeDelta", &LayoutRect::sizeDelta);

  // Image and Text name this type as their base, so colour and raycastTarget are listed here once.
  types.component<Graphic>("Graphic")
      .field("color", &Graphic::color)
      .field("raycastTarget", &Graphic::raycastTarget);
  types.component<Image, Graphic>("Image")
      .field("sprite", &Image::sprite)
      .field("preserveAspect", &Image::preserveAspect);
  // The alignment number is row * 3 + column, with rows from upper to lower and columns from left
  // to right: MiddleRight is 1 * 3 + 2 = 5.
  types.component<Text, Graphic>("Text")
      .field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .enumField("alignment", &Text::alignment,
                 {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                  {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                  {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}})
      .field("bold", &Text::bold)
      .enumField("horizontalOverflow", &Text::horizontalOverflow, {{"Wrap", 0}, {"Overflow", 1}})
      .enumField("verticalOverflow", &Text::verticalOverflow, {{"Truncate", 0}, {"Overflow", 1}})
      .field("lineSpacing", &Text::lineSpacing);
  types.component<Outline>("Outline")
      .field("effectColor", &Outline::effectColor)
      .field("effectDistance", &Outline::effectDistance);

  // UiSystem picks among these three colours at each draw; with targetGraphic unset it tints a
  // Graphic on the widget's own object.
  types.component<Selectable>("Selectable")
      .field("interactable", &Selectable::interactable)
      .field("targetGraphic", &Selectable::targetGraphic)
      .field("normalColor", &Selectable::normalColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor);
  // Adds no fields, but still needs its own entry to be known by name.
  types.component<Button, Selectable>("Button");
  types.component<Toggle, Selectable>("Toggle")
      .field("isOn", &Toggle::isOn_)
      .field("graphic", &Toggle::graphic);
  // The range and value are bound directly to the members, so a write through these pointers runs
  // no Slider code.
  types.component<Slider, Selectable>("Slider")
      .field("minValue", &Slider::min_)
      .field("maxValue", &Slider::max_)
      .field("value", &Slider::value_)
      .field("wholeNumbers", &Slider::wholeNumbers_)
      .enumField("direction", &Slider::direction,
                 {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}})
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect);
  types.component<ActivateOnClick>("ActivateOnClick")
      .field("target", &ActivateOnClick::target)
      .field("active", &ActivateOnClick::active);
}

// The UiSystem constructor looks up Graphics once and does not try again, so this must run after
// Graphics is added. The engine takes ownership.
void installUiServices(Engine& engine) { engine.addService(std::make_unique<UiSystem>(engine)); }

}  // namespace rc
