#pragma once
// Send: the game's one message bus, over SendType. Components announce changes with SendMsg and
// listen with RegisterMsg / UnregisterMsg; nothing is queued. At the debug log level every message is
// traced with its kind, its sender (the file, line and function of the SendMsg call) and how many
// handlers it reached, so that the path of a tap can be read in the log.

#include <initializer_list>
#include <source_location>
#include <vector>

#include "framework/msg/BaseSend.h"
#include "framework/msg/SendType.h"

class Send : public BaseSend<SendType, Send> {
public:
    static void SendMsg(SendType type, const MsgArgs& args = MsgArgs::Empty(),
                        std::source_location from = std::source_location::current());
    static void SendMsg(SendType type, std::initializer_list<MsgArg> args,
                        std::source_location from = std::source_location::current());
    static void SendMsg(SendType type, std::vector<MsgArg> args,
                        std::source_location from = std::source_location::current());
    static void RegisterMsg(SendType type, const BroadcastCallBack& callback);
    static void UnregisterMsg(SendType type, const BroadcastCallBack& callback);

private:
    friend class Singleton<Send>;
    Send() = default;
    static void Trace(SendType type, const std::source_location& from);
};
