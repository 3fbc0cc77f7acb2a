/*
 * Holds three address settings that start from build-time macros, empty where undefined, and can
 * be replaced during the run until Restore brings the built-in values back.
 */
#include "platform/config/BuildSettings.h"

#ifndef SW_CONFIG_URL
#define SW_CONFIG_URL ""
#endif
#ifndef SW_PUBLISHER_HOST
#define SW_PUBLISHER_HOST ""
#endif
#ifndef SW_UC_HOST
#define SW_UC_HOST ""
#endif

namespace {
struct Settings {
    std::string configBase = SW_CONFIG_URL;
    std::string publisher = SW_PUBLISHER_HOST;
    std::string uc = SW_UC_HOST;
};
Settings& S() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static Settings s;
    return s;
}
}  // namespace

// The reference is to the stored string itself, so a later set or Restore changes what the holder
// reads.
const std::string& BuildSettings::ConfigBaseUrl() { return S().configBase; }
const std::string& BuildSettings::PublisherHost() { return S().publisher; }
const std::string& BuildSettings::UcHost() { return S().uc; }
void BuildSettings::SetConfigBaseUrl(std::string url) { S().configBase = std::move(url); }
void BuildSettings::SetPublisherHost(std::string host) { S().publisher = std::move(host); }
void BuildSettings::SetUcHost(std::string host) { S().uc = std::move(host); }
void BuildSettings::Restore() { S() = Settings{}; }
