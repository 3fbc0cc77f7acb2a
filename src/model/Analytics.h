#pragma once
// IAnalytics: the analytics hook the construction model reports gameplay events to ("BuildingUnlock",
// "UnlockWorld"); the ad manager above answers it.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "framework/service/Service.h"

// One property value of an analytics event; enumerations travel by member name.
using EventValue = std::variant<bool, int32_t, int64_t, float, std::string>;
// Named properties of an analytics event, in the order given.
using EventProperties = std::vector<std::pair<std::string, EventValue>>;

// One event as a log line: "Event name key=value ...".
std::string EventLine(const std::string& eventName, const EventProperties& properties);

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void Event(const std::string& eventName, const EventProperties& properties) = 0;
};

// Unbound: the event is only written as a debug line.
class NullAnalytics final : public IAnalytics {
public:
    void Event(const std::string& eventName, const EventProperties& properties) override;

private:
    NullServiceLog log_{"The analytics hook"};
};

using Analytics = Service<IAnalytics, NullAnalytics>;
