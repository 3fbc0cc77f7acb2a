/*
 * Turns parallel table cells into a list in column order and a map by material, both holding equal
 * copies of each entry. Both are emptied first, so nothing of an earlier call remains.
 */
#include "model/refdata/ConsumableData.h"

std::string MakeConsumables(const std::vector<EnumCurrencyType>& types, const std::vector<int>& bases,
                            const std::vector<int>* adds, std::vector<ConsumableData>& list,
                            std::map<EnumCurrencyType, ConsumableData>& dic) {
    list.clear();
    dic.clear();
    // Only a shortage is refused: with 2 materials and 3 amounts the third amount is ignored.
    if (bases.size() < types.size()) return "ConsumableBase has fewer items than ConsumableType";
    if (adds && adds->size() < types.size()) return "ConsumableAdd has fewer items than ConsumableType";
    for (size_t i = 0; i < types.size(); ++i) {
        ConsumableData data(types[i], bases[i], adds ? (*adds)[i] : 0);
        // A repeat leaves the earlier materials in both outputs, so the caller must not use them
        // when the result is not empty.
        if (!dic.emplace(types[i], data).second)
            return "material " + EnumName(types[i]) + " appears twice in ConsumableType";
        list.push_back(data);
    }
    return {};
}
