#pragma once
// TimeMgr: wall-clock time stamps (UTC since 1970) in seconds or milliseconds.

#include <chrono>
#include <cstdint>

#include "framework/base/Singleton.h"

class TimeMgr : public Singleton<TimeMgr> {
public:
    void Init() {}
    void Update() {}

    // Seconds when `bflag`, else milliseconds; the fractional total rounded to nearest, ties to even.
    int64_t GetTimeStamp(bool bflag) const;
    // The same for a given moment, taken as it is.
    int64_t GetTimeStamp(std::chrono::system_clock::time_point date, bool bflag) const;

    static int64_t FromSeconds(double totalSeconds, bool bflag);
};
