#pragma once
// Send: the game's one message bus, over SendType. Components announce changes with SendMsg and
// listen with RegisterMsg / UnregisterMsg; nothing is queued. At the debug log level every message is
// traced with its kind, its sender (the file, line and function of the SendMsg call) and how many
// handlers it reached, so that the path of a tap can be read in the log.

#include <initializer_list>
#include <vector>
#include <version>

#include "framework/msg/BaseSend.h"
#include "framework/msg/SendType.h"

#if defined(__cpp_lib_source_location)
#include <source_location>
using SendFrom = std::source_location;
#else
// clang 14 on libstdc++ 12 (the fuzzing build) has no source_location: its messages are traced without
// their sender.
struct SendFrom {
    static constexpr SendFrom current() { return {}; }
    constexpr const char* file_name() const { return "?"; }
    constexpr unsigned line() const { return 0; }
    constexpr const char* function_name() const { return "?"; }
};
#endif

class Send : public BaseSend<SendType, Send> {
public:
    static void SendMsg(SendType type, const MsgArgs& args = MsgArgs::Empty(),
                        SendFrom from = SendFrom::current());
    static void SendMsg(SendType type, std::initializer_list<MsgArg> args,
                        SendFrom from = SendFrom::current());
    static void SendMsg(SendType type, std::vector<MsgArg> args, SendFrom from = SendFrom::current());
    static void RegisterMsg(SendType type, const BroadcastCallBack& callback);
    static void UnregisterMsg(SendType type, const BroadcastCallBack& callback);

private:
    friend class Singleton<Send>;
    Send() = default;
    static void Trace(SendType type, const SendFrom& from);
};
