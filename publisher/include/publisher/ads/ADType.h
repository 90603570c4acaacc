#pragma once
// ADType: the nine categories of the button ad list. The value is also the index of the category's list in the
// "btnManager" asset, so the order is part of the file format.
#include <array>
#include <string>
#include <utility>
#include <vector>

enum class ADType : int {
  OV都弹广告按钮 = 0,  // both the OPPO and the VIVO ad
  OPPO广告的按钮 = 1,  // OPPO ad
  VIVO广告的按钮 = 2,  // VIVO ad
  测试原生的按钮 = 3,  // native ad test
  测试插屏的按钮 = 4,  // interstitial ad test
  游戏操作的按钮 = 5,  // gameplay control: the gameplay ad, never the anywhere ad
  激励广告的按钮 = 6,  // rewarded-ad button: no ad of its own, never the anywhere ad
  不接广告的按钮 = 7,  // takes no ad at all
  更新列表的按钮 = 8,  // refreshes the registered widgets
};

inline constexpr int kADTypeCount = 9;

// The enumerator's own name ("OV都弹广告按钮" ...): the label of the category's list and the tip texts' wording.
inline const std::string& adTypeName(ADType type) {
  static const std::array<std::string, kADTypeCount> names = {"OV都弹广告按钮", "OPPO广告的按钮", "VIVO广告的按钮",
                                                              "测试原生的按钮", "测试插屏的按钮", "游戏操作的按钮",
                                                              "激励广告的按钮", "不接广告的按钮", "更新列表的按钮"};
  int i = static_cast<int>(type);
  static const std::string unknown;
  return i >= 0 && i < kADTypeCount ? names[static_cast<size_t>(i)] : unknown;
}

// (name, value) pairs for enum fields in files.
inline std::vector<std::pair<std::string, int>> adTypeNames() {
  std::vector<std::pair<std::string, int>> out;
  for (int i = 0; i < kADTypeCount; ++i) out.emplace_back(adTypeName(static_cast<ADType>(i)), i);
  return out;
}
