#pragma once
// The bridge's shared state: the JVM, and the ids of the java.lang methods the bridge itself calls,
// resolved once by Java::Init.

#include <jni.h>

#include <vector>

namespace engine::java::detail {

struct Runtime {
    JavaVM* vm = nullptr;
    std::vector<jobject> globals;  // every global reference below, freed by Shutdown
    jobject loader = nullptr;      // global: the application's class loader
    jmethodID loadClass = nullptr;
    jclass classClass = nullptr, objectClass = nullptr, stringClass = nullptr, methodClass = nullptr;
    jclass booleanClass = nullptr, integerClass = nullptr, longClass = nullptr, floatClass = nullptr,
           doubleClass = nullptr, shortClass = nullptr, byteClass = nullptr, charClass = nullptr;
    jclass systemClass = nullptr;
    // The primitive types (Integer.TYPE …).
    jclass tBoolean = nullptr, tInt = nullptr, tLong = nullptr, tFloat = nullptr, tDouble = nullptr,
           tVoid = nullptr, tShort = nullptr, tByte = nullptr, tChar = nullptr;
    jmethodID getMethods = nullptr, getConstructors = nullptr, getName = nullptr, isPrimitive = nullptr,
              isInstance = nullptr, isAssignableFrom = nullptr, getDeclaredField = nullptr,
              getSuperclass = nullptr, getClassLoader = nullptr;
    jmethodID methodGetName = nullptr, methodParams = nullptr, methodReturn = nullptr,
              methodModifiers = nullptr;
    jmethodID ctorParams = nullptr;
    jmethodID toString = nullptr, identityHashCode = nullptr;
    jmethodID booleanValueOf = nullptr, integerValueOf = nullptr, longValueOf = nullptr,
              floatValueOf = nullptr, doubleValueOf = nullptr, shortValueOf = nullptr, byteValueOf = nullptr,
              charValueOf = nullptr;
    jmethodID booleanValue = nullptr, intValue = nullptr, longValue = nullptr, doubleValue = nullptr;
};

Runtime& Rt();

// JNI calls of the bridge's own bookkeeping: an exception there is cleared and reads as a null / zero
// answer, and the check keeps -Xcheck:jni content.
// An object a call answered, or null when it threw (the exception cleared, the answer let go).
inline jobject Unthrown(JNIEnv* env, jobject r) {
    if (!env->ExceptionCheck()) return r;
    env->ExceptionClear();
    if (r) env->DeleteLocalRef(r);
    return nullptr;
}
template <class... A>
jobject ObjCall(JNIEnv* env, jobject o, jmethodID m, A... a) {
    return Unthrown(env, env->CallObjectMethod(o, m, a...));
}
template <class... A>
jobject StaticObjCall(JNIEnv* env, jclass c, jmethodID m, A... a) {
    return Unthrown(env, env->CallStaticObjectMethod(c, m, a...));
}
template <class... A>
jint IntCall(JNIEnv* env, jobject o, jmethodID m, A... a) {
    jint r = env->CallIntMethod(o, m, a...);
    if (env->ExceptionCheck()) env->ExceptionClear(), r = 0;
    return r;
}
template <class... A>
jint StaticIntCall(JNIEnv* env, jclass c, jmethodID m, A... a) {
    jint r = env->CallStaticIntMethod(c, m, a...);
    if (env->ExceptionCheck()) env->ExceptionClear(), r = 0;
    return r;
}
template <class... A>
bool BoolCall(JNIEnv* env, jobject o, jmethodID m, A... a) {
    jboolean r = env->CallBooleanMethod(o, m, a...);
    if (env->ExceptionCheck()) env->ExceptionClear(), r = JNI_FALSE;
    return r == JNI_TRUE;
}
inline jobject ArrayItem(JNIEnv* env, jobjectArray a, jsize i) {
    jobject r = env->GetObjectArrayElement(a, i);
    if (env->ExceptionCheck()) env->ExceptionClear(), r = nullptr;
    return r;
}
// The calls below need Java::Init to have succeeded.
jstring NewJString(JNIEnv* env, const char* utf8, size_t size);

}  // namespace engine::java::detail
