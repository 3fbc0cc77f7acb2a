/*
 * Keeps one opener pointer for the whole process in a function-local static. Bind stores it
 * without taking ownership, so a bound opener has to be unbound before it is destroyed.
 */
#include "platform/ui/LogViewOpener.h"

#include "engine/core/Log.h"

namespace {
NullLogViewOpener& Null() {
    static NullLogViewOpener opener;
    return opener;
}
LogViewOpener*& Bound() {
    static LogViewOpener* opener = nullptr;
    return opener;
}
}  // namespace

LogViewOpener& LogViewOpener::Current() { return Bound() ? *Bound() : Null(); }
void LogViewOpener::Bind(LogViewOpener* opener) { Bound() = opener; }

void NullLogViewOpener::openLogView() {
    if (told_) return;
    told_ = true;
    engine::Log::Info("The log viewer was asked for, but this build binds none");
}
