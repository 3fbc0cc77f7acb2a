#pragma once
// PlatformConfig: the build's identity (project, version, operator, advertisement placements), read once
// from the shipped asset "PlatformConfig". A missing asset or a bad value is logged and leaves that field
// at its default, so the game still starts.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/base/Singleton.h"

class PlatformConfig : public Singleton<PlatformConfig> {
public:
    std::string ProjectID;
    std::string ProjectName;
    std::string ProjectNameEn;  // may be empty
    std::string VersionName = "1.0.1";
    int32_t VersionCode = 0;  // the day the config was made, yyyyMMdd, unless the asset gives one
    std::string OperatingCompany;
    std::string OperatingCompanyEmail;
    std::string OperatingCompanyAddr;
    std::string PackageName;
    // Placement identifiers, 32 lowercase hexadecimal digits each, used in rotation.
    std::vector<std::string> RewardedId, BannerId, InterstitialId, CustomId;
    std::string AppId;  // nine decimal digits
    std::string AppKey, AppSecret;
    std::string AdAppId;  // 32 hexadecimal digits

    // Reads the fields from a JSON document (the asset's text); what is missing or wrong keeps its value.
    void LoadFrom(const std::string& text, const std::string& where);

private:
    friend class Singleton<PlatformConfig>;
    PlatformConfig();
};
