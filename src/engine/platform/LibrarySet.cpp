/*
 * Opens a group of shared libraries as a unit, searches them in opening order, and separately
 * remembers the outcome of a one-time load.
 */
#include "engine/platform/LibrarySet.h"

#include <dlfcn.h>

namespace engine {

bool LibrarySet::Open(const std::vector<std::string>& files, std::string& error) {
    // Handles from an earlier Open are released first, so pointers found through them must no
    // longer be used.
    Close();
    for (const std::string& file : files) {
        void* h = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            const char* why = dlerror();
            error = file + " cannot be loaded (" + (why ? why : "not found") + ")";
            Close();
            return false;
        }
        handles_.push_back(h);
    }
    return true;
}

void* LibrarySet::Find(const char* name) const {
    for (void* h : handles_)
        if (void* p = dlsym(h, name)) return p;
    return nullptr;
}

void LibrarySet::Close() {
    for (void* h : handles_) dlclose(h);
    handles_.clear();
}

bool LoadOnce::Get(const std::function<bool(std::string&)>& load, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!tried_) {
        // Set before the call, so a load that throws isn't tried again.
        tried_ = true;
        loaded_ = load(why_);
    }
    if (!loaded_) error = why_;
    return loaded_;
}

}  // namespace engine
