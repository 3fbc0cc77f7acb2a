/*
 * Supplies default answers that a derived adapter keeps wherever its SDK has nothing to add. The
 * video, interstitial and custom-ad defaults run the callback on the caller's stack before they
 * return, so anything the callback reads must be set before the request is made. The stored
 * callback members stay untouched here, and the configuration address and launch options are
 * passed on from ConfigSource.
 */
#include "platform/ads/AdapterBase.h"

#include <utility>

#include "engine/core/Log.h"
#include "platform/config/PlatformConfig.h"

using engine::Log;

const PlatformConfig& AdapterBase::get_config() { return PlatformConfig::Instance(); }

// The co_return makes this a coroutine although it waits for nothing.
engine::Routine AdapterBase::init() {
    Log::Info("编辑器环境 SDK 初始化");
    co_return;
}

std::string AdapterBase::getConfigUrl() { return ConfigSource::getConfigUrl(); }
std::string AdapterBase::getPrivacyUrl() { return {}; }
std::string AdapterBase::getLaunchOptions() { return ConfigSource::getLaunchOptions(); }

void AdapterBase::showVideo(AdCallback cb) {
    Log::Info("编辑器环境只打印log,显示video");
    // Calling an empty std::function throws, so a caller may pass no callback only because of this
    // test.
    if (cb) cb(0, "编辑器环境只打印log直接给奖励");
}

void AdapterBase::showBanner() { Log::Info("显示banner"); }
void AdapterBase::hideBanner() { Log::Info("隐藏baner"); }
// Constant: neither showBanner nor hideBanner changes it, as no banner state is kept here.
bool AdapterBase::isBannerOpened() { return true; }

void AdapterBase::showInterstitialAd(AdCallback cb) {
    Log::Info("编辑器环境只打印log,显示Interstitial");
    if (cb) cb(0, "编辑器环境只打印log直接回调");
}

void AdapterBase::showCustomAd(engine::Vec3, engine::Vec2, AdCallback cb) {
    Log::Info("编辑器环境只打印log,显示Custom");
    if (cb) cb(0, "编辑器环境只打印log直接回调");
}

void AdapterBase::share(BoolCallback cb, const std::string&) {
    Log::Info("开始拉起分享了");
    if (cb) cb(true);
}

bool AdapterBase::hadShareAbility() { return true; }
void AdapterBase::trackEvent(const std::string&, const std::string&) { Log::Info("发起了事件追踪"); }

void AdapterBase::tryShortcutIndesktop(BoolCallback cb) {
    // The callback runs before the log line, so whatever it logs comes first.
    if (cb) cb(true);
    Log::Info("尝试添加图标到桌面");
}

bool AdapterBase::hadRecordAbility() { return false; }
void AdapterBase::startRecord() {}
void AdapterBase::endRecord() {}
bool AdapterBase::isRecording() { return false; }

void AdapterBase::shareRecordVideo(BoolCallback cb) {
    if (cb) cb(true);
}

bool AdapterBase::needPrivacyAgreement() { return true; }
void AdapterBase::vibrate(const std::string&) {}
void AdapterBase::triggerGC() { Log::Info("触发了gc"); }
void AdapterBase::exitGame() {}
void AdapterBase::login(BoolCallback) {}
void AdapterBase::pause() {}
void AdapterBase::resume() {}
void AdapterBase::update() {}
void AdapterBase::showKeyboard() {}
void AdapterBase::hideKeyboard() {}
void AdapterBase::onApplicationQuit() {}
