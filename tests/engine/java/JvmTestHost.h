#pragma once
// JvmTestHost: the one Java virtual machine of a test binary (a JVM cannot start twice in a process), with
// the engine's and the stand-in SDK's jars on its class path and -Xcheck:jni on. JvmTest is the fixture:
// it resets the stand-ins before each case, waits for their threads after it, and fails the case on any
// warning the JVM printed meanwhile.

#include <gtest/gtest.h>

#include <string>

#include "engine/java/Java.h"

class JvmTestHost {
public:
    // Starts the JVM on first use and binds the bridge; false when it cannot. The benchmarks measure
    // without -Xcheck:jni, which slows every JNI call.
    static bool Start(bool checkJni = true);
    // The JVM's warnings since the last call.
    static std::string TakeWarnings();
};

class JvmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Recorded stand-in calls since the last take, one a line.
    static std::string TakeRecord();
    // Pushes outcomes for a stand-in ("reward.load", "ready,fail").
    static void Script(const std::string& key, const std::string& outcomes);
    // Where stand-in callbacks run: "now", "thread" or "later".
    static void ScriptMode(const std::string& mode);
    // Runs the "later" callbacks on Java threads; then waits for every callback thread and the UI thread.
    static void Release();
    static void Join();
};
