#pragma once
// ChainLayout: the chain's authoring layout as an operation of `ricochet author` (--layout-chain OBJECT SCENE),
// for a platform without a level editor.
//
// On a built scene that was never brought live (nothing in it wakes up, no level starts), the Chain on the
// object named OBJECT is laid out between its anchors — placeholders made if missing, the chain rebuilt from
// scratch when its template list changed since the last layout, else laid out again over its stored parts —
// and its body settings are applied to every part. The author command writes the scene back; a second run
// over its own output changes nothing, since the layout depends only on what the file holds.
#include <string>

namespace rc {
class Engine;
class Scene;
}  // namespace rc

namespace rc::app {

// Returns "" on success, else what went wrong: no object of that name carries a Chain, several do, the layout
// logged an error (a template it cannot measure, a template id out of range, a bad scale), or it made no part.
std::string layoutChain(Engine& engine, Scene& scene, const std::string& object);

}  // namespace rc::app
