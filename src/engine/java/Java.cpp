/*
 * Calls Java from C++ through JNI: it finds classes and public methods by name and argument kinds,
 * converts arguments and results, and turns a Java exception into a log line and a result without
 * ok. A call runs from CallOn through Lookup, which asks Resolve on a cache miss, to Invoke;
 * JavaMethod and the fast table of CallStatic go straight to Invoke with an entry found earlier.
 * Rt() holds the shared classes and method ids, while g_classes and g_methods own global
 * references and g_statics points into g_methods. Init must succeed before calls work, and
 * Shutdown ends the life of every cached pointer.
 */
#include "engine/java/Java.h"

#include <array>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/java/JavaInternal.h"
#include "engine/java/Utf16.h"

namespace engine::java {

void RegisterProxyNatives(JNIEnv* env);    // JavaProxy.cpp
void ReleaseAllProxies();                  // JavaProxy.cpp
void RegisterMessageNatives(JNIEnv* env);  // JavaMessages.cpp

namespace detail {
// The one Runtime of the process, built on first use, so it does not depend on the order in which
// static objects of different sources are constructed. A null vm in it means the bridge is down.
Runtime& Rt() {
    static Runtime rt;
    return rt;
}

// Goes through UTF-16 because JNI's own NewStringUTF expects modified UTF-8, which writes
// characters beyond U+FFFF differently. The length given to Java counts UTF-16 units, not bytes:
// U+1F600 is 4 bytes in UTF-8 but 2 units here. The text needs no terminating zero. The caller
// owns the local reference it gets.
jstring NewJString(JNIEnv* env, const char* utf8, size_t size) {
    const std::u16string wide = Utf8ToUtf16(std::string_view(utf8, size));
    return env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
}
}  // namespace detail

using detail::Rt;
using detail::Runtime;

namespace {
constexpr jint kVersion = JNI_VERSION_1_6;
// Size of the argument arrays in Invoke. CallOn refuses a longer list, so a call with 13 arguments
// is logged and not made.
constexpr int kMaxArgs = 12;
// The static bit of java.lang.reflect.Modifier. A public static method has modifiers 0x0001 |
// 0x0008 = 9, and 9 & 8 is not 0.
constexpr jint kStaticModifier = 0x0008;

// Set by Init to the thread it runs on. FindClass chooses its way of loading by it.
std::thread::id g_mainThread;

// Detaches, when the thread ends, a thread that the bridge attached.
struct ThreadEnv {
    JNIEnv* env = nullptr;
    JavaVM* vm = nullptr;
    bool attached = false;
    // A thread that Java started, or that its owner attached, keeps attached false and is left
    // alone. The comparison with the current vm skips the detach once Shutdown has cleared it.
    ~ThreadEnv() {
        if (attached && vm && Rt().vm == vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadEnv t_env;

// Guards the three maps below. It is not recursive, so Lookup and FindClass release it before they
// run reflection or a class loader, which may execute Java code, and take it again to store what
// they found.
std::mutex g_cacheMutex;
// Global references by dotted class name. The map owns them until Shutdown, so whoever gets a
// class from FindClass must not delete it.
std::unordered_map<std::string, jclass> g_classes;

// How one argument is passed: 'Z' boolean, 'z' Boolean, 'I' int, 'J' long from an int, 'i' Integer,
// 'S' String, 'L' object, 'N' null.
struct Resolved {
    // Besides naming the class, this reference keeps it loaded, and a jmethodID is valid only as
    // long as its class is.
    jclass owner = nullptr;  // global
    jmethodID id = nullptr;
    std::string conv;
    // 'V' void, 'Z' 'B' 'C' 'H'(short) 'I' 'J' 'F' 'D' primitives, 'T' String, 'L' other object.
    char ret = 'V';
    std::vector<jclass> params;  // global; the declared types of the object arguments, else null
    std::string where;           // "Class.method" for the log
};
// Keyed by CacheKey, which leaves the class out, so one bucket can hold methods of different
// classes and several overloads. Other code keeps plain pointers to the entries, hence they may go
// only in Shutdown.
std::unordered_map<std::string, std::deque<Resolved>> g_methods;  // a deque: entries never move
// Static calls by "Class#method(kinds": straight to their entry.
std::unordered_map<std::string, const Resolved*> g_statics;

// The form that ClassLoader.loadClass and Class.getName use: "java/lang/String" becomes
// "java.lang.String".
std::string Dotted(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (c == '/') c = '.';
    return s;
}

// The form that JNI's FindClass wants: "java.lang.String" becomes "java/lang/String".
std::string Slashed(std::string_view name) {
    std::string s(name);
    for (char& c : s)
        if (c == '.') c = '/';
    return s;
}

// Sorts an argument by the alternative its variant holds. A JavaObject that is null counts as 'N',
// the same as a plain null, so code that handles kind 'L' may rely on a real reference. The
// letters go into the cache keys and into JavaMethod's kinds_, so the indices here must follow the
// order of the variant.
char KindOf(const JavaArg& a) {
    switch (a.value.index()) {
        case 0: return 'N';
        case 1: return 'Z';
        case 2: return 'I';
        case 3: return 'S';
        default: return std::get<JavaObject>(a.value).IsNull() ? 'N' : 'L';
    }
}

// Gives the dotted name, or "?" when getName throws. The exception is cleared because the callers
// go on making JNI calls, which are not allowed while one is pending.
std::string ClassName(JNIEnv* env, jclass cls) {
    auto name = static_cast<jstring>(detail::ObjCall(env, cls, Rt().getName));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "?";
    }
    std::string out = Java::ToUtf8(env, name);
    env->DeleteLocalRef(name);
    return out;
}

// Compares with IsSameObject because two references to one class can be different handles. Only
// the true primitives get a number code: a method declared to return Integer falls to 'L' and
// comes back as an object, so JavaResult::Int would give 0 for it.
char ReturnCode(JNIEnv* env, jclass type) {
    const Runtime& rt = Rt();
    if (env->IsSameObject(type, rt.tVoid)) return 'V';
    if (env->IsSameObject(type, rt.tBoolean)) return 'Z';
    if (env->IsSameObject(type, rt.tInt)) return 'I';
    if (env->IsSameObject(type, rt.tLong)) return 'J';
    if (env->IsSameObject(type, rt.tFloat)) return 'F';
    if (env->IsSameObject(type, rt.tDouble)) return 'D';
    if (env->IsSameObject(type, rt.tShort)) return 'H';
    if (env->IsSameObject(type, rt.tByte)) return 'B';
    if (env->IsSameObject(type, rt.tChar)) return 'C';
    if (env->IsSameObject(type, rt.stringClass)) return 'T';
    return 'L';
}

// How `arg` can be passed as a parameter of `type`; 0 when it cannot.
char Conversion(JNIEnv* env, jclass type, const JavaArg& arg) {
    const Runtime& rt = Rt();
    // A primitive parameter takes neither null nor a boxed value, so the boxing cases below ask
    // this first. An int argument gives 'I' for int, 'J' for long, 'i' for Integer, Number or
    // Object, and 0 for float, since no other widening is offered.
    const bool primitive = detail::BoolCall(env, type, rt.isPrimitive);
    switch (KindOf(arg)) {
        case 'N': return primitive ? 0 : 'N';
        case 'Z':
            if (env->IsSameObject(type, rt.tBoolean)) return 'Z';
            return !primitive && detail::BoolCall(env, type, rt.isAssignableFrom, rt.booleanClass) ? 'z' : 0;
        case 'I':
            if (env->IsSameObject(type, rt.tInt)) return 'I';
            if (env->IsSameObject(type, rt.tLong)) return 'J';
            return !primitive && detail::BoolCall(env, type, rt.isAssignableFrom, rt.integerClass) ? 'i' : 0;
        case 'S':
            // Asks whether the parameter can hold a String, so CharSequence and Object parameters
            // accept text too.
            return !primitive && detail::BoolCall(env, type, rt.isAssignableFrom, rt.stringClass) ? 'S' : 0;
        // Null objects have already left through 'N'. That matters because IsInstanceOf says yes
        // to null for any class.
        default: return env->IsInstanceOf(std::get<JavaObject>(arg.value).get(), type) ? 'L' : 0;
    }
}

// Finds the public method (or constructor) of `cls` named `name` that takes `args`; the first fitting
// one in the JVM's order.
std::optional<Resolved> Resolve(JNIEnv* env, jclass cls, std::string_view name, bool isStatic, bool ctor,
                                JavaArgs args) {
    const Runtime& rt = Rt();
    // Collects the local references made below so that PopLocalFrame frees what is left in one go.
    // What has to outlive the frame, the owner and the parameter types, is therefore turned into
    // global references.
    if (env->PushLocalFrame(16) != 0) {
        env->ExceptionClear();
        return std::nullopt;
    }
    std::optional<Resolved> found;
    // Both calls list public members only, and getMethods includes inherited ones. A private or
    // package-private method is therefore never found by name.
    auto list =
        static_cast<jobjectArray>(detail::ObjCall(env, cls, ctor ? rt.getConstructors : rt.getMethods));
    if (env->ExceptionCheck()) env->ExceptionClear(), list = nullptr;
    const jsize count = list ? env->GetArrayLength(list) : 0;
    for (jsize m = 0; m < count && !found; ++m) {
        jobject method = detail::ArrayItem(env, list, m);
        bool fits = true;
        if (!ctor) {
            const jint modifiers = detail::IntCall(env, method, rt.methodModifiers);
            // Static and instance methods must not be mixed up, because Invoke picks a different
            // family of JNI calls for each. Constructors skip this test and the name test.
            fits = ((modifiers & kStaticModifier) != 0) == isStatic;
            if (fits) {
                auto n = static_cast<jstring>(detail::ObjCall(env, method, rt.methodGetName));
                fits = Java::ToUtf8(env, n) == name;
                env->DeleteLocalRef(n);
            }
        }
        jobjectArray params = nullptr;
        if (fits) {
            params = static_cast<jobjectArray>(
                detail::ObjCall(env, method, ctor ? rt.ctorParams : rt.methodParams));
            // The number of parameters is compared first, so the loop below can index params by
            // argument position. A varargs method counts its array as one parameter.
            fits = params && env->GetArrayLength(params) == static_cast<jsize>(args.size());
        }
        Resolved r;
        for (size_t i = 0; fits && i < args.size(); ++i) {
            auto type = static_cast<jclass>(detail::ArrayItem(env, params, static_cast<jsize>(i)));
            const JavaArg& arg = *(args.begin() + i);
            const char conv = Conversion(env, type, arg);
            fits = conv != 0;
            // conv and params grow together, one entry per argument, and later code indexes both
            // by the same position. A 0 may land in conv here, but then fits is false and the
            // whole entry is thrown away.
            r.conv += conv;
            // The declared type is kept only where an object or null was passed. Lookup and
            // JavaMethod::Call use it to test later objects, and a null entry tells them that the
            // position holds a value such as an int or a String.
            r.params.push_back(conv == 'L' || conv == 'N' ? static_cast<jclass>(env->NewGlobalRef(type))
                                                          : nullptr);
            env->DeleteLocalRef(type);
        }
        if (fits) {
            if (ctor) {
                r.ret = 'L';
            } else {
                auto type = static_cast<jclass>(detail::ObjCall(env, method, rt.methodReturn));
                r.ret = ReturnCode(env, type);
                env->DeleteLocalRef(type);
            }
            // Turns the reflected method into the id the Call...MethodA functions need, without
            // building a signature string.
            r.id = env->FromReflectedMethod(method);
            r.owner = static_cast<jclass>(env->NewGlobalRef(cls));
            r.where = ClassName(env, cls) + "." + std::string(ctor ? "<init>" : name);
            found = std::move(r);
        } else {
            // The candidate failed, perhaps after some of its parameters had matched, so the
            // global references taken for those have to go. PopLocalFrame frees only local ones.
            for (jclass p : r.params)
                if (p) env->DeleteGlobalRef(p);
        }
        if (params) env->DeleteLocalRef(params);
        env->DeleteLocalRef(method);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    // Frees the list and other locals still in the frame. It passes null because no local
    // reference is handed out: found holds only global ones.
    env->PopLocalFrame(nullptr);
    return found;
}

// One letter for the sort of call, then the name and the argument kinds. A static add called with
// an int and a string gives "sadd(IS"; a constructor without arguments gives "c<init>(". The kinds
// are part of the key because they decide which overload fits.
std::string CacheKey(std::string_view name, bool isStatic, bool ctor, JavaArgs args) {
    std::string key;
    key.reserve(name.size() + args.size() + 3);
    key += ctor ? 'c' : (isStatic ? 's' : 'i');
    key += name;
    key += '(';
    for (const JavaArg& a : args) key += KindOf(a);
    return key;
}

// The cached method for `cls`, resolving it on first use. The object arguments must still fit the
// declared types (another object kind may need another overload).
const Resolved* Lookup(JNIEnv* env, jclass cls, std::string_view name, bool isStatic, bool ctor,
                       JavaArgs args) {
    const std::string key = CacheKey(name, isStatic, ctor, args);
    {
        std::lock_guard lock(g_cacheMutex);
        auto it = g_methods.find(key);
        if (it != g_methods.end()) {
            for (const Resolved& r : it->second) {
                // The key does not name the class, so a method of the same name and kinds in
                // another class ends up in the same bucket and is passed over here.
                if (!env->IsSameObject(r.owner, cls)) continue;
                bool fits = true;
                size_t i = 0;
                for (const JavaArg& a : args) {
                    // Only 'L' positions need a test, since the key already fixes the kinds of the
                    // others. If f(Cat) was cached and a Dog comes in, the entry is skipped and
                    // Resolve looks for another overload, which then joins the same bucket.
                    if (r.params[i] && r.conv[i] == 'L' &&
                        !env->IsInstanceOf(std::get<JavaObject>(a.value).get(), r.params[i]))
                        fits = false;
                    ++i;
                }
                if (fits) return &r;  // entries are never removed before Shutdown
            }
        }
    }
    // Runs without the lock, so two threads may resolve the same call at once and each add an
    // entry. Later lookups take the first one that fits.
    std::optional<Resolved> r = Resolve(env, cls, name, isStatic, ctor, args);
    if (!r) return nullptr;
    std::lock_guard lock(g_cacheMutex);
    auto& bucket = g_methods[key];
    bucket.push_back(std::move(*r));
    // The address stays good: push_back on a deque does not move its elements, and a rehash of the
    // map does not move its buckets.
    return &bucket.back();
}

// Expects an entry whose conv matches args one for one, as Lookup and the check in
// JavaMethod::Call provide. For static calls and constructors target is the class itself,
// otherwise the object.
JavaResult Invoke(JNIEnv* env, const Resolved& r, jobject target, bool isStatic, bool ctor, JavaArgs args) {
    const Runtime& rt = Rt();
    std::array<jvalue, kMaxArgs> v{};
    // Holds just the references created here, boxes and strings, so they can be deleted after the
    // call. Objects passed by the caller never go in, since their JavaArg owns them.
    std::array<jobject, kMaxArgs> locals{};
    size_t i = 0;
    for (const JavaArg& a : args) {
        switch (r.conv[i]) {
            case 'Z': v[i].z = std::get<bool>(a.value) ? JNI_TRUE : JNI_FALSE; break;
            case 'I': v[i].i = std::get<int32_t>(a.value); break;
            // Java's long takes 64 bits of the jvalue, so the int must be widened through the j
            // member; writing i would leave the upper half wrong for a negative number.
            case 'J': v[i].j = std::get<int32_t>(a.value); break;
            case 'z':
                v[i].l = locals[i] = detail::StaticObjCall(env, rt.booleanClass, rt.booleanValueOf,
                                                           std::get<bool>(a.value) ? JNI_TRUE : JNI_FALSE);
                break;
            case 'i':
                v[i].l = locals[i] = detail::StaticObjCall(env, rt.integerClass, rt.integerValueOf,
                                                           std::get<int32_t>(a.value));
                break;
            case 'S': {
                const std::string& s = std::get<std::string>(a.value);
                v[i].l = locals[i] = detail::NewJString(env, s.data(), s.size());
                break;
            }
            default: {  // 'L', 'N': the object, or null
                // The argument may be a plain null rather than a JavaObject even where conv says
                // 'L', because JavaMethod::Call lets null stand in for an object. Thus get_if,
                // which gives a null pointer where std::get would throw.
                const auto* o = std::get_if<JavaObject>(&a.value);
                v[i].l = o ? o->get() : nullptr;
                break;
            }
        }
        ++i;
    }
    JavaResult out;
    jobject object = nullptr;
    auto cls = static_cast<jclass>(target);
    if (ctor) {
        object = env->NewObjectA(cls, r.id, v.data());
    } else if (isStatic) {
        // JNI has one function per return type, and calling the wrong one is undefined. Small
        // integers are widened to int32_t, so a Java char 'A' arrives as 65, and a float arrives
        // as a double.
        switch (r.ret) {
            case 'V': env->CallStaticVoidMethodA(cls, r.id, v.data()); break;
            case 'Z': out.value = env->CallStaticBooleanMethodA(cls, r.id, v.data()) == JNI_TRUE; break;
            case 'B':
                out.value = static_cast<int32_t>(env->CallStaticByteMethodA(cls, r.id, v.data()));
                break;
            case 'C':
                out.value = static_cast<int32_t>(env->CallStaticCharMethodA(cls, r.id, v.data()));
                break;
            case 'H':
                out.value = static_cast<int32_t>(env->CallStaticShortMethodA(cls, r.id, v.data()));
                break;
            case 'I': out.value = static_cast<int32_t>(env->CallStaticIntMethodA(cls, r.id, v.data())); break;
            case 'J':
                out.value = static_cast<int64_t>(env->CallStaticLongMethodA(cls, r.id, v.data()));
                break;
            case 'F':
                out.value = static_cast<double>(env->CallStaticFloatMethodA(cls, r.id, v.data()));
                break;
            case 'D': out.value = env->CallStaticDoubleMethodA(cls, r.id, v.data()); break;
            default: object = env->CallStaticObjectMethodA(cls, r.id, v.data()); break;
        }
    } else {
        switch (r.ret) {
            case 'V': env->CallVoidMethodA(target, r.id, v.data()); break;
            case 'Z': out.value = env->CallBooleanMethodA(target, r.id, v.data()) == JNI_TRUE; break;
            case 'B': out.value = static_cast<int32_t>(env->CallByteMethodA(target, r.id, v.data())); break;
            case 'C': out.value = static_cast<int32_t>(env->CallCharMethodA(target, r.id, v.data())); break;
            case 'H': out.value = static_cast<int32_t>(env->CallShortMethodA(target, r.id, v.data())); break;
            case 'I': out.value = static_cast<int32_t>(env->CallIntMethodA(target, r.id, v.data())); break;
            case 'J': out.value = static_cast<int64_t>(env->CallLongMethodA(target, r.id, v.data())); break;
            case 'F': out.value = static_cast<double>(env->CallFloatMethodA(target, r.id, v.data())); break;
            case 'D': out.value = env->CallDoubleMethodA(target, r.id, v.data()); break;
            default: object = env->CallObjectMethodA(target, r.id, v.data()); break;
        }
    }
    // Done before the exception check because DeleteLocalRef is one of the few JNI functions
    // allowed while an exception is pending. Threads that stay attached would otherwise pile up a
    // reference per boxed or string argument.
    for (size_t k = 0; k < args.size(); ++k)
        if (locals[k]) env->DeleteLocalRef(locals[k]);
    // Must come before the result is used: after a throw the returned value means nothing, and the
    // conversions below make JNI calls. The caller gets a fresh result, so no half-filled value
    // escapes.
    if (Java::CheckException(env, r.where)) {
        if (object) env->DeleteLocalRef(object);
        return JavaResult{};
    }
    out.ok = true;
    if (object) {
        // A String is copied into C++ text at once, and any other object is held by a global
        // reference inside JavaObject. Either way the local reference is no longer needed
        // afterwards.
        if (r.ret == 'T')
            out.value = Java::ToUtf8(env, static_cast<jstring>(object));
        else
            out.value = JavaObject::Adopt(env, object);
        env->DeleteLocalRef(object);
    } else if (r.ret == 'T' || r.ret == 'L') {
        out.value = JavaObject{};  // Java answered null
    }
    return out;
}

// Shared path of New, Call and the uncached CallStatic. Each failure, whether no JVM, too many
// arguments, no fitting method or a Java exception, is logged and gives a result without ok.
// className serves only the log; cls decides where the method is sought.
JavaResult CallOn(jclass cls, jobject target, std::string_view className, std::string_view method,
                  bool isStatic, bool ctor, JavaArgs args) {
    JNIEnv* env = Java::Env();
    if (!env) {
        Log::Error("Java call " + std::string(className) + "." + std::string(method) + " without a JVM");
        return {};
    }
    if (args.size() > static_cast<size_t>(kMaxArgs)) {
        Log::Error("Java call " + std::string(className) + "." + std::string(method) +
                   ": too many arguments");
        return {};
    }
    const Resolved* r = Lookup(env, cls, method, isStatic, ctor, args);
    if (!r) {
        std::string kinds;
        // Lists the kinds for the log, for example "I,S" for an int and a string, so a wrong
        // argument type can be told from a misspelled name.
        for (const JavaArg& a : args) kinds += kinds.empty() ? "" : ",", kinds += KindOf(a);
        Log::Error("Java has no " + std::string(isStatic ? "static " : "") + std::string(className) + "." +
                   std::string(ctor ? "<init>" : method) + " taking (" + kinds + ")");
        return {};
    }
    return Invoke(env, *r, ctor || isStatic ? cls : target, isStatic, ctor, args);
}

// A failed lookup leaves NoSuchMethodError pending, which has to be cleared before the next JNI
// call. The caller sees null.
jmethodID Method(JNIEnv* env, jclass cls, const char* name, const char* sig, bool isStatic = false) {
    jmethodID id = isStatic ? env->GetStaticMethodID(cls, name, sig) : env->GetMethodID(cls, name, sig);
    if (!id) env->ExceptionClear();
    return id;
}

// Turns the local reference of FindClass into a global one, valid on every thread and after the
// current native call returns. It is listed in Rt().globals, which Shutdown frees, so Init must
// reset the Runtime before calling this.
jclass GlobalClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (!local) {
        env->ExceptionClear();
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    Rt().globals.push_back(global);
    return global;
}

// FindClass cannot find primitive types by name, so the class object of int is read from
// Integer.TYPE and the others from their wrappers. Reflection reports these objects as parameter
// and return types, which is what Conversion and ReturnCode compare with.
jclass PrimitiveType(JNIEnv* env, jclass box) {
    jfieldID f = env->GetStaticFieldID(box, "TYPE", "Ljava/lang/Class;");
    if (!f) {
        env->ExceptionClear();
        return nullptr;
    }
    jobject local = env->GetStaticObjectField(box, f);
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    Rt().globals.push_back(global);
    return global;
}
}  // namespace

// Resolves once so that Call can skip the name lookup. The sample's kinds, and the classes of its
// objects, choose the overload; its values are not passed to Java. On failure the method stays
// unresolved, and Call then logs and does nothing.
JavaMethod JavaMethod::Static(std::string_view className, std::string_view method, JavaArgs sample) {
    JavaMethod m;
    JNIEnv* env = Java::Env();
    jclass cls = Java::FindClass(className);
    if (!env || !cls) return m;
    m.resolved_ = Lookup(env, cls, method, true, false, sample);
    if (!m.resolved_) {
        Log::Error("Java has no static " + Dotted(className) + "." + std::string(method));
        return m;
    }
    // Both class_ and resolved_ point to things the caches own, so a JavaMethod may be used only
    // until the next Shutdown and has to be made anew after another Init.
    m.class_ = cls;
    for (const JavaArg& a : sample) m.kinds_ += KindOf(a);
    return m;
}

JavaResult JavaMethod::Call(JavaArgs args) const {
    JNIEnv* env = Java::Env();
    if (!resolved_ || !env) {
        Log::Error("Java call through an unresolved method");
        return {};
    }
    const auto& r = *static_cast<const Resolved*>(resolved_);
    // There is no second resolve here, so the arguments must suit the entry as it is. Invoke reads
    // each variant by conv, and a bool where an int was sampled would make std::get throw.
    bool fits = args.size() == kinds_.size();
    size_t i = 0;
    for (const JavaArg& a : args) {
        if (!fits) break;
        const char kind = KindOf(a);
        // Null may replace an object but not a string or number, whose params entry is null. The
        // reverse is refused as well: a position sampled with null accepts only null.
        fits = kind == kinds_[i] ||
               (kind == 'N' && r.params[i]);  // null where an object of the declared type goes
        if (fits && kind == 'L') fits = env->IsInstanceOf(std::get<JavaObject>(a.value).get(), r.params[i]);
        ++i;
    }
    if (!fits) {
        Log::Error("Java call " + r.where + " with arguments of other kinds than it was resolved for");
        return {};
    }
    return Invoke(env, r, class_, true, false, args);
}

bool JavaResult::Bool() const { return std::holds_alternative<bool>(value) && std::get<bool>(value); }
// Accepts a Java long too and keeps its low 32 bits, so 4294967297 (2^32 + 1) gives 1. Other kinds
// of value, a double or a bool included, give 0.
int32_t JavaResult::Int() const {
    if (auto* i = std::get_if<int32_t>(&value)) return *i;
    if (auto* l = std::get_if<int64_t>(&value)) return static_cast<int32_t>(*l);
    return 0;
}
int64_t JavaResult::Long() const {
    if (auto* l = std::get_if<int64_t>(&value)) return *l;
    if (auto* i = std::get_if<int32_t>(&value)) return *i;
    return 0;
}
// Text for a String result, the object's toString for another object, and an empty string for null
// or for numbers and booleans. The null test is needed because ToString would answer with the word
// "null".
std::string JavaResult::String() const {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* o = std::get_if<JavaObject>(&value)) return o->IsNull() ? std::string() : o->ToString();
    return {};
}
JavaObject JavaResult::Object() const {
    if (auto* o = std::get_if<JavaObject>(&value)) return *o;
    return {};
}

// Must be called on the main thread, already attached to vm. Everything an earlier Init set up is
// dropped first. rt.vm is filled in near the end, so Ready stays false and Env gives null while
// the classes and ids are being collected.
bool Java::Init(JavaVM* vm) {
    if (!vm) return false;
    Shutdown();
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), kVersion) != JNI_OK || !env) {
        Log::Error("Java bridge: the main thread is not attached to the JVM");
        return false;
    }
    Runtime& rt = Rt();
    rt = Runtime{};
    g_mainThread = std::this_thread::get_id();
    // The owner attached this thread, so attached is false and its end does not detach it. Env
    // will return this env directly once rt.vm is set.
    t_env = ThreadEnv{env, vm, false};
    rt.classClass = GlobalClass(env, "java/lang/Class");
    rt.objectClass = GlobalClass(env, "java/lang/Object");
    rt.stringClass = GlobalClass(env, "java/lang/String");
    rt.methodClass = GlobalClass(env, "java/lang/reflect/Method");
    rt.systemClass = GlobalClass(env, "java/lang/System");
    rt.booleanClass = GlobalClass(env, "java/lang/Boolean");
    rt.integerClass = GlobalClass(env, "java/lang/Integer");
    rt.longClass = GlobalClass(env, "java/lang/Long");
    rt.floatClass = GlobalClass(env, "java/lang/Float");
    rt.doubleClass = GlobalClass(env, "java/lang/Double");
    rt.shortClass = GlobalClass(env, "java/lang/Short");
    rt.byteClass = GlobalClass(env, "java/lang/Byte");
    rt.charClass = GlobalClass(env, "java/lang/Character");
    jclass voidClass = GlobalClass(env, "java/lang/Void");
    jclass ctorClass = GlobalClass(env, "java/lang/reflect/Constructor");
    if (!rt.classClass || !rt.objectClass || !rt.stringClass || !rt.methodClass || !voidClass || !ctorClass) {
        Log::Error("Java bridge: java.lang is incomplete");
        return false;
    }
    rt.tBoolean = PrimitiveType(env, rt.booleanClass);
    rt.tInt = PrimitiveType(env, rt.integerClass);
    rt.tLong = PrimitiveType(env, rt.longClass);
    rt.tFloat = PrimitiveType(env, rt.floatClass);
    rt.tDouble = PrimitiveType(env, rt.doubleClass);
    rt.tShort = PrimitiveType(env, rt.shortClass);
    rt.tByte = PrimitiveType(env, rt.byteClass);
    rt.tChar = PrimitiveType(env, rt.charClass);
    rt.tVoid = PrimitiveType(env, voidClass);
    rt.getMethods = Method(env, rt.classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
    rt.getConstructors = Method(env, rt.classClass, "getConstructors", "()[Ljava/lang/reflect/Constructor;");
    rt.getName = Method(env, rt.classClass, "getName", "()Ljava/lang/String;");
    rt.isPrimitive = Method(env, rt.classClass, "isPrimitive", "()Z");
    rt.isInstance = Method(env, rt.classClass, "isInstance", "(Ljava/lang/Object;)Z");
    rt.isAssignableFrom = Method(env, rt.classClass, "isAssignableFrom", "(Ljava/lang/Class;)Z");
    rt.getDeclaredField =
        Method(env, rt.classClass, "getDeclaredField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
    rt.getSuperclass = Method(env, rt.classClass, "getSuperclass", "()Ljava/lang/Class;");
    rt.getClassLoader = Method(env, rt.classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    rt.methodGetName = Method(env, rt.methodClass, "getName", "()Ljava/lang/String;");
    rt.methodParams = Method(env, rt.methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
    rt.methodReturn = Method(env, rt.methodClass, "getReturnType", "()Ljava/lang/Class;");
    rt.methodModifiers = Method(env, rt.methodClass, "getModifiers", "()I");
    rt.ctorParams = Method(env, ctorClass, "getParameterTypes", "()[Ljava/lang/Class;");
    rt.toString = Method(env, rt.objectClass, "toString", "()Ljava/lang/String;");
    rt.identityHashCode = Method(env, rt.systemClass, "identityHashCode", "(Ljava/lang/Object;)I", true);
    rt.booleanValueOf = Method(env, rt.booleanClass, "valueOf", "(Z)Ljava/lang/Boolean;", true);
    rt.integerValueOf = Method(env, rt.integerClass, "valueOf", "(I)Ljava/lang/Integer;", true);
    rt.longValueOf = Method(env, rt.longClass, "valueOf", "(J)Ljava/lang/Long;", true);
    rt.floatValueOf = Method(env, rt.floatClass, "valueOf", "(F)Ljava/lang/Float;", true);
    rt.doubleValueOf = Method(env, rt.doubleClass, "valueOf", "(D)Ljava/lang/Double;", true);
    rt.shortValueOf = Method(env, rt.shortClass, "valueOf", "(S)Ljava/lang/Short;", true);
    rt.byteValueOf = Method(env, rt.byteClass, "valueOf", "(B)Ljava/lang/Byte;", true);
    rt.charValueOf = Method(env, rt.charClass, "valueOf", "(C)Ljava/lang/Character;", true);
    rt.booleanValue = Method(env, rt.booleanClass, "booleanValue", "()Z");
    rt.intValue = Method(env, rt.integerClass, "intValue", "()I");
    rt.longValue = Method(env, rt.longClass, "longValue", "()J");
    rt.doubleValue = Method(env, rt.doubleClass, "doubleValue", "()D");

    // The engine's own classes; their loader is the application's, which finds the app's classes from
    // threads the JVM did not start.
    jclass handler = GlobalClass(env, "engine/bridge/NativeHandler");
    if (!handler) {
        Log::Error("Java bridge: the engine's class engine.bridge.NativeHandler is missing");
        return false;
    }
    // Java answers null for a class of the bootstrap loader. rt.loader then stays null, and
    // FindClass uses JNI's FindClass on every thread.
    jobject loader = detail::ObjCall(env, handler, rt.getClassLoader);
    if (env->ExceptionCheck()) env->ExceptionClear(), loader = nullptr;
    if (loader) {
        jclass loaderClass = env->GetObjectClass(loader);
        rt.loadClass = Method(env, loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        env->DeleteLocalRef(loaderClass);
        rt.loader = env->NewGlobalRef(loader);
        rt.globals.push_back(rt.loader);
        env->DeleteLocalRef(loader);
    }
    // Set before the natives are registered, so Ready and Env already work during the two calls
    // below. If they leave an exception behind, it is taken back to null and the bridge counts as
    // down.
    rt.vm = vm;
    RegisterProxyNatives(env);
    RegisterMessageNatives(env);
    if (env->ExceptionCheck()) {
        CheckException(env, "Java bridge natives");
        rt.vm = nullptr;
        return false;
    }
    return true;
}

// The order matters: proxies go while the JVM is still reachable, then the caches, then the shared
// globals, and rt.vm last, since Env depends on it. Without a running bridge it returns at once,
// so calling it twice does no harm. No other thread may be using a cached class or method
// meanwhile.
void Java::Shutdown() {
    Runtime& rt = Rt();
    if (!rt.vm) return;
    ReleaseAllProxies();
    JNIEnv* env = Env();
    {
        std::lock_guard lock(g_cacheMutex);
        for (auto& [name, cls] : g_classes)
            if (env && cls) env->DeleteGlobalRef(cls);
        g_classes.clear();
        for (auto& [key, bucket] : g_methods)
            for (Resolved& r : bucket) {
                if (!env) continue;
                env->DeleteGlobalRef(r.owner);
                for (jclass p : r.params)
                    if (p) env->DeleteGlobalRef(p);
            }
        g_methods.clear();
        // Its pointers lead into g_methods, so the two have to be emptied under the same lock.
        g_statics.clear();
    }
    if (env)
        for (jobject ref : rt.globals)
            if (ref) env->DeleteGlobalRef(ref);
    // Clears vm, which makes Env return null and tells the deleters of surviving JavaObjects to
    // leave their references alone.
    rt = Runtime{};
}

bool Java::Ready() { return Rt().vm != nullptr; }

bool Java::OnMainThread() { return std::this_thread::get_id() == g_mainThread; }

// Gives the JNIEnv of the calling thread, which must not be handed to another thread. The first
// call on a thread asks the JVM and attaches the thread if necessary; later ones take the cached
// value. Null means no bridge or a failed attach.
JNIEnv* Java::Env() {
    JavaVM* vm = Rt().vm;
    if (!vm) return nullptr;
    // The comparison with vm drops a value cached before a Shutdown or for another JVM.
    if (t_env.env && t_env.vm == vm) return t_env.env;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), kVersion);
    if (state == JNI_OK) {
        t_env = ThreadEnv{env, vm, false};  // a Java thread, or attached by its owner
        return env;
    }
    if (state != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{kVersion, const_cast<char*>("engine-native"), nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        Log::Error("Java bridge: a thread could not attach to the JVM");
        return nullptr;
    }
    // Set member by member on purpose: assigning a temporary ThreadEnv with attached true would
    // run its destructor at the end of the statement and detach the thread again.
    t_env.env = env;
    t_env.vm = vm;
    t_env.attached = true;
    return env;
}

jclass Java::FindClass(std::string_view className) {
    JNIEnv* env = Env();
    if (!env) {
        Log::Error("Java class " + Dotted(className) + " wanted without a JVM");
        return nullptr;
    }
    // The dotted form is the key, so "a/B" and "a.B" share one entry.
    const std::string dotted = Dotted(className);
    {
        std::lock_guard lock(g_cacheMutex);
        if (auto it = g_classes.find(dotted); it != g_classes.end()) return it->second;
    }
    const Runtime& rt = Rt();
    jclass local = nullptr;
    // JNI's FindClass on a natively started thread searches with the system loader, which may not
    // know the application's classes. Such threads therefore go through the loader saved by Init.
    // The two ways need different spellings of the name.
    if (OnMainThread() || !rt.loader) {
        local = env->FindClass(Slashed(className).c_str());
    } else {
        jstring name = detail::NewJString(env, dotted.data(), dotted.size());
        local = static_cast<jclass>(detail::ObjCall(env, rt.loader, rt.loadClass, name));
        env->DeleteLocalRef(name);
    }
    // A missing class usually leaves an exception pending, which is cleared so the thread can go
    // on using JNI. The failure is not cached, so the next request searches and logs again.
    if (env->ExceptionCheck() || !local) {
        env->ExceptionClear();
        if (local) env->DeleteLocalRef(local);
        Log::Error("Java has no class " + dotted);
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    std::lock_guard lock(g_cacheMutex);
    // Another thread may have stored the same class since the first look. Its reference wins, and
    // the one made here is deleted, so all callers share a single handle.
    auto [it, added] = g_classes.emplace(dotted, global);
    if (!added) env->DeleteGlobalRef(global);
    return it->second;
}

// Fills the class cache ahead of time, so later calls naming this class find it there without a
// load.
bool Java::PreloadClass(std::string_view className) { return FindClass(className) != nullptr; }

JavaObject Java::New(std::string_view className, JavaArgs args) {
    jclass cls = FindClass(className);
    if (!cls) return {};
    JavaResult r = CallOn(cls, nullptr, className, "<init>", false, true, args);
    JavaObject o = r.Object();
    // Logs only when the call itself succeeded, as CallOn has already reported its own failures.
    if (r.ok && o.IsNull()) Log::Error("Java new " + std::string(className) + " gave null");
    return o;
}

// Looks the method up in the object's runtime class, so no class name is needed. The name fetched
// below is for log messages.
JavaResult Java::Call(const JavaObject& object, std::string_view method, JavaArgs args) {
    JNIEnv* env = Env();
    // CallOn checks for the JVM before it touches the class, so the nulls passed here only lead to
    // its log line and an empty result.
    if (!env) return CallOn(nullptr, nullptr, "?", method, false, false, args);
    if (object.IsNull()) {
        Log::Error("Java call " + std::string(method) + " on a null object");
        return {};
    }
    jclass cls = env->GetObjectClass(object.get());
    // Public methods of a non-public class must be called through the class the object claims.
    JavaResult r;
    {
        std::string name = ClassName(env, cls);
        r = CallOn(cls, object.get(), name, method, false, false, args);
    }
    // Can go now even though the method was cached: the cache entry holds its own global reference
    // to the class.
    env->DeleteLocalRef(cls);
    return r;
}

JavaResult Java::CallStatic(std::string_view className, std::string_view method, JavaArgs args) {
    // The hot path: one lookup by class, method and argument kinds, with no allocation once warm.
    JNIEnv* env = Env();
    // Keeps its buffer between calls on the same thread. A call of show in app.Ads with a string
    // and a bool builds "app.Ads#show(SZ". The class name is used as written, so dotted and
    // slashed spellings get separate entries.
    thread_local std::string key;
    key.clear();
    key.append(className).append(1, '#').append(method).append(1, '(');
    for (const JavaArg& a : args) key += KindOf(a);
    const Resolved* r = nullptr;
    if (env) {
        std::lock_guard lock(g_cacheMutex);
        if (auto it = g_statics.find(key); it != g_statics.end()) r = it->second;
    }
    if (r) {
        size_t i = 0;
        for (const JavaArg& a : args) {
            if (r->conv[i] == 'L' && !env->IsInstanceOf(std::get<JavaObject>(a.value).get(), r->params[i])) {
                r = nullptr;  // another object kind: maybe another overload
                break;
            }
            ++i;
        }
        // The owner in the entry is the class, so neither FindClass nor Lookup runs on this path.
        if (r) return Invoke(env, *r, r->owner, true, false, args);
    }
    jclass cls = FindClass(className);
    if (!cls) return {};
    if (env) {
        if (const Resolved* found = Lookup(env, cls, method, true, false, args)) {
            bool plain = true;  // only argument kinds without object checks go into the fast table
            for (char c : found->conv) plain = plain && c != 'L';
            if (plain) {
                std::lock_guard lock(g_cacheMutex);
                g_statics.emplace(key, found);
            }
        }
    }
    // Does the call for everything the fast table did not answer. CallOn looks the method up
    // again, which finds the entry just cached, or else logs that no method fits.
    return CallOn(cls, nullptr, className, method, true, false, args);
}

std::optional<int32_t> Java::GetStaticInt(std::string_view className, std::string_view field) {
    jclass cls = FindClass(className);
    JNIEnv* env = Env();
    if (!cls || !env) return std::nullopt;
    // The signature "I" limits this to fields declared as int; a long or Integer field of that
    // name is reported as missing. Inherited static fields are found too.
    jfieldID id = env->GetStaticFieldID(cls, std::string(field).c_str(), "I");
    if (!id || env->ExceptionCheck()) {
        env->ExceptionClear();
        Log::Error("Java has no static int " + Dotted(className) + "." + std::string(field));
        return std::nullopt;
    }
    return env->GetStaticIntField(cls, id);
}

JavaObject Java::GetStaticObject(std::string_view className, std::string_view field) {
    jclass cls = FindClass(className);
    JNIEnv* env = Env();
    if (!cls || !env) return {};
    const Runtime& rt = Rt();
    JavaObject out;
    // The walk makes new locals at each level; the frame takes back those not deleted on the way.
    if (env->PushLocalFrame(8) != 0) return {};
    // Walk up the classes: the field may be declared by a superclass, at any access.
    jstring name = detail::NewJString(env, field.data(), field.size());
    // The loop deletes at as it climbs, but cls is the cache's global reference, so the walk
    // starts on a local copy.
    jclass at = static_cast<jclass>(env->NewLocalRef(cls));
    bool found = false;
    while (at && !found) {
        // Sees only fields declared by this very class and throws when there is none. The
        // exception is thus the signal to go one class up, and the walk ends after Object, whose
        // superclass is null.
        jobject reflected = detail::ObjCall(env, at, rt.getDeclaredField, name);
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            jclass up = static_cast<jclass>(detail::ObjCall(env, at, rt.getSuperclass));
            env->DeleteLocalRef(at);
            at = up;
            continue;
        }
        found = true;
        // Reading through a JNI field id skips Java's access checks, so private fields work
        // without setAccessible.
        jfieldID id = env->FromReflectedField(reflected);
        jobject value = env->GetStaticObjectField(at, id);
        if (env->ExceptionCheck()) {
            CheckException(env, Dotted(className) + "." + std::string(field));
        } else if (value) {
            // Takes a global reference before the frame is popped, since value itself dies with
            // the frame.
            out = JavaObject::Adopt(env, value);
        }
    }
    env->PopLocalFrame(nullptr);
    if (!found) Log::Error("Java has no static field " + Dotted(className) + "." + std::string(field));
    return out;
}

// Makes a Java String held as an object, for places that need a reference. A text argument of a
// call does not need it, as Invoke converts those itself.
JavaObject Java::NewString(std::string_view text) {
    JNIEnv* env = Env();
    if (!env) return {};
    jstring s = detail::NewJString(env, text.data(), text.size());
    JavaObject o = JavaObject::Adopt(env, s);
    env->DeleteLocalRef(s);
    return o;
}

// Reads the UTF-16 units and converts them here, because JNI's own UTF functions give modified
// UTF-8. The characters have no terminating zero, so the length is passed along. Null gives an
// empty string, and the caller keeps ownership of text.
std::string Java::ToUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    const jsize size = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    std::string out = Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars), size));
    // GetStringChars may pin or copy the string, and either is held until this call, so it has to
    // follow each successful get.
    env->ReleaseStringChars(text, chars);
    return out;
}

// Returns true if an exception was pending, after logging and clearing it. The caller can then go
// on using JNI but must throw away the result of the call that failed.
bool Java::CheckException(JNIEnv* env, std::string_view where) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Has to happen before toString is called below, since Java methods must not be called while
    // an exception is pending. The thrown object stays reachable through its local reference.
    env->ExceptionClear();
    std::string text = "(no description)";
    if (thrown && Rt().toString) {
        auto s = static_cast<jstring>(env->CallObjectMethod(thrown, Rt().toString));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();  // its toString threw too
            jclass cls = env->GetObjectClass(thrown);
            text = ClassName(env, cls) + " (its toString threw)";
            env->DeleteLocalRef(cls);
        } else if (s) {
            text = ToUtf8(env, s);
        }
        if (s) env->DeleteLocalRef(s);
    }
    if (thrown) env->DeleteLocalRef(thrown);
    Log::Error("Java exception in " + std::string(where) + ": " + text);
    return true;
}

// JavaObject ------------------------------------------------------------------------------------------

JavaObject JavaObject::Adopt(JNIEnv* env, jobject object) {
    JavaObject o;
    if (!env || !object) return o;
    // Makes its own global reference; the caller still owns the one passed in and deletes it
    // itself. Copies of the JavaObject share this reference, and the last one frees it.
    jobject global = env->NewGlobalRef(object);
    JavaVM* vm = Rt().vm;
    o.ref_ = std::shared_ptr<_jobject>(global, [vm](jobject g) {
        // After Shutdown (or in another JVM's life) the reference is no longer ours to free.
        if (Rt().vm != vm) return;
        // The last copy may die on any thread, and Env attaches that thread to the JVM if needed
        // so that the reference can be freed.
        if (JNIEnv* e = Java::Env()) e->DeleteGlobalRef(g);
    });
    return o;
}

// Two references to one object can have different handles, so the JVM must compare them. Without a
// JVM only the handles can be compared. Two null objects are the same.
bool JavaObject::Same(const JavaObject& other) const {
    JNIEnv* env = Java::Env();
    if (!env) return get() == other.get();
    return env->IsSameObject(get(), other.get());
}

// Gives "null" for a null object, as Java does when printing one, and an empty string if there is
// no JVM or the Java method throws.
std::string JavaObject::ToString() const {
    if (IsNull()) return "null";
    JNIEnv* env = Java::Env();
    if (!env) return {};
    auto s = static_cast<jstring>(env->CallObjectMethod(get(), Rt().toString));
    if (Java::CheckException(env, "toString")) return {};
    std::string out = Java::ToUtf8(env, s);
    if (s) env->DeleteLocalRef(s);
    return out;
}

}  // namespace engine::java
