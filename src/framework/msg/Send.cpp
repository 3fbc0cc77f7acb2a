/*
 * Static front of the bus: each call forwards to the single instance, and the list and vector
 * forms of SendMsg first wrap their arguments in a MsgArgs.
 */
#include "framework/msg/Send.h"

void Send::SendMsg(SendType type, const MsgArgs& args) { Instance().BaseSendMsg(type, args); }

void Send::SendMsg(SendType type, std::initializer_list<MsgArg> args) {
    // An empty list shares the one empty array, so no new MsgArgs is built.
    if (args.size() == 0) {
        Instance().BaseSendMsg(type, MsgArgs::Empty());
        return;
    }
    // The wrapper is a local that dies when this call returns, so a handler must copy what it
    // wants to keep.
    const MsgArgs boxed(args);
    Instance().BaseSendMsg(type, boxed);
}

void Send::SendMsg(SendType type, std::vector<MsgArg> args) {
    if (args.empty()) {
        Instance().BaseSendMsg(type, MsgArgs::Empty());
        return;
    }
    const MsgArgs boxed(std::move(args));
    Instance().BaseSendMsg(type, boxed);
}

void Send::RegisterMsg(SendType type, const BroadcastCallBack& callback) {
    Instance().BaseRegisterMsg(type, callback);
}

void Send::UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
    Instance().BaseUnregisterMsg(type, callback);
}
