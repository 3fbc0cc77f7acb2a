/*
 * Joins the document address from the base, the project name and the package name; the base is
 * prefixed as it stands, so it must bring its own trailing slash.
 */
#include "platform/config/ConfigSource.h"

#include "platform/config/PlatformConfig.h"
#include "platform/config/RemoteConfig.h"

std::string ConfigSource::getConfigUrl() {
    const std::string& base = RemoteConfig::ConfigUrl();
    if (base.empty()) return {};
    const PlatformConfig& p = PlatformConfig::Instance();
    const std::string& name = p.ProjectNameEn.empty() ? p.ProjectName : p.ProjectNameEn;
    return base + name + "/" + p.PackageName + ".json";
}

std::string ConfigSource::getLaunchOptions() { return "{'key':'value'}"; }
