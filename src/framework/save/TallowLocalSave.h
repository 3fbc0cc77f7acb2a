#pragma once
// Tallow::LocalSave: the framework's own integer and boolean access to the save store, used by the
// tutorial base. Same values and behaviour as ::LocalSave.

#include <string>

namespace Tallow {

class LocalSave {
public:
    static int GetInt(const std::string& key, int defaultValue);
    static bool GetBool(const std::string& key, bool defaultValue);
    static void SetInt(const std::string& key, int value);
    static void SetBool(const std::string& key, bool value);

    // The integer read and write the others forward to.
    static int PlayerGetInt(const std::string& str, int value);
    static void PlayerSetInt(const std::string& str, int value);
};

}  // namespace Tallow
