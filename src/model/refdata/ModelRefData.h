#pragma once
// The construction model's reference tables, added to RefDataMgr.InitBasic in their load order:
// facilities, building parts, buildings, maps (after the framework's language table).

void RegisterModelTables();
