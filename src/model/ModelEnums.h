/*
 * Pairs each of eight scoped enumerations with an EnumNames specialisation that holds its names as
 * text. The pairing rests on position: the members run from 0 without gaps, and entry i of kNames
 * names the member with value i. A new member therefore goes at the end, with its name at the end
 * of the table and the array size raised by one; reordering would change what existing numbers
 * mean. Everything here is a compile-time constant, so there is no state and no call order to
 * respect.
 */
#pragma once
// The enumerations shared by the construction model and everything that shows it. Values are fixed:
// they are stored in saves and named in the reference tables.

#include <array>
#include <cstdint>
#include <string_view>

#include "framework/refdata/EnumNames.h"

// BuildType: the two kinds of buildable item.
enum class BuildType : int32_t {
    // There is no None member, so a value-initialised BuildType is Facility. Code that needs to
    // say "no type" has to carry that separately.
    Facility = 0,
    Building = 1,
};

// An explicit specialisation must be declared before the first use that would instantiate the
// template for this type. Standing directly after the enumeration, it is in place for everyone who
// includes this header.
template <>
struct EnumNames<BuildType> {
    // This text has no link to the type itself, so renaming the enumeration means changing the
    // string by hand.
    static constexpr std::string_view kTypeName = "BuildType";
    // The views point at string literals, which live for the whole run, so a name taken from here
    // can be kept without copying its characters.
    static constexpr std::array<std::string_view, 2> kNames = {"Facility", "Building"};
};

// BuildingState: the build state of a part or of a facility's current level.
enum class BuildingState : int32_t {
    // Zero is Lock, so a zeroed state reads as locked, not as built.
    Lock = 0,
    // Shares its name and its number 1 with BuildType::Building, but scoped enumerations do not
    // convert to one another, so mixing them up fails to compile.
    Building = 1,
    // A test for a finished part must compare with BuildOver: "not Building" would also let Lock
    // (0) and this state (2) through.
    WaitBuildOver = 2,
    BuildOver = 3,
};

template <>
struct EnumNames<BuildingState> {
    static constexpr std::string_view kTypeName = "BuildingState";
    // Too many names for the size fail to compile, but too few leave empty views at the end
    // without an error, so the size has to be counted along with the names.
    static constexpr std::array<std::string_view, 4> kNames = {"Lock", "Building", "WaitBuildOver",
                                                               "BuildOver"};
};

// EnumCurrencyType: the materials. Which are raw and what each is made from is read from the facility
// table (FacilityRules).
enum class EnumCurrencyType : int32_t {
    // Zero is kept for no material, so a loop over the real ones runs from 1 to 8.
    None = 0,
    Alloy = 1,
    Chip = 2,
    EnergyBar = 3,
    AlloyParts = 4,
    AlloyPlate = 5,
    // The short spelling appears in kNames too and has to stay the same in both, since the
    // reference tables go by name.
    AlloyS = 6,
    PackagedChip = 7,
    // None takes entry 0, so the table needs one entry more than this value: 8 + 1 = 9. A material
    // added as 9 needs a size of 10.
    SmartChip = 8,
};

template <>
struct EnumNames<EnumCurrencyType> {
    static constexpr std::string_view kTypeName = "EnumCurrencyType";
    // Three names to a row: the second row starts at value 3 with EnergyBar, the third at 6 with
    // AlloyS.
    static constexpr std::array<std::string_view, 9> kNames = {"None",      "Alloy",        "Chip",
                                                               "EnergyBar", "AlloyParts",   "AlloyPlate",
                                                               "AlloyS",    "PackagedChip", "SmartChip"};
};

// FacilityType: the facilities every world has.
enum class FacilityType : int32_t {
    None = 0,
    // Values 1 to 3 run parallel to Alloy, Chip and EnergyBar in EnumCurrencyType. The match ends
    // there: 4 is PressingMachine here but AlloyParts there, so a facility number cannot be cast
    // to a material.
    AlloyPoint = 1,
    ChipPoint = 2,
    EnergyBarPoint = 3,
    PressingMachine = 4,
    PunchingMachine = 5,
    FortifyMachine = 6,
    // Portal sits among the machines, so a range check from PressingMachine to UpdaterMachine (4
    // to 9) takes it in as well.
    Portal = 7,
    PackagingMachine = 8,
    UpdaterMachine = 9,
};

template <>
struct EnumNames<FacilityType> {
    static constexpr std::string_view kTypeName = "FacilityType";
    // Three names to a row again, which leaves UpdaterMachine alone in the fourth as entry 9.
    static constexpr std::array<std::string_view, 10> kNames = {
        "None",           "AlloyPoint",      "ChipPoint",
        "EnergyBarPoint", "PressingMachine", "PunchingMachine",
        "FortifyMachine", "Portal",          "PackagingMachine",
        "UpdaterMachine"};
};

// BuildingType: the buildings of the station.
enum class BuildingType : int32_t {
    None = 0,
    Cloister = 1,
    Ring_support = 2,
    WorkRoom = 3,
    // Each numbered room is a building in its own right, with its own value and its own parts:
    // RestRoom_1 is 4 and has parts 17 to 23 below, RestRoom_2 is 5 and has parts 24 to 30.
    RestRoom_1 = 4,
    RestRoom_2 = 5,
    RestRoom_3 = 6,
    GrowRoom_1 = 7,
    GrowRoom_2 = 8,
    ResearchRoom = 9,
    CommsTower = 10,
    EnergyCenter = 11,
    // MainRoom is 12 here, yet its parts are 15 and 16 below, ahead of the RestRoom parts.
    // Building order and part order differ, so neither number can be calculated from the other.
    MainRoom = 12,
    Tarmac = 13,
    SpaceRing = 14,
};

template <>
struct EnumNames<BuildingType> {
    static constexpr std::string_view kTypeName = "BuildingType";
    // Five names to a row, so the rows start at values 0, 5 (RestRoom_2) and 10 (CommsTower).
    static constexpr std::array<std::string_view, 15> kNames = {
        "None",       "Cloister",     "Ring_support", "WorkRoom",   "RestRoom_1",
        "RestRoom_2", "RestRoom_3",   "GrowRoom_1",   "GrowRoom_2", "ResearchRoom",
        "CommsTower", "EnergyCenter", "MainRoom",     "Tarmac",     "SpaceRing"};
};

// BuildingUnlockedItem: the identity of a building part: building name, then part name; it also names the
// part's scene object.
enum class BuildingUnlockedItem : int32_t {
    None = 0,
    // The parts of one building have consecutive numbers, here 1 to 6. Inserting a part into its
    // block would shift the later ones, so a new part takes 87 even though that puts it away from
    // its building.
    Cloister_Frame = 1,
    Cloister_Floor = 2,
    Cloister_Wall = 3,
    Cloister_Door = 4,
    Cloister_Locker = 5,
    Cloister_Sofa = 6,
    // The building is Ring_support and the part is Base. Building names can contain underscores
    // themselves, so cutting at the first one would give "Ring", which is no BuildingType;
    // matching a whole BuildingType name as the prefix finds the right one.
    Ring_support_Base = 7,
    WorkRoom_Frame = 8,
    WorkRoom_Floor = 9,
    WorkRoom_Wall = 10,
    WorkRoom_Door = 11,
    WorkRoom_Aisle = 12,
    WorkRoom_Energy = 13,
    WorkRoom_StorageBox = 14,
    // Not every building has a Frame, Floor, Wall and Door: MainRoom has just these two parts and
    // Ring_support a single one, so code cannot count on a Frame being there.
    MainRoom_SolarPanel = 15,
    MainRoom_Computer = 16,
    // The three RestRoom blocks hold the same seven parts in the same order, so a part's
    // counterpart in the next room is 7 higher: the beds are 22, 29 and 36.
    RestRoom_1_Frame = 17,
    RestRoom_1_Floor = 18,
    RestRoom_1_Wall = 19,
    RestRoom_1_Door = 20,
    RestRoom_1_Aisle = 21,
    RestRoom_1_Bed = 22,
    RestRoom_1_Locker = 23,
    RestRoom_2_Frame = 24,
    RestRoom_2_Floor = 25,
    RestRoom_2_Wall = 26,
    RestRoom_2_Door = 27,
    RestRoom_2_Aisle = 28,
    RestRoom_2_Bed = 29,
    RestRoom_2_Locker = 30,
    RestRoom_3_Frame = 31,
    RestRoom_3_Floor = 32,
    RestRoom_3_Wall = 33,
    RestRoom_3_Door = 34,
    RestRoom_3_Aisle = 35,
    RestRoom_3_Bed = 36,
    RestRoom_3_Locker = 37,
    // The two GrowRoom blocks repeat the same eight parts, 8 apart: the consoles are 45 and 53.
    GrowRoom_1_Frame = 38,
    GrowRoom_1_Floor = 39,
    GrowRoom_1_Wall = 40,
    GrowRoom_1_Door = 41,
    GrowRoom_1_Aisle = 42,
    GrowRoom_1_PlantingArea = 43,
    GrowRoom_1_StorageBox = 44,
    GrowRoom_1_Console = 45,
    GrowRoom_2_Frame = 46,
    GrowRoom_2_Floor = 47,
    GrowRoom_2_Wall = 48,
    GrowRoom_2_Door = 49,
    GrowRoom_2_Aisle = 50,
    GrowRoom_2_PlantingArea = 51,
    GrowRoom_2_StorageBox = 52,
    GrowRoom_2_Console = 53,
    ResearchRoom_Frame = 54,
    ResearchRoom_Floor = 55,
    ResearchRoom_Wall = 56,
    ResearchRoom_Door = 57,
    ResearchRoom_Aisle = 58,
    ResearchRoom_Energy = 59,
    ResearchRoom_Research = 60,
    ResearchRoom_Console = 61,
    CommsTower_Frame = 62,
    CommsTower_Floor = 63,
    CommsTower_SolarPanel = 64,
    CommsTower_Fence = 65,
    CommsTower_TowerBase = 66,
    CommsTower_TowerFrame = 67,
    CommsTower_TowerTop = 68,
    CommsTower_Transmitter = 69,
    EnergyCenter_EnergyBase = 70,
    EnergyCenter_EnergyFrame = 71,
    EnergyCenter_EnergyRing = 72,
    EnergyCenter_EnergyCore = 73,
    EnergyCenter_EnergyTop = 74,
    Tarmac_Frame = 75,
    Tarmac_Floor = 76,
    Tarmac_Core = 77,
    Tarmac_Cab = 78,
    Tarmac_Tailwing = 79,
    Tarmac_WingL = 80,
    Tarmac_WingR = 81,
    SpaceRing_Ring_core = 82,
    SpaceRing_Ring_post = 83,
    // The part name here is Ring_Frame. It ends in "Frame" just as Cloister_Frame does, so a test
    // on the ending alone cannot tell the two kinds of name apart.
    SpaceRing_Ring_Frame = 84,
    SpaceRing_Solar_power_L = 85,
    SpaceRing_Solar_power_R = 86,
};

template <>
struct EnumNames<BuildingUnlockedItem> {
    static constexpr std::string_view kTypeName = "BuildingUnlockedItem";
    // One name per line in value order, ending with entry 86. As the name also identifies the
    // scene object, two swapped lines would pair each part with the other's object, and the
    // compiler would not notice.
    static constexpr std::array<std::string_view, 87> kNames = {"None",
                                                                "Cloister_Frame",
                                                                "Cloister_Floor",
                                                                "Cloister_Wall",
                                                                "Cloister_Door",
                                                                "Cloister_Locker",
                                                                "Cloister_Sofa",
                                                                "Ring_support_Base",
                                                                "WorkRoom_Frame",
                                                                "WorkRoom_Floor",
                                                                "WorkRoom_Wall",
                                                                "WorkRoom_Door",
                                                                "WorkRoom_Aisle",
                                                                "WorkRoom_Energy",
                                                                "WorkRoom_StorageBox",
                                                                "MainRoom_SolarPanel",
                                                                "MainRoom_Computer",
                                                                "RestRoom_1_Frame",
                                                                "RestRoom_1_Floor",
                                                                "RestRoom_1_Wall",
                                                                "RestRoom_1_Door",
                                                                "RestRoom_1_Aisle",
                                                                "RestRoom_1_Bed",
                                                                "RestRoom_1_Locker",
                                                                "RestRoom_2_Frame",
                                                                "RestRoom_2_Floor",
                                                                "RestRoom_2_Wall",
                                                                "RestRoom_2_Door",
                                                                "RestRoom_2_Aisle",
                                                                "RestRoom_2_Bed",
                                                                "RestRoom_2_Locker",
                                                                "RestRoom_3_Frame",
                                                                "RestRoom_3_Floor",
                                                                "RestRoom_3_Wall",
                                                                "RestRoom_3_Door",
                                                                "RestRoom_3_Aisle",
                                                                "RestRoom_3_Bed",
                                                                "RestRoom_3_Locker",
                                                                "GrowRoom_1_Frame",
                                                                "GrowRoom_1_Floor",
                                                                "GrowRoom_1_Wall",
                                                                "GrowRoom_1_Door",
                                                                "GrowRoom_1_Aisle",
                                                                "GrowRoom_1_PlantingArea",
                                                                "GrowRoom_1_StorageBox",
                                                                "GrowRoom_1_Console",
                                                                "GrowRoom_2_Frame",
                                                                "GrowRoom_2_Floor",
                                                                "GrowRoom_2_Wall",
                                                                "GrowRoom_2_Door",
                                                                "GrowRoom_2_Aisle",
                                                                "GrowRoom_2_PlantingArea",
                                                                "GrowRoom_2_StorageBox",
                                                                "GrowRoom_2_Console",
                                                                "ResearchRoom_Frame",
                                                                "ResearchRoom_Floor",
                                                                "ResearchRoom_Wall",
                                                                "ResearchRoom_Door",
                                                                "ResearchRoom_Aisle",
                                                                "ResearchRoom_Energy",
                                                                "ResearchRoom_Research",
                                                                "ResearchRoom_Console",
                                                                "CommsTower_Frame",
                                                                "CommsTower_Floor",
                                                                "CommsTower_SolarPanel",
                                                                "CommsTower_Fence",
                                                                "CommsTower_TowerBase",
                                                                "CommsTower_TowerFrame",
                                                                "CommsTower_TowerTop",
                                                                "CommsTower_Transmitter",
                                                                "EnergyCenter_EnergyBase",
                                                                "EnergyCenter_EnergyFrame",
                                                                "EnergyCenter_EnergyRing",
                                                                "EnergyCenter_EnergyCore",
                                                                "EnergyCenter_EnergyTop",
                                                                "Tarmac_Frame",
                                                                "Tarmac_Floor",
                                                                "Tarmac_Core",
                                                                "Tarmac_Cab",
                                                                "Tarmac_Tailwing",
                                                                "Tarmac_WingL",
                                                                "Tarmac_WingR",
                                                                "SpaceRing_Ring_core",
                                                                "SpaceRing_Ring_post",
                                                                "SpaceRing_Ring_Frame",
                                                                "SpaceRing_Solar_power_L",
                                                                "SpaceRing_Solar_power_R"};
};

// BuildSegmType: structural kind of a part, for the views.
enum class BuildSegmType : int32_t {
    // The fallback kind is also the zero value. Parts such as beds, lockers and consoles have no
    // member of their own in this enumeration.
    Other = 0,
    // Frame to Aisle, 1 to 5, follow the order of the first five WorkRoom parts, 8 to 12. That
    // offset differs from building to building, so the kind cannot be calculated from a part's
    // number.
    Frame = 1,
    Floor = 2,
    Wall = 3,
    Door = 4,
    Aisle = 5,
};

template <>
struct EnumNames<BuildSegmType> {
    static constexpr std::string_view kTypeName = "BuildSegmType";
    static constexpr std::array<std::string_view, 6> kNames = {"Other", "Frame", "Floor",
                                                               "Wall",  "Door",  "Aisle"};
};

// BuildViewCompType: how the view shows a part.
enum class BuildViewCompType : int32_t {
    Normal = 0,
    // Wall is 1 here but 3 in BuildSegmType, so a number from one enumeration must not be read as
    // the other.
    Wall = 1,
    Ground = 2,
    // The number equals 1 | 2, but scoped enumerations have no built-in bitwise operators and an
    // equality test for Wall does not match this member. Code that means both has to name both.
    WallGround = 3,
};

template <>
struct EnumNames<BuildViewCompType> {
    static constexpr std::string_view kTypeName = "BuildViewCompType";
    // WallGround has its own entry at index 3; its name is not put together from the entries for
    // Wall and Ground.
    static constexpr std::array<std::string_view, 4> kNames = {"Normal", "Wall", "Ground", "WallGround"};
};
