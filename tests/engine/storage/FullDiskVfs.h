/*
 * Copies the default VFS's table, swaps in its own name, file size, context pointer and open call,
 * and registers the copy. Opening a file sets up a wrapper in memory SQLite provides, opens the
 * real file behind it and points the wrapper at a method table held in this object. Calls pass
 * through the wrapper to the real file, but a write stops there while the full flag is set. Files
 * must be closed before this object is destroyed, since their method table goes with it.
 */
#pragma once
// A disk that fills up on demand: an SQLite VFS over the default one whose writes fail with
// SQLITE_FULL while full. Installed as the default VFS for as long as it lives, so every file the
// store opens goes through it (the save, its journal, backups, restore copies).

#include <sqlite3.h>

#include <cstring>

namespace storetest {

class FullDiskVfs {
public:
    FullDiskVfs() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "storetest-full-disk";
        // SQLite allocates szOsFile bytes per file handle, so the size must cover the wrapper plus
        // what the default VFS needs for its own file.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskVfs() {
        // Unregistering the default leaves SQLite to pick another one, so the saved VFS is
        // explicitly made the default again.
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    // SQLite and open files hold this object's address, so it must stay in one place.
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    void SetFull(bool full) { full_ = full; }
    int FailedWrites() const { return failed_; }

private:
    // Our file in front, the real one right behind it.
    struct File {
        // Must stay first: SQLite hands over sqlite3_file pointers, and Of() casts them straight
        // to File.
        sqlite3_file base;
        FullDiskVfs* owner;
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* self = static_cast<FullDiskVfs*>(vfs->pAppData);
        File* file = Of(f);
        // A null pMethods tells SQLite there is nothing to close, which is the state a failed open
        // leaves.
        std::memset(file, 0, sizeof(File));
        file->owner = self;
        // Takes base_ rather than vfs, whose pAppData now points to this object instead of the
        // default VFS's own data.
        int rc = self->base_->xOpen(self->base_, name, file->Real(), flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        const sqlite3_io_methods* real = file->Real()->pMethods;
        if (!real) return rc;
        // The table is shared and refilled on each open; the lambdas reach the real methods
        // through the file they are given, not through this table.
        self->methods_ = *real;
        self->methods_.xClose = [](sqlite3_file* f) {
            File* file = Of(f);
            return file->Real()->pMethods->xClose(file->Real());
        };
        self->methods_.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
            return Of(f)->Real()->pMethods->xRead(Of(f)->Real(), buf, n, off);
        };
        self->methods_.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
            File* file = Of(f);
            // Checked on each write through the owner, so SetFull also acts on files already open.
            if (file->owner->full_) {
                ++file->owner->failed_;
                return SQLITE_FULL;
            }
            return file->Real()->pMethods->xWrite(file->Real(), buf, n, off);
        };
        self->methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Of(f)->Real()->pMethods->xTruncate(Of(f)->Real(), size);
        };
        self->methods_.xSync = [](sqlite3_file* f, int flags) {
            return Of(f)->Real()->pMethods->xSync(Of(f)->Real(), flags);
        };
        self->methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Of(f)->Real()->pMethods->xFileSize(Of(f)->Real(), size);
        };
        self->methods_.xLock = [](sqlite3_file* f, int level) {
            return Of(f)->Real()->pMethods->xLock(Of(f)->Real(), level);
        };
        self->methods_.xUnlock = [](sqlite3_file* f, int level) {
            return Of(f)->Real()->pMethods->xUnlock(Of(f)->Real(), level);
        };
        self->methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Of(f)->Real()->pMethods->xCheckReservedLock(Of(f)->Real(), out);
        };
        self->methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Of(f)->Real()->pMethods->xFileControl(Of(f)->Real(), op, arg);
        };
        self->methods_.xSectorSize = [](sqlite3_file* f) {
            return Of(f)->Real()->pMethods->xSectorSize(Of(f)->Real());
        };
        self->methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Of(f)->Real()->pMethods->xDeviceCharacteristics(Of(f)->Real());
        };
        // The WAL index is shared memory, not disk; memory-mapped access only ever reads.
        self->methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return Of(f)->Real()->pMethods->xShmMap(Of(f)->Real(), page, size, extend, out);
        };
        self->methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Of(f)->Real()->pMethods->xShmLock(Of(f)->Real(), offset, n, flags);
        };
        self->methods_.xShmBarrier = [](sqlite3_file* f) {
            Of(f)->Real()->pMethods->xShmBarrier(Of(f)->Real());
        };
        self->methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return Of(f)->Real()->pMethods->xShmUnmap(Of(f)->Real(), deleteFlag);
        };
        self->methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
            return Of(f)->Real()->pMethods->xFetch(Of(f)->Real(), off, n, out);
        };
        self->methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 off, void* p) {
            return Of(f)->Real()->pMethods->xUnfetch(Of(f)->Real(), off, p);
        };
        // Version 3 ends at xUnfetch, the last method wrapped above; a later one would be copied
        // unwrapped and receive the wrapper as if it were the real file. A lower version is kept:
        // at 1, SQLite makes no shared-memory or fetch calls.
        if (self->methods_.iVersion > 3) self->methods_.iVersion = 3;
        file->base.pMethods = &self->methods_;
        return rc;
    }

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    bool full_ = false;
    int failed_ = 0;
};

}  // namespace storetest
