#pragma once
// BtnList: one category's list of widget object names in the ad list asset.
//
// `name` (the category's enumerator name) and `按钮列表` are stored in the file; `m_adType` is not: the asset
// loader sets it from the list's position. Plain data, owned by its ADList.
#include <string>
#include <vector>

#include "publisher/ads/ADType.h"

class BtnList {
public:
  BtnList() = default;  // for the file reader; ADList::validate gives it its category
  explicit BtnList(ADType ListName);

  std::string name;                          // label: the category's enumerator name
  ADType m_adType = ADType::OV都弹广告按钮;  // the category; not stored
  std::vector<std::string> 按钮列表;         // object names of the widgets in this category

  bool Contains(const std::string& btn_name) const;
  // Appends, also a name already present.
  void Add(const std::string& btn_name);
  // Removes the first occurrence, if any.
  void Remove(const std::string& btn_name);
  ADType adType() const { return m_adType; }
};
