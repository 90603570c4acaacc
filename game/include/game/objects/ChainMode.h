#pragma once
// ChainMode: how a chain picks the template of each new part.
enum class ChainMode {
  None = 0,    // every part uses the chain's templateId
  Queue = 1,   // templates follow each other in list order, starting at queueOffset
  Random = 2,  // random templates
};
