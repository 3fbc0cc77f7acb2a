/*
 * Keeps one list of listeners for pause, focus and quit and calls those of the raised kind in the
 * order they were added. Ids come from one shared counter, so Remove needs no kind.
 */
#include "engine/platform/AppEvents.h"

#include <algorithm>

namespace engine {
namespace {
enum class Kind { Pause, Focus, Quit };
struct Entry {
    int id;
    Kind kind;
    AppEvents::BoolListener boolFn;
    AppEvents::Listener fn;
};
// Never destroyed: listeners may be removed by objects torn down during exit.
std::vector<Entry>& Entries() {
    static auto* e = new std::vector<Entry>();
    return *e;
}
int& NextId() {
    static int id = 1;
    return id;
}
void Raise(Kind kind, bool value) {
    std::vector<Entry> copy = Entries();  // a listener may remove itself
    for (auto& e : copy) {
        if (e.kind != kind) continue;
        // The copy still holds listeners that an earlier one removed during this round, so the id
        // is looked up in the live list before the call. Listeners added meanwhile are not in the
        // copy and wait for the next raise.
        bool stillThere =
            std::any_of(Entries().begin(), Entries().end(), [&](auto& x) { return x.id == e.id; });
        if (!stillThere) continue;
        if (e.boolFn)
            e.boolFn(value);
        else if (e.fn)
            e.fn();
    }
}
}  // namespace

int AppEvents::OnPause(BoolListener l) {
    Entries().push_back({NextId(), Kind::Pause, std::move(l), {}});
    // Returns the id just stored, then moves the counter on.
    return NextId()++;
}
int AppEvents::OnFocus(BoolListener l) {
    Entries().push_back({NextId(), Kind::Focus, std::move(l), {}});
    return NextId()++;
}
int AppEvents::OnQuit(Listener l) {
    Entries().push_back({NextId(), Kind::Quit, {}, std::move(l)});
    return NextId()++;
}
void AppEvents::Remove(int id) {
    std::erase_if(Entries(), [id](const Entry& e) { return e.id == id; });
}
void AppEvents::RaisePause(bool paused) { Raise(Kind::Pause, paused); }
void AppEvents::RaiseFocus(bool focus) { Raise(Kind::Focus, focus); }
void AppEvents::RaiseQuit() { Raise(Kind::Quit, false); }
void AppEvents::Clear() { Entries().clear(); }

}  // namespace engine
