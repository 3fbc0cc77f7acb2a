#pragma once
// JavaActivity: the host's current activity (a static field of the host's activity class, a build
// setting: SDL's activity on Android), its application and application context, and jobs posted to the
// activity's user-interface thread.

#include <functional>
#include <string>

#include "engine/java/JavaObject.h"

namespace engine::java {

class JavaActivity {
public:
    // The class and static field holding the current activity; the build's setting until changed.
    static void SetHost(std::string className, std::string field);
    static const std::string& HostClass();

    // Null (logged) when there is no activity yet.
    static JavaObject Current();
    static JavaObject Application();
    static JavaObject Context();
    // activity.runOnUiThread(job); false, logged, without an activity. The job runs on that thread, once.
    static bool RunOnUiThread(std::function<void()> job);
};

}  // namespace engine::java
