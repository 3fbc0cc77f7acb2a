/*
 * Reads the chosen trace categories, each given by name or by number as text.
 */
#include "framework/proxy/DebugTool.h"

#include "engine/scene/FieldReader.h"

void DebugTool::Load(engine::FieldReader& fields) {
    for (const std::string& name : fields.Strings("selectedDebugTypes")) {
        if (name == "Worker" || name == "0") {
            // "Worker" and "0" together leave one entry, since the set drops duplicates.
            selectedDebugTypes.insert(DebugToolType::Worker);
        } else if (name == "Test" || name == "1") {
            selectedDebugTypes.insert(DebugToolType::Test);
        } else {
            fields.BadValue("selectedDebugTypes", "unknown trace category " + name);
        }
    }
}
