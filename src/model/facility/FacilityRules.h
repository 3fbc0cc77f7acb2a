#pragma once
// FacilityRules: the material rules in one place. Which material is raw, which facility stores (and, for a
// machine, makes) each material and from what, are read from the facility table's product and raw-material
// columns; the store capacity and production time of each facility type are written once here, in the
// table of kTypeRules (tools/balance_sim.py reads the same lines).

#include <cstdint>
#include <span>

#include "model/ModelEnums.h"

class RefFacilityData;

class FacilityRules {
public:
    // Capacity at level L: base + perLevel x L. Production time: createTime - createTimeGain / MaxLevel x L.
    struct TypeRule {
        FacilityType type;
        int32_t capacityBase;
        int32_t capacityPerLevel;
        float createTime;
        float createTimeGain;
    };

    static std::span<const TypeRule> TypeRules();
    // The rule of a storing facility type; null for the portal and None.
    static const TypeRule* RuleOf(FacilityType type);

    // A material value, None and out-of-range values excluded.
    static bool IsMaterial(EnumCurrencyType type);
    // The facility row whose product is the material; null when no row makes it.
    static const RefFacilityData* RowMaking(EnumCurrencyType type);
    // The facility that stores the material; None when no row makes it.
    static FacilityType StoreOf(EnumCurrencyType type);
    // The raw material a processed one is made from; None for raw materials and non-materials.
    static EnumCurrencyType RawOf(EnumCurrencyType type);
    // A material that a facility produces from nothing (the points).
    static bool IsRaw(EnumCurrencyType type);
    // A material made from another.
    static bool IsProcessed(EnumCurrencyType type) { return RawOf(type) != EnumCurrencyType::None; }

    // Store capacity at a level; 0 for types that store nothing.
    static int32_t Capacity(FacilityType type, int32_t level);
    // Production period in seconds at a level, falling to createTime - createTimeGain at maxLevel; the
    // level-0 value without a highest level. `fallback` for types without a rule.
    static float CreateTime(FacilityType type, int32_t level, int32_t maxLevel, float fallback);
};
