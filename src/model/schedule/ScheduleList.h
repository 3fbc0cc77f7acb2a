#pragma once
// ScheduleList<T>: one build queue of a world (building parts or facilities) with its extra slots.
// A queue admits one item, one more per running extra slot, and never more than MAX_SCHEDULE; the
// windows check those limits before ordering, the queue itself accepts any item.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/msg/Send.h"
#include "framework/save/LocalSave.h"
#include "model/schedule/ScheduleQueueInfo.h"

class FactoryInfo;

// The world's build-id counter: returns the next id and advances it.
int32_t TakeBuildID(FactoryInfo* world);
// Raises the world's counter so that it is above `usedId`.
void ReserveBuildID(FactoryInfo* world, int32_t usedId);

template <class T>
class ScheduleList {
public:
    static constexpr int32_t MAX_SCHEDULE = 4;

    int32_t GetScheduleNum() const { return static_cast<int32_t>(ListSchedule.size()); }
    int32_t GetQueueInfoNum() const { return static_cast<int32_t>(ListScheduleQueueInfo.size()); }
    // The queue is full (4 items) whatever the slots.
    bool IsScheduleMax() const { return GetScheduleNum() > MAX_SCHEDULE - 1; }
    // No free slot: items >= 1 + extra slots.
    bool IsQueueMax() const { return GetScheduleNum() >= 1 + GetQueueInfoNum(); }
    bool IsInSchedule(const T* item) const {
        return std::find(ListSchedule.begin(), ListSchedule.end(), item) != ListSchedule.end();
    }

    // Queues the item under the world's next build id unless it is queued already; always sends
    // ScheduleChange.
    void AddSchedule(T* item) {
        if (item && !IsInSchedule(item)) {
            item->BuildID = TakeBuildID(scheduleWorld_);
            ListSchedule.push_back(item);
            SaveSchedule();
        }
        Send::SendMsg(SendType::ScheduleChange);
    }
    void RemoveSchedule(T* item) {
        auto it = std::find(ListSchedule.begin(), ListSchedule.end(), item);
        if (it != ListSchedule.end()) {
            ListSchedule.erase(it);
            SaveSchedule();
        }
        Send::SendMsg(SendType::ScheduleChange);
    }
    // A new 300-second slot, at the front of the list.
    ScheduleQueueInfo* AddScheduleQueue() {
        ListScheduleQueueInfo.insert(ListScheduleQueueInfo.begin(),
                                     std::make_unique<ScheduleQueueInfo>(ScheduleQueueInfo::SLOT_SECONDS));
        SaveSchedule();  // a slot bought with a video must not be lost to a crash
        return ListScheduleQueueInfo.front().get();
    }

    // The queued items in the order they were queued.
    std::vector<T*> ListSchedule;
    // The running extra slots, newest first.
    std::vector<std::unique_ptr<ScheduleQueueInfo>> ListScheduleQueueInfo;

protected:
    ScheduleList(FactoryInfo* world, std::string recordKey, std::string idKey, std::string leftKey)
        : scheduleWorld_(world),
          recordKey_(std::move(recordKey)),
          idKey_(std::move(idKey)),
          leftKey_(std::move(leftKey)) {}

    // Counts every slot down, then drops the slots that ran out.
    void UpdateQueueInfos(float dt) {
        if (ListScheduleQueueInfo.empty()) return;
        // A slot's callback may add a slot; walk the ones present at the start.
        std::vector<ScheduleQueueInfo*> slots;
        slots.reserve(ListScheduleQueueInfo.size());
        for (const auto& slot : ListScheduleQueueInfo) slots.push_back(slot.get());
        for (ScheduleQueueInfo* slot : slots) slot->Update(dt);
        ListScheduleQueueInfo.erase(std::remove_if(ListScheduleQueueInfo.begin(), ListScheduleQueueInfo.end(),
                                                   [](const auto& slot) { return !slot->IsActive(); }),
                                    ListScheduleQueueInfo.end());
    }

    // Writes the row indexes and build ids of the queue and the time left of every slot.
    void SaveSchedule() const {
        std::vector<int> indexes, ids;
        std::vector<float> times;
        for (const T* item : ListSchedule) {
            indexes.push_back(item->RowIndex());
            ids.push_back(item->BuildID);
        }
        for (const auto& slot : ListScheduleQueueInfo) times.push_back(slot->TimeLeft);
        LocalSave::SetList<int>(recordKey_, indexes);
        LocalSave::SetList<int>(idKey_, ids);
        LocalSave::SetList<float>(leftKey_, times);
    }

    // Reads the queue back. `find` gives the item of a row index (null when the world has none).
    // Entries that cannot be used (unknown index, repeated, already complete) are logged and left out, so
    // a stale list can never block the queue; an entry without an id gets a fresh one.
    void RestoreSchedule(const std::function<T*(int32_t)>& find,
                         const std::function<bool(const T*)>& complete) {
        const std::vector<int> indexes = LocalSave::GetList<int>(recordKey_);
        const std::vector<int> ids = LocalSave::GetList<int>(idKey_);
        const std::vector<float> times = LocalSave::GetList<float>(leftKey_);
        std::vector<T*> withoutId;
        for (size_t i = 0; i < indexes.size(); ++i) {
            T* item = find(indexes[i]);
            if (!item) {
                engine::Log::Error(recordKey_ + ": queued row " + std::to_string(indexes[i]) +
                                   " is not in this world; left out of the queue");
                continue;
            }
            if (IsInSchedule(item)) {
                engine::Log::Error(recordKey_ + ": row " + std::to_string(indexes[i]) + " is queued twice");
                continue;
            }
            if (complete(item)) {
                engine::Log::Info(recordKey_ + ": row " + std::to_string(indexes[i]) +
                                  " finished after the queue was saved; left out of the queue");
                continue;
            }
            ListSchedule.push_back(item);
            if (i < ids.size()) {
                item->BuildID = ids[i];
                ReserveBuildID(scheduleWorld_, ids[i]);
            } else {
                withoutId.push_back(item);
            }
        }
        for (T* item : withoutId) item->BuildID = TakeBuildID(scheduleWorld_);
        for (float time : times) {
            if (!(time > 0.0f) || !std::isfinite(time)) continue;
            ListScheduleQueueInfo.push_back(std::make_unique<ScheduleQueueInfo>(time));
        }
    }

private:
    FactoryInfo* scheduleWorld_;
    std::string recordKey_, idKey_, leftKey_;
};
