#pragma once
// The construction model's reference tables, added to RefDataMgr.InitBasic in their load order:
// facilities, building parts, buildings, maps (after the framework's language table).

void RegisterModelTables();

#include <string>
#include <vector>

// What makes the loaded tables unplayable, or empty: no map, no facility, or a map without buildings or
// parts (its worlds would count as complete the moment they start, one after another).
std::string UnplayableTables();

// The references between the loaded tables, checked once after loading: a facility type given twice, a
// building or part whose WorldID names no map, a part whose building is not one of its world, and
// prerequisites that wait on each other. Each fault is one message naming the table and line; the game
// goes on with what it has.
std::vector<std::string> CheckTableReferences();
