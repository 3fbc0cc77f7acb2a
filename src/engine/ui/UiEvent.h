#pragma once
// UiEvent: a list of callbacks (button clicks, value changes). A listener added with a key can be removed
// by that key; Invoke calls a copy of the list, so listeners may add or remove listeners while it runs.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::ui {

// Who added a listener: an owner and a tag of the owner's choosing (0 = any listener of the owner).
struct ListenerKey {
    const void* owner = nullptr;
    uintptr_t tag = 0;
    bool operator==(const ListenerKey&) const = default;
};

template <class... Args>
class UiEvent {
public:
    using Fn = std::function<void(Args...)>;

    // Returns the key to remove it by; an empty key gets a unique one.
    ListenerKey AddListener(Fn fn, ListenerKey key = {}) {
        if (!key.owner && !key.tag) key.tag = ++counter_;
        listeners_.push_back({key, std::move(fn)});
        return key;
    }
    // Removes the listeners with this key (tag 0: every listener of the owner).
    void RemoveListener(ListenerKey key) {
        std::erase_if(listeners_, [&](const Entry& e) {
            return e.key.owner == key.owner && (key.tag == 0 || e.key.tag == key.tag);
        });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t count() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& e : copy)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        ListenerKey key;
        Fn fn;
    };
    std::vector<Entry> listeners_;
    uintptr_t counter_ = 0;
};

}  // namespace engine::ui
