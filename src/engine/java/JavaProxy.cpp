#include "engine/java/JavaProxy.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/java/JavaInternal.h"

namespace engine::java {

using detail::Rt;

namespace {
struct Entry {
    JavaProxy::Handler handler;
    std::string label;  // the interfaces, for the log
    bool oneShot = false;
};

std::mutex g_mutex;
std::unordered_map<int64_t, std::shared_ptr<Entry>> g_entries;
std::atomic<int64_t> g_nextId{1};
jclass g_handlerClass = nullptr;  // global
jmethodID g_handlerCtor = nullptr;
jfieldID g_handleField = nullptr;
jclass g_proxyClass = nullptr;  // global
jmethodID g_newProxy = nullptr;

// Java's zero of a primitive return type, boxed; null for objects and void.
jobject ZeroFor(JNIEnv* env, jclass type) {
    const auto& rt = Rt();
    if (env->IsSameObject(type, rt.tBoolean))
        return detail::StaticObjCall(env, rt.booleanClass, rt.booleanValueOf, JNI_FALSE);
    if (env->IsSameObject(type, rt.tInt))
        return detail::StaticObjCall(env, rt.integerClass, rt.integerValueOf, 0);
    if (env->IsSameObject(type, rt.tLong))
        return detail::StaticObjCall(env, rt.longClass, rt.longValueOf, static_cast<jlong>(0));
    if (env->IsSameObject(type, rt.tFloat))
        return detail::StaticObjCall(env, rt.floatClass, rt.floatValueOf, static_cast<jfloat>(0));
    if (env->IsSameObject(type, rt.tDouble))
        return detail::StaticObjCall(env, rt.doubleClass, rt.doubleValueOf, static_cast<jdouble>(0));
    if (env->IsSameObject(type, rt.tShort))
        return detail::StaticObjCall(env, rt.shortClass, rt.shortValueOf, static_cast<jshort>(0));
    if (env->IsSameObject(type, rt.tByte))
        return detail::StaticObjCall(env, rt.byteClass, rt.byteValueOf, static_cast<jbyte>(0));
    if (env->IsSameObject(type, rt.tChar))
        return detail::StaticObjCall(env, rt.charClass, rt.charValueOf, static_cast<jchar>(0));
    return nullptr;
}

// The handler's answer as the Java object the method's return type wants.
jobject Box(JNIEnv* env, const JavaArg& answer, jclass type) {
    const auto& rt = Rt();
    switch (answer.value.index()) {
        case 1: {
            const bool b = std::get<bool>(answer.value);
            if (!env->IsSameObject(type, rt.tBoolean) &&
                !detail::BoolCall(env, type, rt.isAssignableFrom, rt.booleanClass))
                break;
            return detail::StaticObjCall(env, rt.booleanClass, rt.booleanValueOf, b ? JNI_TRUE : JNI_FALSE);
        }
        case 2: {
            const int32_t i = std::get<int32_t>(answer.value);
            if (env->IsSameObject(type, rt.tLong))
                return detail::StaticObjCall(env, rt.longClass, rt.longValueOf, static_cast<jlong>(i));
            if (env->IsSameObject(type, rt.tInt) ||
                detail::BoolCall(env, type, rt.isAssignableFrom, rt.integerClass))
                return detail::StaticObjCall(env, rt.integerClass, rt.integerValueOf, i);
            break;
        }
        case 3: {
            if (!detail::BoolCall(env, type, rt.isAssignableFrom, rt.stringClass)) break;
            const std::string& s = std::get<std::string>(answer.value);
            return detail::NewJString(env, s.data(), s.size());
        }
        case 4: {
            jobject o = std::get<JavaObject>(answer.value).get();
            if (o && env->IsInstanceOf(o, type)) return env->NewLocalRef(o);
            if (!o) return ZeroFor(env, type);
            break;
        }
        default: return ZeroFor(env, type);
    }
    Log::Error("Java proxy: the native answer does not fit the method's return type");
    return ZeroFor(env, type);
}

jobject JNICALL NativeInvoke(JNIEnv* env, jobject self, jobject proxy, jobject method, jobjectArray args) {
    const auto& rt = Rt();
    if (env->PushLocalFrame(16) != 0) return nullptr;
    const int64_t id = env->GetLongField(self, g_handleField);
    auto nameRef = static_cast<jstring>(detail::ObjCall(env, method, rt.methodGetName));
    const std::string name = Java::ToUtf8(env, nameRef);
    const jsize argc = args ? env->GetArrayLength(args) : 0;
    jobject result = nullptr;

    std::shared_ptr<Entry> entry;
    {
        std::lock_guard lock(g_mutex);
        if (auto it = g_entries.find(id); it != g_entries.end()) {
            entry = it->second;
            if (entry->oneShot) g_entries.erase(it);
        }
    }
    // Object's own methods are answered here, whatever the handler is.
    if (name == "hashCode" && argc == 0) {
        const jint h = detail::StaticIntCall(env, rt.systemClass, rt.identityHashCode, proxy);
        result = detail::StaticObjCall(env, rt.integerClass, rt.integerValueOf, h);
    } else if (name == "equals" && argc == 1) {
        jobject other = detail::ArrayItem(env, args, 0);
        result = detail::StaticObjCall(env, rt.booleanClass, rt.booleanValueOf,
                                       env->IsSameObject(proxy, other) ? JNI_TRUE : JNI_FALSE);
    } else if (name == "toString" && argc == 0) {
        const std::string text =
            "NativeProxy#" + std::to_string(id) + "[" + (entry ? entry->label : "released") + "]";
        result = detail::NewJString(env, text.data(), text.size());
    } else {
        auto returnType = static_cast<jclass>(detail::ObjCall(env, method, rt.methodReturn));
        if (!entry) {
            Log::Warning("Java called " + name + " on a released proxy; dropped");
            result = ZeroFor(env, returnType);
        } else {
            JavaProxyCall call;
            call.method = name;
            call.args.reserve(static_cast<size_t>(argc));
            for (jsize i = 0; i < argc; ++i) {
                jobject a = detail::ArrayItem(env, args, i);
                call.args.push_back(JavaObject::Adopt(env, a));
                if (a) env->DeleteLocalRef(a);
            }
            JavaArg answer = nullptr;
            try {
                if (entry->handler) answer = entry->handler(call);
            } catch (const std::exception& e) {
                Log::Error("Java proxy " + entry->label + "." + name + " failed: " + e.what());
            } catch (...) {
                Log::Error("Java proxy " + entry->label + "." + name + " failed");
            }
            // The handler may have called Java and left an exception; it is not the caller's.
            Java::CheckException(env, entry->label + "." + name + " (native handler)");
            result = Box(env, answer, returnType);
        }
    }
    if (env->ExceptionCheck()) Java::CheckException(env, "Java proxy " + name);
    return env->PopLocalFrame(result);
}

int64_t CreateEntry(JNIEnv* env, std::initializer_list<std::string_view> interfaces,
                    JavaProxy::Handler handler, bool oneShot, JavaObject& object) {
    const auto& rt = Rt();
    if (!g_handlerClass || interfaces.size() == 0) {
        Log::Error("Java proxy: the bridge is not ready");
        return 0;
    }
    if (env->PushLocalFrame(8) != 0) return 0;
    std::string label;
    jobjectArray list = env->NewObjectArray(static_cast<jsize>(interfaces.size()), rt.classClass, nullptr);
    jobject loader = nullptr;
    jsize i = 0;
    for (std::string_view name : interfaces) {
        jclass cls = Java::FindClass(name);
        if (!cls) {
            env->PopLocalFrame(nullptr);
            return 0;
        }
        label += (label.empty() ? "" : ",") + std::string(name);
        env->SetObjectArrayElement(list, i++, cls);
        if (!loader) loader = detail::ObjCall(env, cls, rt.getClassLoader);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (!loader) loader = rt.loader;  // java.lang interfaces have the boot loader, which Proxy cannot use

    auto entry = std::make_shared<Entry>();
    entry->handler = std::move(handler);
    entry->label = label;
    entry->oneShot = oneShot;
    const int64_t id = g_nextId.fetch_add(1);
    {
        std::lock_guard lock(g_mutex);
        g_entries.emplace(id, entry);
    }
    jobject h = env->NewObject(g_handlerClass, g_handlerCtor, static_cast<jlong>(id));
    jobject proxy = h ? detail::StaticObjCall(env, g_proxyClass, g_newProxy, loader, list, h) : nullptr;
    if (Java::CheckException(env, "java.lang.reflect.Proxy.newProxyInstance(" + label + ")") || !proxy) {
        std::lock_guard lock(g_mutex);
        g_entries.erase(id);
        env->PopLocalFrame(nullptr);
        return 0;
    }
    object = JavaObject::Adopt(env, proxy);
    env->PopLocalFrame(nullptr);
    return id;
}
}  // namespace

void RegisterProxyNatives(JNIEnv* env) {
    jclass local = env->FindClass("engine/bridge/NativeHandler");
    if (!local) return;  // the exception is left for Init to report
    g_handlerClass = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    g_handlerCtor = env->GetMethodID(g_handlerClass, "<init>", "(J)V");
    g_handleField = env->GetFieldID(g_handlerClass, "handle", "J");
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("invoke"),
         const_cast<char*>(
             "(Ljava/lang/Object;Ljava/lang/reflect/Method;[Ljava/lang/Object;)Ljava/lang/Object;"),
         reinterpret_cast<void*>(&NativeInvoke)},
    };
    if (env->RegisterNatives(g_handlerClass, methods, 1) != 0) return;
    jclass proxy = env->FindClass("java/lang/reflect/Proxy");
    if (!proxy) return;
    g_proxyClass = static_cast<jclass>(env->NewGlobalRef(proxy));
    env->DeleteLocalRef(proxy);
    g_newProxy = env->GetStaticMethodID(
        g_proxyClass, "newProxyInstance",
        "(Ljava/lang/ClassLoader;[Ljava/lang/Class;Ljava/lang/reflect/InvocationHandler;)Ljava/lang/Object;");
}

void ReleaseAllProxies() {
    {
        std::lock_guard lock(g_mutex);
        g_entries.clear();
    }
    if (JNIEnv* env = Java::Env()) {
        if (g_handlerClass) env->DeleteGlobalRef(g_handlerClass);
        if (g_proxyClass) env->DeleteGlobalRef(g_proxyClass);
    }
    g_handlerClass = g_proxyClass = nullptr;
}

// Used by JavaActivity: a proxy whose link goes with its first call.
JavaObject CreateOneShotProxy(std::string_view interfaceName, JavaProxy::Handler handler) {
    JNIEnv* env = Java::Env();
    JavaObject object;
    if (env) CreateEntry(env, {interfaceName}, std::move(handler), true, object);
    return object;
}

std::string JavaProxyCall::ArgText(size_t i) const {
    if (i >= args.size() || args[i].IsNull()) return {};
    return args[i].ToString();
}

const JavaObject& JavaProxyCall::Arg(size_t i) const {
    static const JavaObject none;
    return i < args.size() ? args[i] : none;
}

JavaProxy JavaProxy::Create(std::initializer_list<std::string_view> interfaces, Handler handler) {
    JavaProxy p;
    JNIEnv* env = Java::Env();
    if (!env) {
        Log::Error("Java proxy without a JVM");
        return p;
    }
    p.id_ = CreateEntry(env, interfaces, std::move(handler), false, p.object_);
    return p;
}

JavaProxy::~JavaProxy() { Release(); }

JavaProxy::JavaProxy(JavaProxy&& other) noexcept : id_(other.id_), object_(std::move(other.object_)) {
    other.id_ = 0;
    other.object_ = {};
}

JavaProxy& JavaProxy::operator=(JavaProxy&& other) noexcept {
    if (this != &other) {
        Release();
        id_ = other.id_;
        object_ = std::move(other.object_);
        other.id_ = 0;
        other.object_ = {};
    }
    return *this;
}

void JavaProxy::Release() {
    if (id_ == 0) return;
    std::shared_ptr<Entry> keep;  // a handler running now finishes with its own copy
    {
        std::lock_guard lock(g_mutex);
        if (auto it = g_entries.find(id_); it != g_entries.end()) {
            keep = std::move(it->second);
            g_entries.erase(it);
        }
    }
    id_ = 0;
    object_ = {};
}

size_t JavaProxy::LiveCount() {
    std::lock_guard lock(g_mutex);
    return g_entries.size();
}

}  // namespace engine::java
