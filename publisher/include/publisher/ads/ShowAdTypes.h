#pragma once
// Registers the button ad registry (ShowADManager, the "ADList" asset) and the scene ad triggers (ShowADOnPlay,
// ShowADOnAnyWhere, ShowADOnFinish, ClickAD, OV_ClickAD).
namespace rc {
class TypeRegistry;
}

void registerShowAdTypes(rc::TypeRegistry& types);
