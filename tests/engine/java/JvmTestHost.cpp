/*
 * Runs one JVM inside the test process and gives each case a clean start on it. Start creates the
 * machine and hands it to Java::Init. What the JVM prints passes through JvmPrint, which keeps
 * text with WARNING or FATAL in a string under a mutex; SetUp empties that string as its last step
 * and TearDown expects it to be empty still.
 */
#include "engine/java/JvmTestHost.h"

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "engine/core/Log.h"

using engine::java::Java;

// The JVM keeps its own allocations (all made through its os::malloc family, and the inflaters of the
// jars it holds open) until the process ends; only those are let go. A whole library is not: every call
// from Java into C++ has the JVM's frames below it, and our leaks there must stay caught.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:os::malloc\nleak:os::realloc\nleak:os::strdup\nleak:Java_java_util_zip_Inflater_init\n";
}

namespace {
std::mutex g_mutex;
std::string g_warnings;
JavaVM* g_vm = nullptr;
bool g_tried = false;

jint JNICALL JvmPrint(FILE* stream, const char* format, va_list args) {
    char buffer[2048];
    // A longer message is cut to 2047 characters, yet n is its full length, and that is what the
    // JVM gets back.
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::fputs(buffer, stderr);
    const std::string text(buffer);
    if (text.find("WARNING") != std::string::npos || text.find("FATAL") != std::string::npos) {
        std::lock_guard lock(g_mutex);
        g_warnings += text;
    }
    return n;
}
}  // namespace

bool JvmTestHost::Start(bool checkJni) {
    // Later calls ignore checkJni. Ready is asked anew, since a case may have shut the bridge
    // down.
    if (g_tried) return g_vm != nullptr && Java::Ready();
    g_tried = true;
    std::string classPath = "-Djava.class.path=" SW_TEST_CLASS_PATH;
    // Without the JNI check a plain system property fills its slot, so the array keeps its size.
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>(checkJni ? "-Xcheck:jni" : "-Dengine.checkJni=off"), nullptr},
        {const_cast<char*>("-Xmx128m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&JvmPrint)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(std::size(options));
    args.options = options;
    // An option the JVM does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        g_vm = nullptr;
        return false;
    }
    return Java::Init(g_vm);
}

std::string JvmTestHost::TakeWarnings() {
    std::lock_guard lock(g_mutex);
    return std::exchange(g_warnings, {});
}

void JvmTest::SetUp() {
    ASSERT_TRUE(JvmTestHost::Start()) << "the JVM did not start";
    ASSERT_TRUE(Java::CallStatic("standin.Script", "reset").ok);
    Java::CallStatic("standin.Record", "take");
    Java::CallStatic("org.libsdl.app.SDLActivity", "start");
    JvmTestHost::TakeWarnings();
}

void JvmTest::TearDown() {
    // After a failed start or a lasting Shutdown there is no bridge for Release to call.
    if (!Java::Ready()) return;
    // Comes first, so that warnings printed while the callbacks finish are still counted.
    Release();
    EXPECT_EQ(JvmTestHost::TakeWarnings(), "") << "the JVM warned";
}

std::string JvmTest::TakeRecord() { return Java::CallStatic("standin.Record", "take").String(); }

void JvmTest::Script(const std::string& key, const std::string& outcomes) {
    Java::CallStatic("standin.Script", "push", {key, outcomes});
}

void JvmTest::ScriptMode(const std::string& mode) { Java::CallStatic("standin.Script", "setMode", {mode}); }

void JvmTest::Release() { Java::CallStatic("standin.Script", "release"); }

void JvmTest::Join() { Java::CallStatic("standin.Script", "join"); }
