#include "engine/java/JavaActivity.h"

#include "engine/core/Log.h"
#include "engine/java/Java.h"
#include "engine/java/JavaProxy.h"

#ifndef SW_JAVA_ACTIVITY_CLASS
#define SW_JAVA_ACTIVITY_CLASS "org.libsdl.app.SDLActivity"
#endif
#ifndef SW_JAVA_ACTIVITY_FIELD
#define SW_JAVA_ACTIVITY_FIELD "mSingleton"
#endif

namespace engine::java {

JavaObject CreateOneShotProxy(std::string_view interfaceName, JavaProxy::Handler handler);  // JavaProxy.cpp

namespace {
std::string& HostClassName() {
    static std::string name = SW_JAVA_ACTIVITY_CLASS;
    return name;
}
std::string& HostField() {
    static std::string name = SW_JAVA_ACTIVITY_FIELD;
    return name;
}
}  // namespace

void JavaActivity::SetHost(std::string className, std::string field) {
    HostClassName() = std::move(className);
    HostField() = std::move(field);
}

const std::string& JavaActivity::HostClass() { return HostClassName(); }

JavaObject JavaActivity::Current() {
    JavaObject activity = Java::GetStaticObject(HostClassName(), HostField());
    if (activity.IsNull()) Log::Error("Java: no current activity in " + HostClassName() + "." + HostField());
    return activity;
}

JavaObject JavaActivity::Application() {
    JavaObject activity = Current();
    return activity ? Java::Call(activity, "getApplication").Object() : JavaObject{};
}

JavaObject JavaActivity::Context() {
    JavaObject activity = Current();
    return activity ? Java::Call(activity, "getApplicationContext").Object() : JavaObject{};
}

bool JavaActivity::RunOnUiThread(std::function<void()> job) {
    JavaObject activity = Current();
    if (!activity) return false;
    JavaObject runnable =
        CreateOneShotProxy("java.lang.Runnable", [job = std::move(job)](const JavaProxyCall& call) {
            if (call.method == "run" && job) job();
            return JavaArg(nullptr);
        });
    if (!runnable) return false;
    return Java::Call(activity, "runOnUiThread", {runnable}).ok;
}

}  // namespace engine::java
