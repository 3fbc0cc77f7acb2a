#pragma once
// Send: the game's one message bus, over SendType. Components announce changes with SendMsg and
// listen with RegisterMsg / UnregisterMsg; nothing is queued.

#include <initializer_list>
#include <vector>

#include "framework/msg/BaseSend.h"
#include "framework/msg/SendType.h"

class Send : public BaseSend<SendType, Send> {
public:
    static void SendMsg(SendType type, const MsgArgs& args = MsgArgs::Empty());
    static void SendMsg(SendType type, std::initializer_list<MsgArg> args);
    static void SendMsg(SendType type, std::vector<MsgArg> args);
    static void RegisterMsg(SendType type, const BroadcastCallBack& callback);
    static void UnregisterMsg(SendType type, const BroadcastCallBack& callback);

private:
    friend class Singleton<Send>;
    Send() = default;
};
