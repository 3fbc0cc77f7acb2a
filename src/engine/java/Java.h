#pragma once
// Java: the bridge to the Java virtual machine over JNI alone. Objects are created by class name ("a.b.C",
// nested classes as "a.b.C$D"), methods are found by name and by the kinds of the arguments given (strings,
// 32-bit integers, booleans, objects, null), and every call checks for a pending Java exception, which is
// logged with the class and method and turns the call's answer into a failure. Any thread may call in: a
// thread the JVM has not seen is attached first and detached when it ends. Class references are resolved
// once and kept as global references; off the main thread they are found through the application's class
// loader (on Android a native thread cannot find the app's classes by itself).

#include <jni.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/java/JavaObject.h"

namespace engine::java {

// One argument of a call.
struct JavaArg {
    std::variant<std::nullptr_t, bool, int32_t, std::string, JavaObject> value;

    JavaArg(std::nullptr_t) : value(nullptr) {}
    JavaArg(bool b) : value(b) {}
    JavaArg(int32_t i) : value(i) {}
    JavaArg(const char* s) : value(std::string(s)) {}
    JavaArg(std::string s) : value(std::move(s)) {}
    JavaArg(std::string_view s) : value(std::string(s)) {}
    JavaArg(JavaObject o) : value(std::move(o)) {}
};
using JavaArgs = std::initializer_list<JavaArg>;

// The answer of a call: `ok` is false when the class or method was missing or Java threw.
struct JavaResult {
    bool ok = false;
    std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, JavaObject> value;

    explicit operator bool() const { return ok; }
    // The value as that kind; a default when it is of another kind (an object's Int() is 0).
    bool Bool() const;
    int32_t Int() const;
    int64_t Long() const;
    std::string String() const;  // a string result, or an object's toString()
    JavaObject Object() const;
};

// A static method resolved once (by the kinds of `sample`), for calls on a hot path; each call must pass
// arguments of the same kinds.
class JavaMethod {
public:
    JavaMethod() = default;
    // Invalid (logged) when the class or method is missing.
    static JavaMethod Static(std::string_view className, std::string_view method, JavaArgs sample = {});
    bool Valid() const { return resolved_ != nullptr; }
    JavaResult Call(JavaArgs args = {}) const;

private:
    const void* resolved_ = nullptr;
    jclass class_ = nullptr;
    std::string kinds_;
};

class Java {
public:
    // Binds the bridge to a running JVM; call on the main thread, which must be attached. Registers the
    // engine's native methods (the proxy handler and the message entry); false, logged, when the engine's
    // Java classes are missing.
    static bool Init(JavaVM* vm);
    // Drops every cached class and method and every proxy; later calls fail, logged.
    static void Shutdown();
    static bool Ready();
    static bool OnMainThread();
    // This thread's environment, attaching the thread when needed; null before Init.
    static JNIEnv* Env();

    // new Class(args); null (logged) when the class or a fitting constructor is missing or it throws.
    static JavaObject New(std::string_view className, JavaArgs args = {});
    static JavaResult Call(const JavaObject& object, std::string_view method, JavaArgs args = {});
    static JavaResult CallStatic(std::string_view className, std::string_view method, JavaArgs args = {});
    // Static fields of any access; empty (logged) when missing.
    static std::optional<int32_t> GetStaticInt(std::string_view className, std::string_view field);
    static JavaObject GetStaticObject(std::string_view className, std::string_view field);

    // Resolves a class now (on the main thread, so later calls from other threads find it); false, logged,
    // when the JVM has no such class.
    static bool PreloadClass(std::string_view className);
    // The cached global reference of a class; null (logged) when missing.
    static jclass FindClass(std::string_view className);

    static JavaObject NewString(std::string_view text);
    static std::string ToUtf8(JNIEnv* env, jstring text);

    // Logs and clears a pending exception, naming `where`; true when there was one.
    static bool CheckException(JNIEnv* env, std::string_view where);
};

}  // namespace engine::java
