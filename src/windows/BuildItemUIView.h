#pragma once
// BuildItemUIView: what a row of the station window and a row of the facility window share: the row's
// controls, its lock and state texts, the look of a queued item, and the queue rules of a tap on Build.
// BuildingUIView and FacilityUIView say what their item is and how it is ordered.

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "windows/WindowUtil.h"

#include "framework/lang/LangArg.h"

class BaseWindow;
class IBuildData;

class BuildItemUIView {
public:
    // The dimmed button of an item that waits for something.
    static constexpr const char* kLockedColor = "#6B7690";

    // `windowName` names the window in log lines ("SSWindow"); its rows report missing controls as
    // "<windowName> row".
    BuildItemUIView(engine::GameObject* go, BaseWindow* window, std::string windowName);
    virtual ~BuildItemUIView();
    BuildItemUIView(const BuildItemUIView&) = delete;
    BuildItemUIView& operator=(const BuildItemUIView&) = delete;

    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::GameObject> ItemGO;
    engine::Ref<engine::Transform> Trans;
    engine::Ref<engine::ui::Image> imgIcon;
    engine::Ref<engine::ui::Text> txtState;
    engine::Ref<engine::ui::Text> txtTittle;
    engine::Ref<engine::ui::Button> btnBuild;
    engine::Ref<engine::ui::Image> shadowBuild;
    engine::Ref<engine::GameObject> goNew;
    engine::Ref<engine::GameObject> goLock;
    engine::Ref<engine::GameObject> goUpgrade;
    engine::Ref<engine::GameObject> goBtnLock;  // the padlock on the button of a locked item
    engine::Ref<engine::ui::Text> txtLock;
    std::string curBtnColorStr = "#14C819";
    std::string btnColorStr = "#14C819";
    ScrollInState scrollInState = ScrollInState::In;

    virtual void RefreshData() = 0;
    // The item the row shows; none while the row is free.
    virtual IBuildData* Item() const = 0;
    // The item can be ordered or queued now (the more-above / more-below hints point at such rows).
    virtual bool CanQueue() const = 0;

    // What a locked item waits for, as a text key and its arguments; false when it is not locked.
    struct LockReason {
        std::string key;
        std::vector<LangArg> args;
    };
    virtual bool Locked(LockReason& why) const = 0;

    // Already queued: nothing; a full queue: the tip; locked: a tip says what it waits for; no free slot:
    // the slot video; else the order. With nothing built or queued, the row decides whether its item can
    // be ordered.
    void OnBtnBuildClick();
    // Orders the item; a full queue afterwards closes the window.
    void StartBuild();

protected:
    // What the item's queue says about a tap.
    struct QueueFacts {
        bool busy = false;    // something is being built or queued
        bool queued = false;  // this item is in the queue
        bool full = false;    // the queue holds its most items
        bool noSlot = false;  // no free slot for one more
        bool valid = false;   // the row shows an item of the current world
    };
    template <class Info, class T>
    static QueueFacts FactsOf(const Info* info, const T* item) {
        if (!info || !item) return {};
        return {info->IsBuilding() || info->GetScheduleNum() > 0, info->IsInSchedule(item),
                info->IsScheduleMax(), info->IsQueueMax(), true};
    }
    virtual QueueFacts Facts() const = 0;
    // With nothing built or queued: the item's own state allows an order.
    virtual bool CanOrderNow() const = 0;
    virtual void ShowQueueMax() = 0;
    virtual void OfferSlot() = 0;
    // The item's own order; false when it was refused.
    virtual bool Order() = 0;
    // After a successful order, before the window may close.
    virtual void OnOrdered() {}
    virtual std::string Title() const = 0;

    // Shows the lock overlay with `key` (only a change of key sets the text again).
    void SetLock(bool shown, const std::string& key);
    void SetLockFormat(const std::string& key, int arg);
    void SetLockText(const LockReason& why);
    void SetState(const std::string& key);
    // The queued look: button off, "Under Construction" with the upgrade mark while the item is the
    // world's current build, "Queuing" behind it.
    void ShowQueued();
    // The button on, without the upgrade mark, in `color`; dimmed with the padlock when locked (it still
    // takes taps, to say what the item waits for).
    void ShowOrderable(const std::string& color, bool locked = false);
    void SetButtonColor(const std::string& color);

    BaseWindow* window_;
    std::string windowName_;

private:
    std::string lockKey_, stateKey_;
};
