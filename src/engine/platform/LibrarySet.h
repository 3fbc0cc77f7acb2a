#pragma once
// LibrarySet: shared libraries opened together at run time, each function looked up in all of them, and
// the answer of a load kept for the life of the process. Presentation and codec libraries load this way
// so that a run that never needs them never maps them.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class LibrarySet {
public:
    // Opens every file (a soname) in order; on the first that cannot be loaded none is kept open and
    // `error` names it and why.
    bool Open(const std::vector<std::string>& files, std::string& error);
    // The function of that name in the first library that has it; null when none does.
    void* Find(const char* name) const;
    // Gives the libraries back (after a failed look-up: nothing of them may be used then).
    void Close();

private:
    std::vector<void*> handles_;
};

// One attempt a process (keep it for the life of the process: callers may be on threads that outlive
// static destruction): `load` runs on the first call only (under a lock, so callers on several threads
// wait for it), and every call answers its result, with its error when it failed.
class LoadOnce {
public:
    bool Get(const std::function<bool(std::string&)>& load, std::string& error);

private:
    std::mutex mutex_;
    bool tried_ = false, loaded_ = false;
    std::string why_;
};

}  // namespace engine
