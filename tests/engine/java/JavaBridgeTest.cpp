// The Java bridge against a real JVM: calls of every kind, strings both ways, failures logged with class
// and method, proxies whose calls land here from any thread, the UI thread and the activity.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/TestLogCapture.h"
#include "engine/java/Java.h"
#include "engine/java/JavaActivity.h"
#include "engine/java/JavaProxy.h"
#include "engine/java/JvmTestHost.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneMessage.h"

using namespace engine::java;

namespace {
// Set-up and tear-down come whole from JvmTest, so the cases share one JVM and each may rely on a
// bound bridge, whatever the case before it did.
class JavaBridgeTest : public JvmTest {};

TEST_F(JavaBridgeTest, CallsOfEveryKind) {
    // The kinds of the arguments take part in choosing the Java method, so the numbers are spelled
    // as int32_t outright.
    EXPECT_EQ(Java::CallStatic("standin.Probe", "add", {int32_t{40}, int32_t{2}}).Int(), 42);
    EXPECT_TRUE(Java::CallStatic("standin.Probe", "not", {false}).Bool());
    EXPECT_EQ(Java::CallStatic("standin.Probe", "twice", {int32_t{21}}).Long(),
              42);  // an int where a long goes
    // The $ joins a nested class to its outer one, as in the JVM's own class names; a dot there
    // would mean a package called standin.Probe.
    EXPECT_EQ(Java::CallStatic("standin.Probe$Inner", "depth").Int(), 2);
    // The getter's answer can be empty, as the missing-field case below shows, and an empty one
    // would not equal 7.
    EXPECT_EQ(Java::GetStaticInt("standin.Probe", "COUNT"), 7);
    EXPECT_EQ(Java::GetStaticInt("standin.Probe", "LIMIT"), 42);

    JavaObject probe = Java::New("standin.Probe", {"first"});
    ASSERT_FALSE(probe.IsNull());
    EXPECT_EQ(Java::Call(probe, "name").String(), "first");
    EXPECT_EQ(Java::New("standin.Probe").ToString(), "Probe(none)");
    // A chain: each call answers the next object.
    JavaObject renamed =
        Java::Call(Java::Call(probe, "rename", {"second"}).Object(), "rename", {"third"}).Object();
    EXPECT_EQ(Java::Call(renamed, "name").String(), "third");
    // JNI may hand out several references to one object, so Same has to judge the Java object and
    // not the value of the reference.
    EXPECT_TRUE(Java::Call(probe, "self").Object().Same(probe));
    // Overloads are told apart by the kinds of the arguments.
    EXPECT_EQ(Java::CallStatic("standin.Probe", "describe", {"s"}).String(), "string:s");
    // Still "first" after the two renames above: rename answers another object and leaves the one
    // it was called on alone.
    EXPECT_EQ(Java::CallStatic("standin.Probe", "describe", {probe}).String(), "object:Probe(first)");
    EXPECT_EQ(Java::GetStaticObject("standin.Probe", "shared").ToString(), "Probe(shared)");
}

TEST_F(JavaBridgeTest, TextOutsideTheBasicPlaneSurvivesBothWays) {
    // JNI's own UTF calls use a modified encoding in which a character above U+FFFF takes two
    // three-byte halves instead of four bytes. Text handed through them unconverted would come
    // back changed, which the emoji here would show.
    for (const std::string text : {"", "plain", "中文テキスト", "😀🚀 mixed ä", "\xF0\x9F\x98\x80"}) {
        JavaResult r = Java::CallStatic("standin.Probe", "echo", {text});
        // Checked apart from the text because the first text is empty, and an empty answer alone
        // would not prove that the call went through.
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.String(), text);
    }
    EXPECT_EQ(Java::CallStatic("standin.Probe", "length", {"😀"}).Int(), 2);  // one surrogate pair
    // Broken UTF-8 reaches Java as replacement characters, not as a failed call.
    EXPECT_EQ(Java::CallStatic("standin.Probe", "echo",
                               {"a\xFF"
                                "b"})
                  .String(),
              "a\xEF\xBF\xBD"
              "b");
}

TEST_F(JavaBridgeTest, FailuresAreLoggedWithClassAndMethod) {
    struct Case {
        const char* what;
        // Answers whether the call succeeded, read from whatever its result offers: ok,
        // has_value() or a non-null object. False is therefore the right answer in each row.
        std::function<bool()> call;
        const char* logged;
    };
    const Case cases[] = {
        {"missing class", [] { return Java::CallStatic("com.vivo.Renamed", "x").ok; }, "com.vivo.Renamed"},
        {"missing method", [] { return Java::CallStatic("standin.Probe", "gone").ok; }, "standin.Probe.gone"},
        {"wrong kinds",
         [] {
             // The method exists but takes numbers, so the lookup must fail on the kinds of the
             // arguments and still name class and method.
             return Java::CallStatic("standin.Probe", "add", {"a", "b"}).ok;
         },
         "standin.Probe.add"},
        {"thrown", [] { return Java::CallStatic("standin.Probe", "fail", {"broken"}).ok; },
         "Java exception in standin.Probe.fail: java.lang.IllegalStateException: broken"},
        {"toString throws", [] { return Java::CallStatic("standin.Probe", "failBadly").ok; },
         "standin.Probe$BadError (its toString threw)"},
        {"null object", [] { return Java::Call(JavaObject{}, "name").ok; }, "null object"},
        {"missing field", [] { return Java::GetStaticInt("standin.Probe", "NONE").has_value(); }, "NONE"},
        {"missing constructor", [] { return !Java::New("standin.Probe", {int32_t{1}}).IsNull(); }, "<init>"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row, made before the call: OneErrorContaining wants exactly one
        // error, and a capture shared by the rows would still hold the earlier ones.
        TestLogCapture log;
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_TRUE(log.OneErrorContaining(c.logged))
            << c.what << ": " << (log.errors.empty() ? "" : log.errors[0]);
    }
    // A null answer is an answer, not a failure.
    JavaResult none = Java::CallStatic("standin.Probe", "nothing");
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.Object().IsNull());
}

TEST_F(JavaBridgeTest, ProxyCallsLandHereFromAnyThread) {
    for (bool onThread : {false, true}) {
        // Atomic because the handler may run on a Java thread. Both are declared before the proxy,
        // whose handler refers to them, and so are destroyed after it.
        std::atomic<int> pings{0};
        std::atomic<bool> offMain{false};
        JavaProxy proxy =
            JavaProxy::Create("standin.Probe$Listener", [&](const JavaProxyCall& call) -> JavaArg {
                if (!Java::OnMainThread()) offMain = true;
                // Arguments are read as text and the answer goes back as a typed value. The 21
                // that opens the expected string means that Java passed 20.
                if (call.method == "compute") return int32_t{std::stoi(call.ArgText(0)) + 1};
                if (call.method == "flag") return true;
                if (call.method == "label") return "<" + call.ArgText(0) + ">";
                if (call.method == "ping") ++pings;
                // ping ends here too, as its answer does not matter. For big the null becomes the
                // 0 in third place of the expected string.
                return nullptr;  // big(): Java gets its zero
            });
        ASSERT_FALSE(proxy.IsNull());
        JavaResult r = Java::CallStatic("standin.Probe", "drive", {proxy.object(), onThread});
        // The first four parts are compute, flag, big and label. The last four read the same in
        // the next test, where the proxy is released, so they do not depend on this handler.
        EXPECT_EQ(r.String(), "21|true|0|<ä中😀>|true|true|false|true");
        EXPECT_EQ(pings, 1);
        // Checks both ways: calls made on the test's own thread must stay there, and with onThread
        // set at least one must arrive from another.
        EXPECT_EQ(offMain, onThread);
    }
}

TEST_F(JavaBridgeTest, ReleasedProxyAnswersZeroAndRunsNothing) {
    int calls = 0;
    JavaProxy proxy = JavaProxy::Create("standin.Probe$Listener", [&](const JavaProxyCall&) -> JavaArg {
        ++calls;
        return int32_t{5};
    });
    // A handle of its own keeps the Java listener usable after the proxy has let go, so drive
    // still has something to call.
    JavaObject object = proxy.object();
    // The count is compared with its value just before Release, so other live proxies would not
    // disturb the check.
    const size_t live = JavaProxy::LiveCount();
    proxy.Release();
    EXPECT_EQ(JavaProxy::LiveCount(), live - 1);
    TestLogCapture log;
    // Compared with the live proxy's answers, 21 becomes 0, true becomes false and the label
    // becomes null. A handler that still ran would have shown its 5 in the first part.
    EXPECT_EQ(Java::CallStatic("standin.Probe", "drive", {object, true}).String(),
              "0|false|0|null|true|true|false|true");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(JavaProxy::Create("standin.Missing", nullptr).IsNull(), true);
}

TEST_F(JavaBridgeTest, NativeThreadsAttachAndDetachWhenTheyEnd) {
    // The count serves as the probe for attachment: a native thread that calls into Java gets a
    // Java Thread, which raises it by one until the thread detaches.
    const int before = Java::CallStatic("java.lang.Thread", "activeCount").Int();
    int answer = 0, during = 0;
    std::thread t([&] {
        answer = Java::CallStatic("standin.Probe", "add", {int32_t{1}, int32_t{2}}).Int();
        during = Java::CallStatic("java.lang.Thread", "activeCount").Int();
    });
    // Joining makes the plain ints safe to read, and the last count below must be taken after it,
    // since the thread detaches as it ends.
    t.join();
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(during, before + 1);
    EXPECT_EQ(Java::CallStatic("java.lang.Thread", "activeCount").Int(), before);
}

TEST_F(JavaBridgeTest, ActivityAndItsUiThread) {
    EXPECT_EQ(JavaActivity::Current().ToString(), "Activity");
    EXPECT_EQ(JavaActivity::Application().ToString(), "Application");
    EXPECT_EQ(JavaActivity::Context().ToString(), "Application");
    // 0 means the task never ran, 1 that it ran on the UI thread and 2 that it ran on some other
    // thread.
    std::atomic<int> onUi{0};
    ASSERT_TRUE(JavaActivity::RunOnUiThread(
        [&] { onUi = Java::CallStatic("standin.Ui", "onUiThread").Bool() ? 1 : 2; }));
    // The task writes to a local through a reference, so the UI thread must be done with it before
    // the value is read.
    Join();
    EXPECT_EQ(onUi, 1);

    // With the activity stopped there is nowhere to post to. JvmTest::SetUp starts it again for
    // the next case.
    Java::CallStatic("org.libsdl.app.SDLActivity", "stop");
    TestLogCapture log;
    EXPECT_FALSE(JavaActivity::RunOnUiThread([] {}));
    EXPECT_TRUE(log.OneErrorContaining("no current activity"));
}

}  // namespace

namespace {
// A scene object's component that takes messages by name.
class Receiver : public engine::Component, public engine::MessageTarget {
public:
    // The result tells the sender whether the message was taken. The argument is copied because a
    // view need not outlive the call.
    bool OnSceneMessage(std::string_view method, std::string_view argument) override {
        if (method != "Crash") return false;
        got.emplace_back(argument);
        onMain = Java::OnMainThread();
        return true;
    }
    std::vector<std::string> got;
    bool onMain = false;
};

TEST_F(JavaBridgeTest, MessagesByNameArriveOnTheMainThread) {
    // Messages left by an earlier case must not run in the Drain calls below.
    engine::MainThreadDispatcher::Clear();
    engine::GameObject* object = engine::Scene::Current().CreateObject("CrashHook");
    auto* receiver = object->AddComponent<Receiver>();
    Java::CallStatic("standin.Probe", "sendMessageOnThread", {"CrashHook", "Crash", "中文😀"});
    EXPECT_TRUE(receiver->got.empty());  // not on the Java thread
    engine::MainThreadDispatcher::Drain();
    EXPECT_EQ(receiver->got, std::vector<std::string>{"中文😀"});
    EXPECT_TRUE(receiver->onMain);

    // One message has no object to go to; the next finds its object, but Receiver answers false to
    // the name.
    Java::CallStatic("standin.Probe", "sendMessage", {"Nobody", "Crash", ""});
    Java::CallStatic("standin.Probe", "sendMessage", {"CrashHook", "Unknown", ""});
    engine::MainThreadDispatcher::Drain();
    EXPECT_EQ(receiver->got.size(), 1u);  // both logged and dropped
    engine::Scene::Current().Clear();
}
}  // namespace

namespace {
TEST_F(JavaBridgeTest, ShutdownCutsEveryLinkAndInitBindsAgain) {
    JavaVM* vm = nullptr;
    // Init needs the JavaVM again later, and it has to be fetched while the bridge still has an
    // environment to ask.
    ASSERT_EQ(Java::Env()->GetJavaVM(&vm), JNI_OK);
    JavaProxy proxy =
        JavaProxy::Create("java.lang.Runnable", [](const JavaProxyCall&) { return JavaArg(nullptr); });
    JavaObject kept = Java::New("standin.Probe", {"kept"});
    Java::Shutdown();
    EXPECT_FALSE(Java::Ready());
    // The proxy variable is still alive here, so it was Shutdown and not a destructor that brought
    // the count to zero.
    EXPECT_EQ(JavaProxy::LiveCount(), 0u);
    {
        TestLogCapture log;
        EXPECT_FALSE(Java::CallStatic("standin.Probe", "add", {int32_t{1}, int32_t{2}}).ok);
        EXPECT_TRUE(log.OneErrorContaining("without a JVM"));
    }
    // The later cases depend on this too: JvmTestHost::Start does not bind a second time and
    // answers false while the bridge is not ready.
    ASSERT_TRUE(Java::Init(vm));
    EXPECT_EQ(Java::CallStatic("standin.Probe", "add", {int32_t{1}, int32_t{2}}).Int(), 3);
    EXPECT_EQ(Java::Call(kept, "name").String(), "kept");  // objects held across stay good
}
}  // namespace
