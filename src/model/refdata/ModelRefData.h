#pragma once
// The construction model's reference tables, added to RefDataMgr.InitBasic in their load order:
// facilities, building parts, buildings, maps (after the framework's language table).

void RegisterModelTables();

#include <string>

// What makes the loaded tables unplayable, or empty: no map, no facility, or a map without buildings or
// parts (its worlds would count as complete the moment they start, one after another).
std::string UnplayableTables();
