#include "windows/BuildUIView.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutElement.h"
#include "framework/lang/UtilUi.h"
#include "framework/msg/Send.h"
#include "framework/refdata/EnumNames.h"
#include "model/builditem/BuildItemData.h"
#include "model/factory/FactoryMgr.h"
#include "windows/AdsHooks.h"
#include "windows/BuildUIPresenter.h"
#include "windows/WindowUtil.h"

namespace {
constexpr const char* kOwner = "BuildUI";
}

ResItem::ResItem(engine::GameObject* go) {
    ItemGO = go;
    Trans = go ? &go->transform() : nullptr;
    imgIcon = WindowUtil::Find<engine::ui::Image>(go, "img", kOwner, "image");
    txtDes = WindowUtil::Find<engine::ui::Text>(go, "Text", kOwner, "text");
}

void ResItem::SetData(BuildItemData* data, EnumCurrencyType type) {
    buildItemData = data;
    CurrencyType = type;
    Util::SetSprite(imgIcon.Get(), EnumName(type),
                    engine::Format("UI/Material_w{0}", FactoryMgr::Instance().CurFactoryID()), false);
    Refresh();
    WindowUtil::SetActive(ItemGO.Get(), true);
}

void ResItem::Refresh() {
    if (!buildItemData) return;
    std::string des = buildItemData->GetProgressDes(CurrencyType).value_or("");
    if (des == shown_) return;
    shown_ = des;
    if (auto* t = txtDes.Get()) t->SetText(des);
}

void ResItem::ClearData() {
    buildItemData = nullptr;
    shown_.clear();
    WindowUtil::SetActive(ItemGO.Get(), false);
}

void BuildUIView::Init(BuildUIPresenter* owner) {
    buildUI = owner;
    if (setUp_) return;
    setUp_ = true;
    using WindowUtil::Find;
    engine::GameObject* go = &gameObject();
    contentGO = WindowUtil::FindObject(go, "content", kOwner);
    transLayout = Find<engine::ui::RectTransform>(go, "content/layout", kOwner, "rect");
    contentSizeFitterLayout =
        Find<engine::ui::ContentSizeFitter>(go, "content/layout", kOwner, "size fitter");
    imgFill = Find<engine::ui::Image>(go, "content/layout/bg/fill", kOwner, "fill image");
    resItemTemplate = WindowUtil::FindObject(go, "content/layout/ResItem", kOwner);
    btnBoost = Find<engine::ui::EventTrigger>(go, "content/Boost", kOwner, "event trigger");
    transBoost = Find<engine::ui::RectTransform>(go, "content/Boost", kOwner, "rect");
    scheduleGO = WindowUtil::FindObject(go, "schedule", kOwner);
    imgBuildFill = Find<engine::ui::Image>(go, "schedule/fill", kOwner, "fill image");
    if (auto* b = btnBoost.Get())
        b->AddListener(engine::ui::EventTriggerType::PointerDown,
                       [this](engine::ui::PointerEventData&) { OnBtnBoostClick(); });
    WindowUtil::SetActive(resItemTemplate.Get(), false);
    for (auto* f : go->GetComponentsInChildren<engine::ui::ContentSizeFitter>(true)) {
        csfs.emplace_back(f);
        rectTransforms.emplace_back(engine::ui::RectTransform::Of(f->gameObject()));
    }
}

void BuildUIView::RefreshList(BuildItemData* data) {
    size_t n = data ? data->BuildCurrencyTypeList.size() : 0;
    size_t shown = 0;
    for (size_t i = 0; i < n; ++i) {
        EnumCurrencyType type = data->BuildCurrencyTypeList[i];
        if (type == EnumCurrencyType::None) continue;
        if (shown >= itemProxyList.size()) {
            engine::GameObject* tmpl = resItemTemplate.Get();
            auto prefab =
                tmpl ? WindowUtil::TemplateOf("Prefab/UI/BuildUI", "content/layout/ResItem") : nullptr;
            engine::GameObject* go =
                prefab ? engine::Instantiate(prefab, tmpl->transform().parent()) : nullptr;
            if (!go) break;
            itemProxyList.push_back(std::make_unique<ResItem>(go));
        }
        ResItem* row = itemProxyList[shown].get();
        // After the fill bar, in material order.
        if (auto* t = row->Trans.Get()) t->SetSiblingIndex(static_cast<int>(shown) + 2);
        row->SetData(data, type);
        ++shown;
    }
    for (size_t i = shown; i < itemProxyList.size(); ++i) itemProxyList[i]->ClearData();
    RefreshContentSizeFitter();
}

void BuildUIView::Refresh() {
    for (auto& row : itemProxyList) row->Refresh();
}

void BuildUIView::RefreshContentSizeFitter() {
    auto* layout = transLayout.Get();
    auto* boost = transBoost.Get();
    if (!layout || !boost) return;
    float h = engine::ui::LayoutUtility::GetPreferredSize(*layout, 1);
    engine::Vec2 p = boost->anchoredPosition();
    boost->SetAnchoredPosition({p.x, layout->anchoredPosition().y + h});
}

void BuildUIView::OnBtnBoostClick() {
    BuildItemData* data = buildUI ? buildUI->buildItemData : nullptr;
    if (!data) return;
    AdsHooks::Instance().OpenAdsWindow(AdsHooks::kCompleteBuild, [data] {
        // The build may have finished on its own while the video ran.
        if (data->State() == BuildingState::BuildOver) return;
        data->BuildComplete();
        Send::SendMsg(SendType::CheckBuildEnd, {MsgArg(data)});
    });
}
