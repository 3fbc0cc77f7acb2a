#pragma once
// JavaProxy: a Java object implementing Java interfaces whose calls land in C++ (a java.lang.reflect.Proxy
// with the engine's native InvocationHandler). The handler runs on the calling Java thread; hashCode,
// equals and toString are answered by the bridge; what the handler returns is boxed for a primitive
// return, and a handler that returns nothing gives Java its type's zero. Destroying (or Release-ing) the
// JavaProxy cuts the link: later calls from Java are logged and answered with zero, never run C++.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/Java.h"

namespace engine::java {

// One call from Java: the method's name and its arguments (primitives arrive boxed).
struct JavaProxyCall {
    std::string method;
    std::vector<JavaObject> args;

    // The argument's toString(), "" when absent or null.
    std::string ArgText(size_t i) const;
    const JavaObject& Arg(size_t i) const;
};

class JavaProxy {
public:
    // The answer to Java; nullptr for none.
    using Handler = std::function<JavaArg(const JavaProxyCall& call)>;

    JavaProxy() = default;
    // Null (logged) when an interface is missing or not an interface.
    static JavaProxy Create(std::initializer_list<std::string_view> interfaces, Handler handler);
    static JavaProxy Create(std::string_view interfaceName, Handler handler) {
        return Create({interfaceName}, std::move(handler));
    }
    ~JavaProxy();
    JavaProxy(JavaProxy&& other) noexcept;
    JavaProxy& operator=(JavaProxy&& other) noexcept;
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;

    const JavaObject& object() const { return object_; }
    bool IsNull() const { return object_.IsNull(); }
    // Cuts the link now (also from inside the handler's own call).
    void Release();

    // Proxies whose link is still open (tests, leak checks).
    static size_t LiveCount();

private:
    int64_t id_ = 0;
    JavaObject object_;
};

}  // namespace engine::java
