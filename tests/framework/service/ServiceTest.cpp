// A service slot: the null answers until a layer above binds, logs once when first reached, and the
// singletons' reset between tests brings the null back with its log armed again.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/base/ISingleton.h"
#include "framework/service/Service.h"
#include "support/TestProcess.h"

namespace {

class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Greet(const std::string& who) = 0;
};

class NullGreeter final : public IGreeter {
public:
    std::string Greet(const std::string&) override {
        log_.Reached("nobody is greeted");
        return {};
    }

private:
    NullServiceLog log_{"The greeter"};
};

using Greeter = Service<IGreeter, NullGreeter>;

class Polite final : public IGreeter {
public:
    std::string Greet(const std::string& who) override { return "Hello, " + who; }
};

TEST(Service, TheNullAnswersAndLogsOnceUntilBoundAndAgainAfterAReset) {
    TestProcess process;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Greeter::Get().Greet("Ann"), "");
    EXPECT_EQ(process.CountLog("The greeter is not bound in this build; nobody is greeted"), 1);

    Greeter::Bind(std::make_unique<Polite>());
    EXPECT_TRUE(Greeter::IsBound());
    EXPECT_EQ(Greeter::Get().Greet("Ann"), "Hello, Ann");

    // Between tests everything bound goes, and the null's one line is due again.
    SingletonRegistry::ResetAllForTests();
    EXPECT_FALSE(Greeter::IsBound());
    Greeter::Get().Greet("Bob");
    Greeter::Get().Greet("Bob");
    EXPECT_EQ(process.CountLog("The greeter is not bound"), 2);

    Greeter::Bind(std::make_unique<Polite>());
    Greeter::Bind(nullptr);
    EXPECT_EQ(Greeter::Get().Greet("Cy"), "") << "unbinding brings the null back";
}

}  // namespace
