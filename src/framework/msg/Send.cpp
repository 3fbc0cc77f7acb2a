/*
 * Forwards the static bus calls to the single Send instance, whose base class runs the handlers
 * before SendMsg returns. The SendMsg overloads differ only in how they obtain the argument array.
 */
#include "framework/msg/Send.h"

#include <string>
#include <string_view>

namespace {
// "void ADRewardInfo::Use()" → "ADRewardInfo::Use"; a lambda keeps the function it sits in.
std::string_view ShortFunction(std::string_view f) {
    // Cutting at the parenthesis first keeps the space search out of the parameter list; text
    // without one, such as "?", stays whole.
    f = f.substr(0, f.find('('));
    if (size_t space = f.rfind(' '); space != std::string_view::npos) f.remove_prefix(space + 1);
    return f;
}

std::string_view FileName(std::string_view path) {
    if (size_t slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    return path;
}
}  // namespace

void Send::Trace(SendType type, const SendFrom& from) {
    std::string line = "Bus: ";
    line += SendTypeName(type);
    line += " from ";
    line += FileName(from.file_name());
    line += ':';
    line += std::to_string(from.line());
    line += " (";
    line += ShortFunction(from.function_name());
    line += ") to ";
    // Counted before dispatch, so handlers added or removed by this message's own handlers do not
    // show.
    line += std::to_string(Instance().HandlerCount(type));
    line += " handler(s)";
    engine::Log::Debug(line);
}

void Send::SendMsg(SendType type, const MsgArgs& args, SendFrom from) {
    // Tracing first puts a message ahead of those its handlers send; the level check spares
    // building the line.
    if (engine::Log::Level() <= engine::LogLevel::Debug) Trace(type, from);
    Instance().BaseSendMsg(type, args);
}

void Send::SendMsg(SendType type, std::initializer_list<MsgArg> args, SendFrom from) {
    if (engine::Log::Level() <= engine::LogLevel::Debug) Trace(type, from);
    if (args.size() == 0) {
        Instance().BaseSendMsg(type, MsgArgs::Empty());
        return;
    }
    const MsgArgs boxed(args);
    Instance().BaseSendMsg(type, boxed);
}

void Send::SendMsg(SendType type, std::vector<MsgArg> args, SendFrom from) {
    if (engine::Log::Level() <= engine::LogLevel::Debug) Trace(type, from);
    if (args.empty()) {
        Instance().BaseSendMsg(type, MsgArgs::Empty());
        return;
    }
    const MsgArgs boxed(std::move(args));
    // The array lives only until dispatch returns, so a handler needing an argument later must
    // copy it.
    Instance().BaseSendMsg(type, boxed);
}

void Send::RegisterMsg(SendType type, const BroadcastCallBack& callback) {
    Instance().BaseRegisterMsg(type, callback);
}

void Send::UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
    Instance().BaseUnregisterMsg(type, callback);
}
