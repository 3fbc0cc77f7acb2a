/*
 * Drives the message bus from outside: handlers are registered per SendType, a message is sent,
 * and the names of the handlers that ran are compared with an expected list. Recorder objects
 * append to one shared vector, so a single comparison checks both who was called and in which
 * order. Registrations live in a process-wide singleton, so the fixture resets it after each test
 * to keep handlers from leaking into the next. Separate tests cover the numbering and names of
 * SendType, the typed readers of MsgArgs, and the trace line written for a message at the debug
 * level.
 */
#include "framework/msg/Send.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/TestLogCapture.h"

namespace {

// A handler that records its name, then runs an optional action.
struct Recorder {
    std::string name;
    // Borrowed from the fixture or the test and shared between recorders, so it must outlive this
    // object.
    std::vector<std::string>* calls;
    std::function<void(const MsgArgs&)> action;
    // Addresses only, kept to compare which array was passed. Arguments built for a single send
    // are gone once it returns, so these must not be dereferenced later.
    std::vector<const MsgArgs*> seen;

    void On(const MsgArgs& args) {
        // The name is stored before the action runs, so a handler that throws still shows up in
        // the list.
        calls->push_back(name);
        seen.push_back(&args);
        if (action) action(args);
    }
    void Other(const MsgArgs&) { calls->push_back(name + ".Other"); }
    // The callback points at this object, so a registered Recorder must not move or be copied
    // elsewhere.
    BroadcastCallBack Callback() { return BroadcastCallBack(this, &Recorder::On); }
};

class SendTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the bus drops its callbacks while the
    // recorders they point to still exist.
    void TearDown() override { SingletonRegistry::ResetAllForTests(); }

    // The returned reference stays valid when more recorders are added: the vector may reallocate,
    // but each Recorder sits in its own heap block.
    Recorder& Add(const std::string& name, SendType type = SendType::Scan) {
        recorders_.push_back(std::make_unique<Recorder>(Recorder{name, &calls, {}, {}}));
        Send::RegisterMsg(type, recorders_.back()->Callback());
        return *recorders_.back();
    }
    std::vector<std::string> Dispatch(SendType type = SendType::Scan) {
        // Clearing first makes the result cover this send alone. The vector is returned by value,
        // so a later dispatch does not change an earlier result.
        calls.clear();
        Send::SendMsg(type);
        return calls;
    }

    std::vector<std::string> calls;
    std::vector<std::unique_ptr<Recorder>> recorders_;
};

using Calls = std::vector<std::string>;

// Walks the whole range: 1 to 27 and 39 to 54 have names, 28 to 38 are reserved, and anything
// outside 1 to 54 is invalid.
TEST(SendType, EveryValueAndName) {
    const std::pair<int32_t, const char*> named[] = {
        {1, "TimeUpdate"},
        {2, "LoadingProgress"},
        {3, "LangChange"},
        {4, "Scan"},
        {5, "ScheduleChange"},
        {6, "TrySaveData"},
        {7, "ShowBuildUI"},
        {8, "CheckBuildStart"},
        {9, "CheckBuildEnd"},
        {10, "WaitBuildTimeChange"},
        {11, "BuildCurrencyChange"},
        {12, "FacilityLevelChange"},
        {13, "RefreshBuildStateView"},
        {14, "RefreshResourcesCount"},
        {15, "ADRewardShow"},
        {16, "ADRewardStateChange"},
        {17, "AdRewardHide"},
        {18, "AdRewardUse"},
        {19, "ADRewardShowBtn"},
        {20, "WorkerRefreshSpeed"},
        {21, "RefreshMainNew"},
        {22, "RefreshAgent"},
        {23, "ShowTip"},
        {24, "NextWorld"},
        {25, "RefreshFacilityView"},
        {26, "RefreshBuildingView"},
        {27, "FocusOn"},
        {39, "UseItemChange"},
        {40, "UnLockItemSuccess"},
        {41, "ShowEnterShopTeach"},
        {42, "HideTeachEnterResource"},
        {43, "ShowTopClose"},
        {44, "RefreshTutorial"},
        {45, "RefreshBuildUI"},
        {46, "RefreshBuildProgress"},
        {47, "RefreshNextSchedule"},
        {48, "RefreshScheduleUIView"},
        {49, "LoadPart1Complete"},
        {50, "ShareRewardCountChange"},
        {51, "RefreshShareTime"},
        {52, "RefreshShareWindow"},
        {53, "SoundChange"},
        {54, "ShowOfflineReward"},
    };
    for (const auto& [value, name] : named) {
        EXPECT_STREQ(SendTypeName(static_cast<SendType>(value)), name) << value;
        // Starts at 0, which is no valid kind, so the comparison below can only pass if the parser
        // wrote its result.
        SendType parsed{};
        ASSERT_TRUE(ParseSendType(name, parsed)) << name;
        EXPECT_EQ(static_cast<int32_t>(parsed), value) << name;
        EXPECT_TRUE(IsValidSendType(value));
        EXPECT_FALSE(IsReservedSendType(value));
    }
    // The table ties numbers to strings only; these lines tie the enumerators themselves to their
    // numbers.
    EXPECT_EQ(static_cast<int32_t>(SendType::ShowBuildUI), 7);
    EXPECT_EQ(static_cast<int32_t>(SendType::UseItemChange), 39);
    EXPECT_EQ(static_cast<int32_t>(SendType::SoundChange), 53);
    // Reserved numbers count as valid, yet all eleven share one name.
    for (int32_t value = 28; value <= 38; ++value) {
        EXPECT_TRUE(IsValidSendType(value));
        EXPECT_TRUE(IsReservedSendType(value));
        EXPECT_STREQ(SendTypeName(static_cast<SendType>(value)), "Reserved");
    }
    // 0 and 55 are the direct neighbours of the valid range 1 to 54.
    for (int32_t value : {0, -1, 55, 1000}) {
        EXPECT_FALSE(IsValidSendType(value));
        EXPECT_STREQ(SendTypeName(static_cast<SendType>(value)), "Unknown");
    }
    SendType out = SendType::Scan;
    EXPECT_FALSE(ParseSendType("scan", out));  // exact names only
    // SendTypeName returns this text for several numbers, so it cannot be parsed back to one of
    // them. The check after it shows that a failed parse leaves the output untouched.
    EXPECT_FALSE(ParseSendType("Reserved", out));
    EXPECT_EQ(out, SendType::Scan);
}

TEST_F(SendTest, RegisteringTwiceKeepsOneEntryAndTheListStays) {
    Recorder& a = Add("A");
    // Each Callback() call builds a new object, so duplicates have to be found by equality and not
    // by identity.
    Send::RegisterMsg(SendType::Scan, a.Callback());
    Send::RegisterMsg(SendType::Scan, BroadcastCallBack(&a, &Recorder::On));
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::Scan), 1u);
    EXPECT_EQ(Dispatch(), Calls{"A"});

    Send::UnregisterMsg(SendType::Scan, BroadcastCallBack(&a, &Recorder::On));  // built anew
    // Removing the last handler leaves an empty list behind, which differs from a kind that never
    // had one, such as NextWorld below.
    EXPECT_TRUE(Send::Instance().HasList(SendType::Scan));
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::Scan), 0u);

    TestLogCapture log;
    EXPECT_EQ(Dispatch(), Calls{});
    EXPECT_EQ(Dispatch(SendType::ShowTip), Calls{});  // never had a handler
    // The handler is already gone here, and the next line names a kind without a list. Both
    // removals must be silent, and the second must not create a list.
    Send::UnregisterMsg(SendType::Scan, a.Callback());
    Send::UnregisterMsg(SendType::NextWorld, a.Callback());
    EXPECT_FALSE(Send::Instance().HasList(SendType::NextWorld));
    EXPECT_TRUE(log.errors.empty());
}

struct Base {
    virtual ~Base() = default;
    virtual void Handle(const MsgArgs&) { ++baseCalls; }
    int baseCalls = 0;
};
struct Padding {
    virtual ~Padding() = default;
    int pad = 0;
};
// Padding comes first and holds data, so the Base part starts at a different address than the
// Derived object. The equality test depends on this order of bases.
struct Derived : Padding, Base {
    void Handle(const MsgArgs&) override { ++derivedCalls; }
    void Own(const MsgArgs&) {}
    int derivedCalls = 0;
};
// A free function has no owner object to count in, so the counter is global and is reset before
// use.
int freeCalls = 0;
void FreeHandler(const MsgArgs&) { ++freeCalls; }
void OtherFreeHandler(const MsgArgs&) {}

// Equality decides whether a registration is a duplicate and whether an unregister finds its
// entry, so each comparison here is followed up by real registrations.
TEST_F(SendTest, CallbackEqualityComparesOwnerAndMethod) {
    std::vector<std::string> sink;
    Recorder a{"A", &sink, {}, {}}, b{"B", &sink, {}, {}};
    EXPECT_EQ(BroadcastCallBack(&a, &Recorder::On), BroadcastCallBack(&a, &Recorder::On));
    EXPECT_FALSE(BroadcastCallBack(&a, &Recorder::On) == BroadcastCallBack(&b, &Recorder::On));
    EXPECT_FALSE(BroadcastCallBack(&a, &Recorder::On) == BroadcastCallBack(&a, &Recorder::Other));

    // The same object seen through a base pointer at another address is the same owner.
    Derived d;
    Base* asBase = &d;
    // Guards the setup: if both pointers had the same address, the next comparison would prove
    // nothing.
    ASSERT_NE(static_cast<void*>(asBase), static_cast<void*>(&d));
    EXPECT_EQ(BroadcastCallBack(&d, &Base::Handle), BroadcastCallBack(asBase, &Base::Handle));
    EXPECT_FALSE(BroadcastCallBack(&d, &Base::Handle) == BroadcastCallBack(&d, &Derived::Own));
    // Registered through the base pointer and removed below through the derived one. Comparing raw
    // addresses would leave the entry in place.
    Send::RegisterMsg(SendType::Scan, BroadcastCallBack(asBase, &Base::Handle));
    Send::SendMsg(SendType::Scan);
    EXPECT_EQ(d.derivedCalls, 1);  // virtual methods dispatch as usual
    Send::UnregisterMsg(SendType::Scan, BroadcastCallBack(&d, &Base::Handle));
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::Scan), 0u);

    EXPECT_EQ(BroadcastCallBack(&FreeHandler), BroadcastCallBack(&FreeHandler));
    EXPECT_FALSE(BroadcastCallBack(&FreeHandler) == BroadcastCallBack(&OtherFreeHandler));
    freeCalls = 0;
    Send::RegisterMsg(SendType::Scan, &FreeHandler);
    // The second registration equals the first, so one send raises the counter to 1 and not 2.
    Send::RegisterMsg(SendType::Scan, &FreeHandler);
    Send::SendMsg(SendType::Scan);
    EXPECT_EQ(freeCalls, 1);
}

// Each bad callback, whether it has a null owner, a null function or nothing at all, costs one
// logged error at registration and is not stored, so the final send has nothing to call.
TEST_F(SendTest, InvalidCallbacksAreRefused) {
    TestLogCapture log;
    Recorder* none = nullptr;
    void (*noFunction)(const MsgArgs&) = nullptr;
    Send::RegisterMsg(SendType::Scan, BroadcastCallBack(none, &Recorder::On));
    Send::RegisterMsg(SendType::Scan, BroadcastCallBack(noFunction));
    Send::RegisterMsg(SendType::Scan, BroadcastCallBack());
    EXPECT_EQ(log.errors.size(), 3u);
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::Scan), 0u);
    Send::SendMsg(SendType::Scan);
}

TEST_F(SendTest, HandlersRunInOrderWithTheSameArray) {
    Recorder& a = Add("A", SendType::LoadingProgress);
    Recorder& b = Add("B", SendType::LoadingProgress);
    // Listens to another kind, so it must be missing from the calls below.
    Add("other", SendType::Scan);
    float progress = 0;
    b.action = [&](const MsgArgs& args) { progress = args.Float(0); };
    Send::SendMsg(SendType::LoadingProgress, {MsgArg(0.1f)});
    EXPECT_EQ(calls, (Calls{"A", "B"}));
    EXPECT_FLOAT_EQ(progress, 0.1f);
    // The later sends carry a bool or nothing, so reading a float from them would be a type error.
    b.action = nullptr;
    ASSERT_EQ(a.seen.size(), 1u);
    // Equal addresses show that both handlers received one array and not a copy each.
    EXPECT_EQ(a.seen[0], b.seen[0]);

    const MsgArgs args{true};
    Send::SendMsg(SendType::LoadingProgress, args);
    EXPECT_EQ(a.seen[1], &args);
    EXPECT_EQ(b.seen[1], &args);

    // Without arguments every handler gets the one shared empty array, however it is asked for.
    Send::SendMsg(SendType::LoadingProgress);
    Send::SendMsg(SendType::LoadingProgress, {});
    Send::SendMsg(SendType::LoadingProgress, std::vector<MsgArg>{});
    // Entry 0 came from the float and entry 1 from the caller's own array, so the three sends
    // without arguments are entries 2 to 4.
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(a.seen[i], &MsgArgs::Empty());
        EXPECT_EQ(b.seen[i], &MsgArgs::Empty());
    }
}

// B removes the listed handlers while a message is being delivered; first is that delivery, second
// the next one. In the last case A and B have already run when all four are removed, so C and D
// are skipped and the next message reaches nobody.
TEST_F(SendTest, RemovalDuringDispatch) {
    struct Case {
        const char* what;
        std::vector<const char*> removedByB;
        Calls first, second;
    } cases[] = {
        {"itself", {"B"}, {"A", "B", "C", "D"}, {"A", "C", "D"}},
        {"a later one", {"C"}, {"A", "B", "D"}, {"A", "B", "D"}},
        {"an earlier one", {"A"}, {"A", "B", "C", "D"}, {"B", "C", "D"}},
        {"everyone", {"D", "A", "B", "C"}, {"A", "B"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so each starts by dropping the previous recorders and
        // registrations. No message may be sent between these two lines, since the bus would still
        // point at the old recorders.
        recorders_.clear();
        SingletonRegistry::ResetAllForTests();
        Add("A");
        Recorder& b = Add("B");
        Add("C");
        Add("D");
        // B survives some cases and runs again in the second dispatch; the flag keeps the removals
        // in the first.
        bool once = true;
        b.action = [&](const MsgArgs&) {
            if (!once) return;
            once = false;
            for (const char* name : c.removedByB)
                for (auto& r : recorders_)
                    if (r->name == name) Send::UnregisterMsg(SendType::Scan, r->Callback());
        };
        EXPECT_EQ(Dispatch(), c.first);
        EXPECT_EQ(Dispatch(), c.second);
    }
}

TEST_F(SendTest, RegistrationDuringDispatchWaitsForTheNextMessage) {
    Recorder& a = Add("A");
    Recorder& c = Add("C");
    recorders_.push_back(std::make_unique<Recorder>(Recorder{"late", &calls, {}, {}}));
    Recorder& late = *recorders_.back();
    // Starting from A, C, the action leaves the list as A, late, C. The running message ends after
    // A, because both entries behind it are new; the next one reaches all three in that order.
    a.action = [&](const MsgArgs&) {
        Send::RegisterMsg(SendType::Scan, late.Callback());
        // Removed and registered again in the same dispatch: a new registration, so it waits too.
        Send::UnregisterMsg(SendType::Scan, c.Callback());
        Send::RegisterMsg(SendType::Scan, c.Callback());
    };
    EXPECT_EQ(Dispatch(), Calls{"A"});
    // Left in place, the action would register C anew and make it miss this message too.
    a.action = nullptr;
    EXPECT_EQ(Dispatch(), (Calls{"A", "late", "C"}));
}

// The outer A sends ShowTip, then the same kind again; the inner A sends ShowTip a second time,
// and that one removes B. Neither the inner nor the outer dispatch may then reach B, which leaves
// A, tip, A, tip.
TEST_F(SendTest, NestedSendsDispatchAtOnce) {
    Recorder& a = Add("A", SendType::CheckBuildEnd);
    Add("B", SendType::CheckBuildEnd);
    Recorder& tip = Add("tip", SendType::ShowTip);
    int depth = 0;
    a.action = [&](const MsgArgs&) {
        Send::SendMsg(SendType::ShowTip);
        if (depth++ == 0) Send::SendMsg(SendType::CheckBuildEnd);  // the same kind, once more
    };
    // The inner dispatch of the same kind removes B; the outer one must not call it afterwards.
    tip.action = [&](const MsgArgs&) {
        // depth is 1 only during the second ShowTip. Index 1 is B, following the order of the Add
        // calls.
        if (depth == 1) Send::UnregisterMsg(SendType::CheckBuildEnd, recorders_[1]->Callback());
    };
    EXPECT_EQ(Dispatch(SendType::CheckBuildEnd), (Calls{"A", "tip", "A", "tip"}));
}

TEST_F(SendTest, HandlerExceptionsReachTheSenderAndTheBusGoesOn) {
    Recorder& a = Add("A");
    Add("B");
    a.action = [](const MsgArgs&) { throw std::runtime_error("boom"); };
    EXPECT_THROW(Send::SendMsg(SendType::Scan), std::runtime_error);
    // The exception leaves the dispatch at once, so B is not called for this message. The next
    // dispatch must still reach both.
    EXPECT_EQ(calls, Calls{"A"});
    a.action = nullptr;
    EXPECT_EQ(Dispatch(), (Calls{"A", "B"}));
}

TEST_F(SendTest, ManyHandlers) {
    for (int i = 0; i < 40; ++i) Add(std::to_string(i));
    // Handler 5 runs well before handler 30, so the removal hits an entry still waiting: 40
    // registered, 39 called.
    recorders_[5]->action = [&](const MsgArgs&) {
        Send::UnregisterMsg(SendType::Scan, recorders_[30]->Callback());
    };
    Calls calls = Dispatch();
    EXPECT_EQ(calls.size(), 39u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "30"), 0);
}

// The values read back below, Offline and Portal, are nonzero, so a reader that merely returned
// the zero default could not pass.
enum class Reward : int32_t { Manager = 0, ExtraWorker = 1, Offline = 6 };
enum class Facility : int32_t { None = 0, Portal = 7 };
struct BuildItem {
    int id = 3;
};
struct OtherItem {};

TEST(MsgArgs, TypedReadersCheckPositionAndType) {
    BuildItem item;
    const BuildItem constItem;
    // Mixes implicit conversions with the explicit FromPtr and FromEnum forms. The position in
    // this list is the index used by the readers below.
    const MsgArgs args{Reward::Offline,
                       true,
                       2.5f,
                       "text",
                       &item,
                       MsgArg::FromPtr(&constItem),
                       MsgArg::FromEnum(Facility::Portal),
                       std::string("s")};
    TestLogCapture log;
    EXPECT_EQ(args.Size(), 8u);
    EXPECT_EQ(args.Enum<Reward>(0), Reward::Offline);
    EXPECT_TRUE(args.Bool(1));
    EXPECT_FLOAT_EQ(args.Float(2), 2.5f);
    EXPECT_EQ(args.String(3), "text");
    EXPECT_EQ(args.Ptr<BuildItem>(4), &item);
    EXPECT_EQ(args.Ptr<BuildItem>(5), &constItem);
    EXPECT_EQ(args.Enum<Facility>(6), Facility::Portal);
    EXPECT_TRUE(args.IsEnum<Reward>(0));
    EXPECT_FALSE(args.IsEnum<Facility>(0));
    EXPECT_TRUE(args.IsPtr<BuildItem>(4));
    // The Is queries only answer: a wrong type or a position past the end gives false without a
    // log entry, unlike the readers tested next.
    EXPECT_FALSE(args.IsPtr<BuildItem>(99));
    EXPECT_TRUE(log.errors.empty());

    // Each case reads an argument wrongly and expects the type's default plus a logged error
    // containing the given fragment. Positions run from 0 to 7, so 8 is the first one past the
    // end.
    struct Case {
        std::function<bool()> readsDefault;
        const char* logged;
    } cases[] = {
        {[&] { return args.Enum<Facility>(0) == Facility{}; }, "argument 0 is enum"},
        {[&] { return args.Enum<Reward>(1) == Reward{}; }, "argument 1 is bool"},
        {[&] { return !args.Bool(2); }, "argument 2 is float, bool expected"},
        {[&] { return args.Float(3) == 0.0f; }, "argument 3 is string, float expected"},
        {[&] { return args.String(4).empty(); }, "argument 4 is"},
        {[&] { return args.Ptr<OtherItem>(4) == nullptr; }, "OtherItem* expected"},
        {[&] { return args.Ptr<BuildItem>(0) == nullptr; }, "argument 0 is enum"},
        {[&] { return args.Enum<Reward>(8) == Reward{}; }, "no argument at position 8 (8 given)"},
        {[&] { return MsgArgs::Empty().Ptr<BuildItem>(0) == nullptr; },
         "no argument at position 0 (0 given)"},
    };
    for (const Case& c : cases) {
        // A new capture per case keeps the errors of earlier cases out of the check.
        TestLogCapture one;
        EXPECT_TRUE(c.readsDefault()) << c.logged;
        EXPECT_TRUE(one.OneErrorContaining(c.logged))
            << c.logged << " / " << (one.errors.empty() ? "" : one.errors[0]);
    }
}

}  // namespace

namespace trace_sender {
// Sends from a named function, so that the trace's sender can be checked.
void SendScanFromHere(int& line) {
    // Must stay directly above the send: the recorded number is that of the next line, and a line
    // inserted between them would break the comparison.
    line = __LINE__ + 1;
    Send::SendMsg(SendType::Scan, {MsgArg(true)});
}
}  // namespace trace_sender

// At the debug level every message names its kind, its sender and its reach; above it nothing is traced.
TEST_F(SendTest, EveryMessageIsTracedWithKindAndSenderAtTheDebugLevel) {
    std::vector<std::string> lines;
    engine::Log::EnableConsole(false);
    // Keeps only the bus's own lines, so other log output cannot disturb the count. It writes to a
    // local vector and therefore has to be removed before the test returns.
    const int sink = engine::Log::AddSink([&lines](engine::LogLevel, std::string_view text) {
        if (text.rfind("Bus: ", 0) == 0) lines.emplace_back(text);
    });
    const engine::LogLevel before = engine::Log::Level();
    Add("A");
    Add("B");
    int line = 0;

    engine::Log::SetLevel(engine::LogLevel::Debug);
    trace_sender::SendScanFromHere(line);
    Send::SendMsg(SendType::ShowBuildUI);
    engine::Log::SetLevel(engine::LogLevel::Info);
    // Sent at Info, so it must add no third line. It stores the same number in line as the first
    // call, which keeps the comparison below correct.
    trace_sender::SendScanFromHere(line);

    // Restored before the ASSERT, which returns from the test on failure and would skip any
    // cleanup placed after it.
    engine::Log::SetLevel(before);
    engine::Log::RemoveSink(sink);
    engine::Log::EnableConsole(true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Bus: Scan from SendTest.cpp:" + std::to_string(line) +
                            " (trace_sender::SendScanFromHere) to 2 handler(s)");
    // The line of this send is not recorded, so only the text around it is compared. Nobody
    // listens to ShowBuildUI, hence a reach of 0.
    EXPECT_EQ(lines[1].rfind("Bus: ShowBuildUI from SendTest.cpp:", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(") to 0 handler(s)"), std::string::npos) << lines[1];
}
