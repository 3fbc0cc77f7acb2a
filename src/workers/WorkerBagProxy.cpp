/*
 * Keeps a worker's unit count and the row of pooled figures that shows it in step. Changes to the
 * count go through a refresh, which drops figures from the end, adds new ones at the end, or lays
 * the existing ones out again, and then updates the carrying animation. Fly mode decides the
 * anchor and the layout: one column in the hand, two on the platform.
 */
#include "workers/WorkerBagProxy.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "flight/FlyPlatformViewProxy.h"
#include "framework/util/ObjectPool.h"
#include "model/facility/FacilityRules.h"
#include "model/factory/FactoryMgr.h"
#include "workers/PeopleViewProxy.h"
#include "workers/WorkerView.h"
#include "world/FigureStacks.h"

using engine::Vec3;

namespace {
// Local position of the first unit in the hand, and the height each further unit or layer adds.
struct MatLook {
    Vec3 start;
    float offset;
};
MatLook LookOf(EnumCurrencyType t) {
    switch (t) {
        case EnumCurrencyType::Alloy: return {{0, 0, 0.1f}, 0.13f};
        case EnumCurrencyType::Chip: return {{0, 0, 0.15f}, 0.06f};
        case EnumCurrencyType::EnergyBar: return {{0, 0, 0.1f}, 0.08f};
        case EnumCurrencyType::AlloyParts: return {{0, 0, 0.137f}, 0.09f};
        case EnumCurrencyType::AlloyPlate: return {{0, 0.038f, 0.24f}, 0.05f};
        case EnumCurrencyType::AlloyS: return {{0, 0, 0.14f}, 0.16f};
        case EnumCurrencyType::PackagedChip: return {{0, 0, 0.14f}, 0.1f};
        case EnumCurrencyType::SmartChip: return {{0, 0, 0.1f}, 0.07f};
        default: return {{0, 0, 0}, 0.0f};
    }
}
}  // namespace

WorkerBagProxy::WorkerBagProxy(WorkerView* view)
    : workerView(view), flyPlatformViewProxy(view->flyPlatformViewProxy.get()) {
    // The addresses of two members are handed over, so the entry has to be removed before this
    // object goes, which the destructor does.
    FigureStacks::Add(this, {&ListBag, &enumCurrencyTypeNow});
}

WorkerBagProxy::~WorkerBagProxy() { FigureStacks::Remove(this); }

int WorkerBagProxy::GetBagNumMax() const { return workerView->GetFlyValue() ? BagNumMax * 2 : BagNumMax; }

void WorkerBagProxy::AddBag(int num, EnumCurrencyType material) {
    // A negative num takes units out, and the count stops at 0. GetBagNumMax is not applied here,
    // so the caller must keep to the limit.
    BagNum = std::max(0, BagNum + num);
    RefreshBagView(material);
}

void WorkerBagProxy::ClearBag() {
    BagNum = 0;
    RefreshBagView(EnumCurrencyType::None);
}

void WorkerBagProxy::RefreshBagView(EnumCurrencyType material) {
    enumCurrencyTypeNow = material;
    int shown = static_cast<int>(ListBag.size());
    if (BagNum < shown) {
        while (static_cast<int>(ListBag.size()) > BagNum) {
            // An entry whose figure is already gone is just dropped from the list.
            if (ListBag.back()) ObjectPool::Instance().Recycle(&ListBag.back()->gameObject(), true);
            ListBag.pop_back();
        }
    } else if (BagNum > shown && FacilityRules::IsMaterial(material)) {
        int f = FactoryMgr::Instance().CurFactoryID();
        // Starts at the first index without a figure: with 3 shown and a count of 5, it makes
        // figures 3 and 4 and leaves the others alone.
        for (int i = shown; i < BagNum; ++i) {
            engine::GameObject* go = ObjectPool::Instance().Get(
                engine::Format("World_{0}/Mat", f), engine::Format("{0}_w{1}", EnumName(material), f), false);
            // The count stays as it is when no figure comes; the list is then shorter, and the
            // next refresh tries again.
            if (!go) break;
            SetParent(&go->transform());
            go->transform().SetLocalEulerAngles(GetBagRot(material));
            go->transform().SetLocalPosition(GetBagPos(material, i));
            ListBag.push_back(&go->transform());
        }
    } else {
        // Reached when the count already matches, or when the type is not a material. Parent and
        // pose are set again, so a stack follows a switch of fly mode.
        for (size_t i = 0; i < ListBag.size(); ++i) {
            if (!ListBag[i]) continue;
            SetParent(ListBag[i].Get());
            ListBag[i]->SetLocalEulerAngles(GetBagRot(enumCurrencyTypeNow));
            ListBag[i]->SetLocalPosition(GetBagPos(enumCurrencyTypeNow, static_cast<int>(i)));
        }
    }
    ShowBagAni();
}

Vec3 WorkerBagProxy::GetBagPos(EnumCurrencyType material, int i) const {
    MatLook l = LookOf(material);
    // Even indices go right and odd ones left, with a new layer every two units: Chip 5 sits at x
    // -0.14 and height 0.06 * 2 = 0.12. In the hand, Chip 3 is at height 0.18.
    if (workerView->GetFlyValue())
        return Vec3(i % 2 == 0 ? platformMatWidth : -platformMatWidth, l.offset * static_cast<float>(i / 2),
                    0.0f);
    return l.start + Vec3(0.0f, l.offset * static_cast<float>(i), 0.0f);
}

Vec3 WorkerBagProxy::GetBagRot(EnumCurrencyType) const { return Vec3(0.0f); }

void WorkerBagProxy::SetParent(engine::Transform* item) {
    if (!item) return;
    FlyPlatformViewProxy* plat = workerView->flyPlatformViewProxy.get();
    engine::Transform* anchor = workerView->GetFlyValue() && plat && plat->transMatPos
                                    ? plat->transMatPos.Get()
                                    : workerView->handProxy.Get();
    if (anchor && item->parent() != anchor) item->SetParent(anchor, false);
}

void WorkerBagProxy::ShowBagAni() {
    bool take = BagNum > 0;
    // The animator is told only when the bag turns from empty to filled or back.
    if (take == isTake) return;
    isTake = take;
    if (workerView->peopleViewProxy) workerView->peopleViewProxy->SetBool("Take", take);
}

engine::Transform* WorkerBagProxy::GetLastBag() {
    if (ListBag.empty() || !ListBag.back()) {
        engine::Log::Error("角色获取背包最新物品位置null:" + workerView->WorkerID);
        return nullptr;
    }
    return ListBag.back().Get();
}
