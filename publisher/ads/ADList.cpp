/*
 * Builds and checks the button lists that ShowADManager looks widget names up in. A list's
 * position in the vector is its category, so validate ties labels to positions before the registry
 * accepts the asset.
 */
#include "publisher/ads/ADList.h"

#include "platform/core/TypeRegistry.h"

ADList::ADList() {
  for (int i = 0; i < kADTypeCount; ++i) 按钮列表.emplace_back(static_cast<ADType>(i));
}

rc::Result<void> ADList::validate() {
  // list() indexes the vector without a bounds check, so the count must match before a category is
  // looked up.
  if (按钮列表.size() != static_cast<size_t>(kADTypeCount))
    return rc::Error("\"按钮列表\" holds " + std::to_string(按钮列表.size()) + " lists; it needs " +
                     std::to_string(kADTypeCount) + ", one per category in order");
  for (int i = 0; i < kADTypeCount; ++i) {
    BtnList& l = 按钮列表[static_cast<size_t>(i)];
    const std::string& expected = adTypeName(static_cast<ADType>(i));
    // A list out of place would send every click of its names to the wrong ad.
    if (!l.name.empty() && l.name != expected)
      return rc::Error("list " + std::to_string(i) + " is labelled \"" + l.name + "\" but that place belongs to \"" +
                       expected + "\"");
    // An empty label at position 2 becomes "VIVO广告的按钮". If a later list fails, the ones already
    // passed keep these writes.
    l.name = expected;
    l.m_adType = static_cast<ADType>(i);
  }
  return {};
}

template <>
struct rc::FieldTraits<BtnList> {
  static rc::FieldCodec make() {
    return rc::RecordCodec<BtnList>("BtnList")
        .field("name", &BtnList::name)
        .field("按钮列表", &BtnList::按钮列表)
        .build();
  }
};

RC_REGISTRATION(ADList) {
  types.asset<ADList>("ADList")
      .field("关闭Log", &ADList::关闭Log, "turns the ad layer's log lines off")
      .field("打印按钮名字", &ADList::打印按钮名字, "logs the name of every button pressed")
      .field("接口Log", &ADList::接口Log, "logs every host call the ad layer makes")
      .field("按钮列表", &ADList::按钮列表, "one list of button names per ad category, in the categories' order");
}
