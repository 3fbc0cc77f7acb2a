#pragma once
// JavaObject: a shared handle to one Java object, held as a JNI global reference so that any thread may
// keep and use it; null when a call failed or Java answered null.

#include <jni.h>

#include <memory>
#include <string>

namespace engine::java {

class JavaObject {
public:
    JavaObject() = default;
    // Takes a new global reference to `object` (a local or global reference of the caller's).
    static JavaObject Adopt(JNIEnv* env, jobject object);

    bool IsNull() const { return !ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    jobject get() const { return ref_ ? ref_.get() : nullptr; }
    // Same Java object (not merely equal).
    bool Same(const JavaObject& other) const;
    // The object's toString(); "null" for null, "" when toString throws (logged).
    std::string ToString() const;

private:
    std::shared_ptr<_jobject> ref_;
};

}  // namespace engine::java
