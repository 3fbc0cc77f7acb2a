/*
 * Registers the loaders of the four model tables and checks the loaded rows in two ways.
 * UnplayableTables stops at the first gap that leaves a map without content, while
 * CheckTableReferences gathers every fault it finds, with table and line, into one list. Both read
 * the static cacheMaps, so the tables have to be loaded before either is called.
 */
#include "model/refdata/ModelRefData.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "framework/refdata/RefDataMgr.h"
#include "model/refdata/RefBuildingData.h"
#include "model/refdata/RefBuildingItemData.h"
#include "model/refdata/RefFacilityData.h"
#include "model/refdata/RefMap.h"

// Hands over loaders only; a cacheMap is filled when its lambda runs.
void RegisterModelTables() {
    RefDataMgr& mgr = RefDataMgr::Instance();
    mgr.AddTable("facilitydata", [] {
        RefDataMgr::Instance().LoadGeneric<int32_t, RefFacilityData>(RefFacilityData::cacheMap);
    });
    mgr.AddTable("buildingitemdata", [] {
        RefDataMgr::Instance().LoadGeneric<int32_t, RefBuildingItemData>(RefBuildingItemData::cacheMap);
    });
    mgr.AddTable("buildingdata", [] {
        RefDataMgr::Instance().LoadGeneric<int32_t, RefBuildingData>(RefBuildingData::cacheMap);
    });
    mgr.AddTable("map", [] { RefDataMgr::Instance().LoadGeneric<int32_t, RefMap>(RefMap::cacheMap); });
}

// An empty result means playable. The check for no maps has to come first, since the loop over
// maps would otherwise pass without testing anything.
std::string UnplayableTables() {
    if (RefMap::cacheMap.empty()) return "refdata/map has no maps";
    if (RefFacilityData::cacheMap.empty()) return "refdata/facilitydata has no facilities";
    for (const auto& [id, map] : RefMap::cacheMap) {
        bool buildings = false, parts = false;
        for (const auto& [index, row] : RefBuildingData::cacheMap) buildings |= row->WorldID == id;
        for (const auto& [index, row] : RefBuildingItemData::cacheMap) parts |= row->WorldID == id;
        if (!buildings) return "refdata/buildingdata has no buildings for map " + std::to_string(id);
        if (!parts) return "refdata/buildingitemdata has no parts for map " + std::to_string(id);
    }
    return {};
}

namespace {

std::string At(const char* table, int line) {
    return std::string("refdata/") + table + " line " + std::to_string(line);
}

// A prerequisite is a facility or a building type; each waits on at most a few others.
using Node = std::pair<char, int32_t>;  // 'F' facility, 'B' building

// The letter decides which enum the number is cast back to; it also keeps a facility and a
// building with the same number apart as map keys.
std::string NodeName(const Node& n) {
    return n.first == 'F' ? EnumName(static_cast<FacilityType>(n.second))
                          : EnumName(static_cast<BuildingType>(n.second));
}

}  // namespace

std::vector<std::string> CheckTableReferences() {
    std::vector<std::string> faults;
    std::map<FacilityType, int> facilityLine;
    for (const auto& [id, row] : RefFacilityData::cacheMap) {
        // emplace keeps the entry already there, so a third row of the same type still cites the
        // line of the first.
        auto [it, fresh] = facilityLine.emplace(row->FacilityType, row->line);
        if (!fresh)
            faults.push_back(At("facilitydata", row->line) + ": FacilityType " + EnumName(row->FacilityType) +
                             " is given again (first on line " + std::to_string(it->second) +
                             "); the later row replaces it");
    }
    // Has to be complete before the parts are checked against it below.
    std::map<int32_t, std::set<BuildingType>> buildingsOfWorld;
    for (const auto& [id, row] : RefBuildingData::cacheMap) {
        if (!RefMap::cacheMap.Get(row->WorldID))
            faults.push_back(At("buildingdata", row->line) + ": WorldID " + std::to_string(row->WorldID) +
                             " names no map of refdata/map");
        buildingsOfWorld[row->WorldID].insert(row->BuildingType);
    }
    for (const auto& [id, row] : RefBuildingItemData::cacheMap) {
        if (!RefMap::cacheMap.Get(row->WorldID)) {
            faults.push_back(At("buildingitemdata", row->line) + ": WorldID " + std::to_string(row->WorldID) +
                             " names no map of refdata/map");
        } else if (!buildingsOfWorld[row->WorldID].count(row->BuildingType)) {
            // A world without buildings gets an empty set from operator[] above, so its parts are
            // reported here too.
            faults.push_back(At("buildingitemdata", row->line) + ": BuildingType " +
                             EnumName(row->BuildingType) + " is no building of world " +
                             std::to_string(row->WorldID) + " in refdata/buildingdata");
        }
    }

    // Prerequisites: a facility waits on a facility and a building, a building on a facility. A cycle
    // among them never unlocks.
    std::map<Node, std::vector<Node>> waits;
    // Holds the table line to cite for each node and doubles as the list of starting points for
    // the search. A building type that occurs in several worlds is one node: emplace keeps its
    // first line, while waits gathers the prerequisites of all its rows.
    std::map<Node, std::string> place;
    for (const auto& [id, row] : RefFacilityData::cacheMap) {
        Node self{'F', static_cast<int32_t>(row->FacilityType)};
        place.emplace(self, At("facilitydata", row->line));
        if (row->PreFacility != FacilityType::None)
            waits[self].push_back({'F', static_cast<int32_t>(row->PreFacility)});
        if (row->Prebuilding != BuildingType::None)
            waits[self].push_back({'B', static_cast<int32_t>(row->Prebuilding)});
    }
    for (const auto& [id, row] : RefBuildingData::cacheMap) {
        Node self{'B', static_cast<int32_t>(row->BuildingType)};
        place.emplace(self, At("buildingdata", row->line));
        if (row->Prebuilding != FacilityType::None)
            waits[self].push_back({'F', static_cast<int32_t>(row->Prebuilding)});
    }
    std::map<Node, int> state;  // 1 on the path, 2 done
    std::vector<Node> path;
    // Depth-first search that calls itself, hence the std::function. The recursion may add entries
    // to waits while this loop runs over one of its vectors; that is sound because std::map
    // insertions leave references to other entries valid.
    std::function<void(const Node&)> visit = [&](const Node& n) {
        state[n] = 1;
        path.push_back(n);
        for (const Node& next : waits[n]) {
            // A node still on the path has been reached again, which closes a cycle. If A waits on
            // B and B on A, the path is A, B and the next node is A, so the text reads "A -> B ->
            // A". Starting at next leaves out nodes that merely lead into the cycle.
            if (state[next] == 1) {
                std::string chain;
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                    chain += NodeName(*it) + " -> ";
                faults.push_back(place[next] + ": prerequisites wait on each other: " + chain +
                                 NodeName(next));
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        // Done nodes are not entered again, so a cycle reached from several starting points is not
        // reported once for each.
        state[n] = 2;
    };
    // Starting from every placed node covers groups that share no prerequisite. The place[next]
    // lookup above adds no key during this loop, since a node on a cycle has a prerequisite and
    // therefore a row.
    for (const auto& [node, next] : place)
        if (state[node] == 0) visit(node);
    return faults;
}
