/*
 * Maps the ad choices to names and back to values, so that a component field can be stored by
 * name.
 */
#pragma once
// ADClass: which host method a ClickAD press asks for. The enumerator names are the host method names.
#include <array>
#include <string>
#include <utility>
#include <vector>

enum class ADClass : int {
  ShowTestNative = 0,
  ShowTestTable = 1,
  ShowADOnPlay = 2,
  ShowADOnAnyWhere = 3,
  ShowOPPO = 4,
  ShowVIVO = 5,
  ShowOV = 6,
};

inline constexpr int kADClassCount = 7;

inline const std::string& adClassName(ADClass c) {
  // Indexed by enumerator value, so the order must follow the enum, and a new entry also needs
  // kADClassCount raised.
  static const std::array<std::string, kADClassCount> names = {
      "ShowTestNative", "ShowTestTable", "ShowADOnPlay", "ShowADOnAnyWhere", "ShowOPPO", "ShowVIVO", "ShowOV"};
  int i = static_cast<int>(c);
  static const std::string unknown;
  // Values outside 0 to 6 get the static fallback, so the returned reference stays valid.
  return i >= 0 && i < kADClassCount ? names[static_cast<size_t>(i)] : unknown;
}

inline std::vector<std::pair<std::string, int>> adClassNames() {
  std::vector<std::pair<std::string, int>> out;
  for (int i = 0; i < kADClassCount; ++i) out.emplace_back(adClassName(static_cast<ADClass>(i)), i);
  return out;
}
