/*
 * Builds the log texts for typed argument reads and supplies the shared values that stand in for
 * absent data. A reader such as Float() goes through Checked(), which calls ReportMismatch() only
 * after Matches() has failed, and then returns its default. String() lives here because it returns
 * a reference and so needs a lasting empty string for the failure case.
 */
#include "framework/msg/MsgArgs.h"

#include "engine/core/Log.h"

std::string MsgArg::TypeDescription() const {
    switch (kind_) {
        case Kind::Bool: return "bool";
        case Kind::Float: return "float";
        case Kind::String: return "string";
        case Kind::Enum: return "enum " + type_->name();
        case Kind::Ptr: return type_->name() + "*";
    }
    return "?";
}

const MsgArgs& MsgArgs::Empty() {
    static const MsgArgs empty;
    return empty;
}

// The type is null for bool, float and string reads. It is dereferenced only for Enum and Ptr,
// whose readers pass TypeOf().
void MsgArgs::ReportMismatch(size_t i, MsgArg::Kind kind, const msg_detail::TypeInfo* type) const {
    std::string wanted;
    switch (kind) {
        case MsgArg::Kind::Bool: wanted = "bool"; break;
        case MsgArg::Kind::Float: wanted = "float"; break;
        case MsgArg::Kind::String: wanted = "string"; break;
        case MsgArg::Kind::Enum: wanted = "enum " + type->name(); break;
        case MsgArg::Kind::Ptr: wanted = type->name() + "*"; break;
    }
    // The range test must come before items_[i] is read. With two arguments, position 2 logs "no
    // argument at position 2 (2 given)".
    if (i >= items_.size()) {
        engine::Log::Error("MsgArgs: no argument at position " + std::to_string(i) + " (" +
                           std::to_string(items_.size()) + " given), " + wanted + " expected");
    } else {
        engine::Log::Error("MsgArgs: argument " + std::to_string(i) + " is " + items_[i].TypeDescription() +
                           ", " + wanted + " expected");
    }
}

const std::string& MsgArgs::String(size_t i) const {
    // Being static, it outlives the call. A successful read instead refers into items_ and lasts
    // only as long as that storage.
    static const std::string empty;
    const MsgArg* a = Checked(i, MsgArg::Kind::String, nullptr);
    return a ? a->string_ : empty;
}
