// The native side of engine.bridge.NativeMessages: a message from Java to a scene object by name, handed
// to the main thread.

#include <jni.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/java/Java.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/scene/SceneMessage.h"

namespace engine::java {
namespace {
void JNICALL NativeSend(JNIEnv* env, jclass, jstring object, jstring method, jstring argument) {
    std::string o = Java::ToUtf8(env, object), m = Java::ToUtf8(env, method), a = Java::ToUtf8(env, argument);
    if (o.empty() || m.empty()) {
        Log::Warning("Message from Java without an object or method name dropped");
        return;
    }
    MainThreadDispatcher::Post(
        [o = std::move(o), m = std::move(m), a = std::move(a)] { SendSceneMessage(o, m, a); });
}
}  // namespace

void RegisterMessageNatives(JNIEnv* env) {
    jclass cls = env->FindClass("engine/bridge/NativeMessages");
    if (!cls) return;  // the exception is left for Init to report
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("send"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&NativeSend)},
    };
    env->RegisterNatives(cls, methods, 1);
    env->DeleteLocalRef(cls);
}

}  // namespace engine::java
