#pragma once
// BroadcastCallBack: a message handler, an owner object with one of its methods. Two callbacks are
// equal when owner and method are the same, so a callback built anew from the same pair removes the
// one registered earlier.

#include <cstring>
#include <type_traits>

#include "framework/msg/MsgArgs.h"

class BroadcastCallBack {
public:
    BroadcastCallBack() = default;

    // The owner is kept as a pointer to the class that declares the method, so a callback built from a
    // derived-class pointer equals one built from the base-class pointer.
    template <class T, class U>
    requires std::is_base_of_v<U, T> BroadcastCallBack(T* owner, void (U::*method)(const MsgArgs&)) {
        Bind(static_cast<U*>(owner), method, &InvokeMember<U, decltype(method)>);
    }
    template <class T, class U>
    requires std::is_base_of_v<U, T> BroadcastCallBack(T* owner, void (U::*method)(const MsgArgs&) const) {
        Bind(static_cast<U*>(owner), method, &InvokeMember<U, decltype(method)>);
    }
    // A free or static function; it has no owner.
    BroadcastCallBack(void (*function)(const MsgArgs&)) {
        if (function) Bind<void>(nullptr, function, &InvokeFunction);
    }

    // False for a default callback, a null function, a null method or a null owner.
    bool IsValid() const { return invoke_ != nullptr; }
    const void* Owner() const { return owner_; }

    void operator()(const MsgArgs& args) const {
        if (invoke_) invoke_(owner_, target_, args);
    }

    bool operator==(const BroadcastCallBack& other) const {
        return owner_ == other.owner_ && type_ == other.type_ &&
               std::memcmp(target_, other.target_, sizeof target_) == 0;
    }

private:
    using Invoker = void (*)(void* owner, const unsigned char* target, const MsgArgs& args);
    // Large enough for a member-function pointer under every common ABI.
    static constexpr size_t kTargetSize = 3 * sizeof(void*);

    template <class U, class Target>
    void Bind(U* owner, Target target, Invoker invoke) {
        static_assert(sizeof(Target) <= kTargetSize && std::is_trivially_copyable_v<Target>);
        if (target == nullptr) return;
        if constexpr (!std::is_void_v<U>) {
            if (owner == nullptr) return;
        }
        owner_ = const_cast<void*>(static_cast<const void*>(owner));
        type_ = msg_detail::TypeOf<std::conditional_t<std::is_void_v<U>, Target, U>>();
        std::memcpy(target_, &target, sizeof target);
        invoke_ = invoke;
    }

    template <class U, class Method>
    static void InvokeMember(void* owner, const unsigned char* target, const MsgArgs& args) {
        Method method;
        std::memcpy(&method, target, sizeof method);
        (static_cast<U*>(owner)->*method)(args);
    }
    static void InvokeFunction(void*, const unsigned char* target, const MsgArgs& args) {
        void (*function)(const MsgArgs&);
        std::memcpy(&function, target, sizeof function);
        function(args);
    }

    void* owner_ = nullptr;
    const msg_detail::TypeInfo* type_ = nullptr;
    unsigned char target_[kTargetSize] = {};
    Invoker invoke_ = nullptr;
};
