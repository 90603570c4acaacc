/*
 * Finds names by exact match, scanning from the front.
 */
#include "publisher/ads/BtnList.h"

#include <algorithm>

BtnList::BtnList(ADType ListName) : name(adTypeName(ListName)), m_adType(ListName) {}

bool BtnList::Contains(const std::string& btn_name) const {
  return std::find(按钮列表.begin(), 按钮列表.end(), btn_name) != 按钮列表.end();
}

void BtnList::Add(const std::string& btn_name) { 按钮列表.push_back(btn_name); }

// Removing "A" from A, B, A leaves B, A.
void BtnList::Remove(const std::string& btn_name) {
  auto it = std::find(按钮列表.begin(), 按钮列表.end(), btn_name);
  if (it != 按钮列表.end()) 按钮列表.erase(it);
}
