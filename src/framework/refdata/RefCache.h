#pragma once
// RefCache<K, V>: the registry of one row class (its static `cacheMap`), from the row's key to the row,
// in file order. Filled once by the table loader at start-up and only read afterwards; every live
// registry is emptied when tests tear the game down.

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/base/ISingleton.h"
#include "framework/refdata/OrderedMap.h"

class RefCacheBase {
public:
    RefCacheBase(const RefCacheBase&) = delete;
    RefCacheBase& operator=(const RefCacheBase&) = delete;

protected:
    RefCacheBase() {
        static const bool hooked = [] {
            SingletonRegistry::AddResetHook([] {
                for (RefCacheBase* cache : Live()) cache->ClearRows();
            });
            return true;
        }();
        (void)hooked;
        Live().push_back(this);
    }
    virtual ~RefCacheBase() {
        auto& live = Live();
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
    }
    virtual void ClearRows() = 0;

private:
    static std::vector<RefCacheBase*>& Live() {
        static std::vector<RefCacheBase*> live;
        return live;
    }
};

template <class K, class V>
class RefCache : public Tallow::OrderedMap<K, std::unique_ptr<V>>, public RefCacheBase {
public:
    RefCache() = default;

    // The row, or null.
    V* Get(const K& key) const {
        const std::unique_ptr<V>* row = this->Find(key);
        return row ? row->get() : nullptr;
    }

protected:
    void ClearRows() override { this->clear(); }
};
