#pragma once
// ToolMgr: random integers and colour texts for the game's views.

#include <string_view>

#include "engine/core/Math.h"
#include "framework/base/Singleton.h"

class ToolMgr : public Singleton<ToolMgr> {
public:
    // Uniform from min to max, both included (from the game's seedable generator).
    int RangeWithMax(int min, int max);

    // "#RRGGBB" or "#RRGGBBAA" (also "#RGB" / "#RGBA"; the '#' may be left out). Anything else logs
    // "Hex <text> To Color Failed!" and gives opaque white, so a bad colour still shows.
    engine::Color HexToColor(std::string_view hex);

private:
    friend class Singleton<ToolMgr>;
    ToolMgr() = default;
};
