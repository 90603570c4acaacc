#pragma once
// ChainController: the scripting handle of a chain (Chain::chainController). Owned by its chain and valid as
// long as the chain; reads and writes the chain's coiling speeds and snaps it off its anchors.
class Chain;

class ChainController {
public:
  explicit ChainController(Chain& chain) : chain_(chain) {}

  float coilASpeed() const;
  void coilASpeed(float speed);
  float coilBSpeed() const;
  void coilBSpeed(float speed);
  void snapOffA();
  void snapOffB();

private:
  Chain& chain_;
};
