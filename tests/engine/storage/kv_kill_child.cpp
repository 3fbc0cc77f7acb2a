// Writes to a store and waits to be killed by the kill tests.
//   kv_kill_child <path> sleep        flush one generation, change a value without flushing, then sleep
//   kv_kill_child <path> churn <n>    flush generation after generation of n int and n text keys
//   kv_kill_child <path> backup <n>   the same, with a backup (three kept) after every flush
//   kv_kill_child <path> open         open the store (three backups kept; a damaged one is restored)
// Progress lines on stdout: "flushed", "begin <gen>", "done <gen>", "backup <gen>", "backed up <gen>".

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace {

std::string TextFor(int gen, int i) {
    return "gen " + std::to_string(gen) + " " + std::string(120, 'a' + i % 26);
}

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    engine::KeyValueStore store;
    std::string mode = argv[2];
    if (mode == "backup" || mode == "open") store.SetBackups(3, 0.0);
    if (!store.Open(argv[1])) return 3;

    if (mode == "open") {
        Say("opened " + std::to_string(store.GetInt("gen").value_or(-1)));
        store.CloseWithoutSaving();
        return 0;
    }
    if (mode == "sleep") {
        for (int i = 0; i < 100; ++i) store.SetInt("k" + std::to_string(i), 1);
        store.SetString("name", "first");
        if (!store.Flush()) return 4;
        store.SetInt("k0", 2);  // never flushed: must not survive the kill
        Say("flushed");
        for (;;) pause();
    }
    if ((mode == "churn" || mode == "backup") && argc >= 4) {
        int n = std::atoi(argv[3]);
        for (int gen = 1;; ++gen) {
            for (int i = 0; i < n; ++i) {
                store.SetInt("k" + std::to_string(i), gen);
                store.SetString("t" + std::to_string(i), TextFor(gen, i));
            }
            Say("begin " + std::to_string(gen));
            if (!store.Flush()) return 4;
            Say("done " + std::to_string(gen));
            if (mode != "backup") continue;
            Say("backup " + std::to_string(gen));
            if (!store.Backup()) return 5;
            Say("backed up " + std::to_string(gen));
        }
    }
    return 2;
}
