#pragma once
// ADList: the ad list asset, resource "btnManager" (assets/resources/btnManager.json, type "ADList").
//
//   { "type": "ADList", "关闭Log": false, "打印按钮名字": true, "接口Log": false,
//     "按钮列表": [ { "name": "OV都弹广告按钮", "按钮列表": ["ExitButton"] }, ... nine lists ... ] }
//
// The three switches are stored for the publisher's tools; nothing here reads them. The lists are one per
// category, at the category's value.
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "publisher/ads/BtnList.h"

class ADList {
public:
  ADList();  // nine empty lists, categories 0 to 8 in order

  bool 关闭Log = false;
  bool 打印按钮名字 = true;
  bool 接口Log = false;
  std::vector<BtnList> 按钮列表;

  // Checks what the registry relies on: exactly nine lists, each labelled with its category's name (an empty
  // label is taken as the right one). Gives every list its category. Fails saying what is wrong.
  rc::Result<void> validate();

  BtnList& list(ADType type) { return 按钮列表[static_cast<size_t>(type)]; }
  const BtnList& list(ADType type) const { return 按钮列表[static_cast<size_t>(type)]; }
};
