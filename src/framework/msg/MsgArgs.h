#pragma once
// MsgArgs: the positional arguments of one message. Each MsgArg is an enumeration value, a bool, a
// float, a text or a pointer to a model object; enumerations and pointers remember their C++ type so a
// handler reading the wrong type gets a logged error and a default instead of garbage.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/TypeName.h"

namespace msg_detail {

struct TypeInfo {
    const std::string& (*name)();  // for log lines
};

// One object per type; its address is the type's identity, the same in every library of the program.
template <class T>
inline constexpr TypeInfo kTypeInfo{&engine::TypeNameOf<T>};

template <class T>
const TypeInfo* TypeOf() {
    return &kTypeInfo<std::remove_cv_t<T>>;
}

}  // namespace msg_detail

class MsgArg {
public:
    enum class Kind : uint8_t { Enum, Bool, Float, String, Ptr };

    MsgArg(bool v) : kind_(Kind::Bool), bool_(v) {}
    MsgArg(float v) : kind_(Kind::Float), float_(v) {}
    MsgArg(double v) : kind_(Kind::Float), float_(static_cast<float>(v)) {}
    MsgArg(std::string v) : kind_(Kind::String), string_(std::move(v)) {}
    MsgArg(std::string_view v) : kind_(Kind::String), string_(v) {}
    MsgArg(const char* v) : kind_(Kind::String), string_(v ? v : "") {}
    template <class E>
    requires std::is_enum_v<E> MsgArg(E v)
        : kind_(Kind::Enum), enum_(static_cast<int32_t>(v)), type_(msg_detail::TypeOf<E>()) {
        static_assert(sizeof(E) <= sizeof(int32_t), "message enumerations are 32-bit");
    }
    template <class T>
    requires std::is_class_v<std::remove_cv_t<T>> MsgArg(T* p)
        : kind_(Kind::Ptr),
          ptr_(const_cast<void*>(static_cast<const void*>(p))),
          type_(msg_detail::TypeOf<T>()) {}
    // Integers would silently pick bool or float: say which one you mean.
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) MsgArg(I)
    = delete;

    template <class E>
    static MsgArg FromEnum(E v) {
        return MsgArg(v);
    }
    template <class T>
    static MsgArg FromPtr(T* p) {
        return MsgArg(p);
    }

    Kind GetKind() const { return kind_; }
    // "bool", "float", "string", or the enumeration's / pointee's type name.
    std::string TypeDescription() const;

private:
    friend class MsgArgs;

    Kind kind_;
    bool bool_ = false;
    float float_ = 0.0f;
    int32_t enum_ = 0;
    void* ptr_ = nullptr;
    const msg_detail::TypeInfo* type_ = nullptr;
    std::string string_;
};

class MsgArgs {
public:
    MsgArgs() = default;
    MsgArgs(std::vector<MsgArg> items) : items_(std::move(items)) {}
    MsgArgs(std::initializer_list<MsgArg> items) : items_(items) {}

    // The one array passed with every message that has no arguments.
    static const MsgArgs& Empty();

    size_t Size() const { return items_.size(); }
    const std::vector<MsgArg>& Items() const { return items_; }

    // Typed readers. A missing position or another type logs an error naming the position and gives
    // the default (E{}, false, 0, "", nullptr).
    template <class E>
    E Enum(size_t i) const {
        const MsgArg* a = Checked(i, MsgArg::Kind::Enum, msg_detail::TypeOf<E>());
        return a ? static_cast<E>(a->enum_) : E{};
    }
    bool Bool(size_t i) const {
        const MsgArg* a = Checked(i, MsgArg::Kind::Bool, nullptr);
        return a ? a->bool_ : false;
    }
    float Float(size_t i) const {
        const MsgArg* a = Checked(i, MsgArg::Kind::Float, nullptr);
        return a ? a->float_ : 0.0f;
    }
    const std::string& String(size_t i) const;
    // Read back with exactly the type it was sent with.
    template <class T>
    T* Ptr(size_t i) const {
        const MsgArg* a = Checked(i, MsgArg::Kind::Ptr, msg_detail::TypeOf<T>());
        return a ? static_cast<T*>(a->ptr_) : nullptr;
    }

    // True when position i holds that type, without logging (for optional arguments).
    template <class E>
    bool IsEnum(size_t i) const {
        return Matches(i, MsgArg::Kind::Enum, msg_detail::TypeOf<E>());
    }
    template <class T>
    bool IsPtr(size_t i) const {
        return Matches(i, MsgArg::Kind::Ptr, msg_detail::TypeOf<T>());
    }

private:
    bool Matches(size_t i, MsgArg::Kind kind, const msg_detail::TypeInfo* type) const {
        return i < items_.size() && items_[i].kind_ == kind && (type == nullptr || items_[i].type_ == type);
    }
    const MsgArg* Checked(size_t i, MsgArg::Kind kind, const msg_detail::TypeInfo* type) const {
        if (Matches(i, kind, type)) return &items_[i];
        ReportMismatch(i, kind, type);
        return nullptr;
    }
    void ReportMismatch(size_t i, MsgArg::Kind kind, const msg_detail::TypeInfo* type) const;

    std::vector<MsgArg> items_;
};
