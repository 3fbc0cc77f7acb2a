/*
 * Forwards integer and boolean reads and writes to the global ::LocalSave, storing booleans as the
 * integers 1 and 0.
 */
#include "framework/save/TallowLocalSave.h"

#include "framework/save/LocalSave.h"

namespace Tallow {

int LocalSave::GetInt(const std::string& key, int defaultValue) { return PlayerGetInt(key, defaultValue); }

bool LocalSave::GetBool(const std::string& key, bool defaultValue) {
    // Only a stored 1 reads as true; another integer, such as 2 or -1, is false.
    return PlayerGetInt(key, defaultValue ? 1 : 0) == 1;
}

void LocalSave::SetInt(const std::string& key, int value) { PlayerSetInt(key, value); }

void LocalSave::SetBool(const std::string& key, bool value) { PlayerSetInt(key, value ? 1 : 0); }

int LocalSave::PlayerGetInt(const std::string& str, int value) { return ::LocalSave::GetInt(str, value); }

void LocalSave::PlayerSetInt(const std::string& str, int value) { ::LocalSave::SetInt(str, value); }

}  // namespace Tallow
