// The material rules as the facility table gives them: which material is raw, which facility stores and
// makes each one, and from what.

#include "model/facility/FacilityRules.h"

#include "model/ModelTestSupport.h"

namespace {

class FacilityRulesTest : public ModelTest {};

TEST_F(FacilityRulesTest, MaterialsAreRawOrMadeAsTheTableSays) {
    WriteSmallWorld(tables);  // alloy and chip points, a pressing machine making plates from alloy
    Start();
    struct Case {
        EnumCurrencyType material;
        bool raw;
        EnumCurrencyType madeFrom;
        FacilityType store;
    };
    const Case cases[] = {
        {EnumCurrencyType::Alloy, true, EnumCurrencyType::None, FacilityType::AlloyPoint},
        {EnumCurrencyType::Chip, true, EnumCurrencyType::None, FacilityType::ChipPoint},
        {EnumCurrencyType::AlloyPlate, false, EnumCurrencyType::Alloy, FacilityType::PressingMachine},
        // No row makes these in this world's table.
        {EnumCurrencyType::EnergyBar, false, EnumCurrencyType::None, FacilityType::None},
        {EnumCurrencyType::SmartChip, false, EnumCurrencyType::None, FacilityType::None},
        {EnumCurrencyType::None, false, EnumCurrencyType::None, FacilityType::None},
        {static_cast<EnumCurrencyType>(42), false, EnumCurrencyType::None, FacilityType::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.material));
        EXPECT_EQ(FacilityRules::IsRaw(c.material), c.raw);
        EXPECT_EQ(FacilityRules::RawOf(c.material), c.madeFrom);
        EXPECT_EQ(FacilityRules::IsProcessed(c.material), c.madeFrom != EnumCurrencyType::None);
        EXPECT_EQ(FacilityRules::StoreOf(c.material), c.store);
    }
}

TEST_F(FacilityRulesTest, AMachineMadeOfItsOwnProductIsNeitherRawNorProcessed) {
    tables.Write("facilitydata", kFacilityColumns,
                 {{"1", "AlloyPoint", "true", "Chip", "10", "6", "None", "0", "Alloy", "1", "5", "AlloyPoint",
                   "Alloy point", "", "2", "None", "None"},
                  {"2", "PressingMachine", "false", "Alloy", "10", "4", "AlloyPlate", "1", "AlloyPlate", "1",
                   "5", "Pressing", "Pressing machine", "", "2", "None", "None"}});
    tables.Write("map", kMapColumns, {{"1", "Factory_1_1"}});
    tables.Load();
    // A worker would otherwise carry plates to the machine to make plates, for ever.
    EXPECT_FALSE(FacilityRules::IsRaw(EnumCurrencyType::AlloyPlate));
    EXPECT_EQ(FacilityRules::RawOf(EnumCurrencyType::AlloyPlate), EnumCurrencyType::None);
    EXPECT_EQ(FacilityRules::StoreOf(EnumCurrencyType::AlloyPlate), FacilityType::PressingMachine);
}

}  // namespace
