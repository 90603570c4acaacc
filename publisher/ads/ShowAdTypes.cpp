/*
 * Tells the type registry under which names the ad components, the list asset and their fields are
 * known. The BtnList codec is specialised ahead of registerShowAdTypes(), because the language
 * requires a specialisation to be declared before its first use, and the ADList lists consist of
 * such records.
 */
#include "publisher/ads/ShowAdTypes.h"

#include "platform/core/TypeRegistry.h"
#include "publisher/ads/ADList.h"
#include "publisher/ads/ClickAD.h"
#include "publisher/ads/OV_ClickAD.h"
#include "publisher/ads/ShowADManager.h"
#include "publisher/ads/ShowADOnAnyWhere.h"
#include "publisher/ads/ShowADOnFinish.h"
#include "publisher/ads/ShowADOnPlay.h"

// The lists inside the asset: the label and the names are stored, the category comes from the position.
template <>
struct rc::FieldTraits<BtnList> {
  static rc::FieldCodec make() {
    return rc::RecordCodec<BtnList>("BtnList").field("name", &BtnList::name).field("按钮列表", &BtnList::按钮列表).build();
  }
};

void registerShowAdTypes(rc::TypeRegistry& types) {
  types.asset<ADList>("ADList")
      .field("关闭Log", &ADList::关闭Log)
      .field("打印按钮名字", &ADList::打印按钮名字)
      .field("接口Log", &ADList::接口Log)
      .field("按钮列表", &ADList::按钮列表);
  types.component<ShowADManager>("ShowADManager");
  types.component<ShowADOnPlay>("ShowADOnPlay");
  types.component<ShowADOnAnyWhere>("ShowADOnAnyWhere");
  types.component<ShowADOnFinish>("ShowADOnFinish");
  // The enum field is registered together with the names from adClassNames(), so the two must stay
  // in step.
  types.component<ClickAD>("ClickAD")
      .enumField("_adtype", &ClickAD::_adtype, adClassNames())
      .field("弹出广告的点击次数", &ClickAD::弹出广告的点击次数);
  types.component<OV_ClickAD>("OV_ClickAD");
}
