#pragma once
// BaseSend<TEnum, T>: a synchronous message bus over an enumeration of kinds. Handlers of a kind run
// in registration order; a handler may register, remove, or send further messages while it runs.
//
// Dispatch works on the handlers present when it starts: one registered meanwhile waits for the next
// message, and one removed meanwhile (itself, an earlier or a later one) is not called after its
// removal. Every other handler is called exactly once. Exceptions thrown by handlers reach the sender.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "framework/base/Singleton.h"
#include "framework/msg/BroadcastCallBack.h"
#include "framework/msg/MsgArgs.h"

template <class TEnum, class T>
class BaseSend : public Singleton<T> {
public:
    // Appends the handler unless an equal one is registered for the kind already.
    void BaseRegisterMsg(TEnum type, const BroadcastCallBack& callback) {
        if (!callback.IsValid()) {
            engine::Log::Error("RegisterMsg: a handler without owner or method was not registered");
            return;
        }
        HandlerList& list = broadcastTable[type];  // a kind keeps its list once it has one
        for (const Entry& e : list.entries)
            if (e.callback == callback) return;
        list.entries.push_back(Entry{callback, ++lastSerial_});
    }

    // Removes the equal handler if the kind has one; otherwise nothing.
    void BaseUnregisterMsg(TEnum type, const BroadcastCallBack& callback) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end()) return;
        HandlerList& list = it->second;
        for (auto e = list.entries.begin(); e != list.entries.end(); ++e) {
            if (e->callback == callback) {
                list.entries.erase(e);
                ++list.removals;
                return;
            }
        }
    }

    // Calls every handler of the kind with the same argument array.
    void BaseSendMsg(TEnum type, const MsgArgs& args) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end() || it->second.entries.empty()) return;
        // Map nodes are never erased, so the list outlives the dispatch.
        HandlerList& list = it->second;
        const size_t count = list.entries.size();
        if (count <= kInlineHandlers) {
            // Raw stack storage: the common case costs no allocation and no zeroing.
            static_assert(std::is_trivially_copyable_v<Entry>);
            alignas(Entry) unsigned char storage[kInlineHandlers * sizeof(Entry)];
            std::memcpy(storage, list.entries.data(), count * sizeof(Entry));
            Dispatch(list, std::launder(reinterpret_cast<const Entry*>(storage)), count, args);
        } else {
            std::vector<Entry> snapshot(list.entries);
            Dispatch(list, snapshot.data(), count, args);
        }
    }

    bool HasList(TEnum type) const { return broadcastTable.find(type) != broadcastTable.end(); }
    size_t HandlerCount(TEnum type) const {
        auto it = broadcastTable.find(type);
        return it == broadcastTable.end() ? 0 : it->second.entries.size();
    }

protected:
    struct Entry {
        BroadcastCallBack callback;
        uint64_t serial = 0;  // registration order; serials only grow, so a list is sorted by them
    };
    struct HandlerList {
        std::vector<Entry> entries;
        uint64_t removals = 0;  // lets a dispatch skip the liveness check when nothing was removed
    };

    std::map<TEnum, HandlerList> broadcastTable;

private:
    static constexpr size_t kInlineHandlers = 16;

    static bool StillRegistered(const HandlerList& list, uint64_t serial) {
        auto e = std::lower_bound(list.entries.begin(), list.entries.end(), serial,
                                  [](const Entry& entry, uint64_t s) { return entry.serial < s; });
        return e != list.entries.end() && e->serial == serial;
    }

    static void Dispatch(const HandlerList& list, const Entry* snapshot, size_t count, const MsgArgs& args) {
        const uint64_t removalsAtStart = list.removals;
        for (size_t i = 0; i < count; ++i) {
            if (list.removals != removalsAtStart && !StillRegistered(list, snapshot[i].serial)) continue;
            snapshot[i].callback(args);
        }
    }

    uint64_t lastSerial_ = 0;
};
