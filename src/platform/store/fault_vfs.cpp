/*
 * Puts a thin SQLite file layer over the default one, so that chosen writes can be made to fail
 * while the rest reaches the real files. SQLite opens a file through v_open, which places the real
 * handle behind ours and installs our method table; later calls on that file go through the f_
 * functions to the real handle. Only f_write consults the shared WriteFaults. The v_ functions do
 * the same forwarding for calls that concern the layer and not an open file.
 */
#include "platform/store/fault_vfs.h"

#include <atomic>

namespace nq {
namespace {

// Our file handle: SQLite allocates szOsFile bytes; the real layer's handle follows ours.
struct FaultFile {
    // Must stay the first member: SQLite passes a pointer to it, and ours() casts that pointer
    // back to the whole struct.
    sqlite3_file base;
    FaultVfs* owner;
    sqlite3_file* real;
};

FaultFile* ours(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return ours(f)->real; }
const sqlite3_io_methods& io(sqlite3_file* f) { return *real(f)->pMethods; }
FaultVfs* owner(sqlite3_vfs* vfs) { return static_cast<FaultVfs*>(vfs->pAppData); }
// The forwarders hand this root to its own functions instead of our vfs, since a layer may keep
// data in pAppData, and ours holds the FaultVfs there.
sqlite3_vfs* root(sqlite3_vfs* vfs) { return owner(vfs)->root(); }

int f_close(sqlite3_file* f) { return io(f).xClose(real(f)); }
int f_read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) { return io(f).xRead(real(f), buf, n, at); }
int f_write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    WriteFaults& faults = ours(f)->owner->faults();
    // Asked before anything is forwarded, so a failed write leaves the real file as it was. Each
    // file opened through this layer asks the same WriteFaults, journals as well as the database.
    if (faults.next_write_fails())
        return faults.kind() == WriteFaults::Kind::disk_full ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    return io(f).xWrite(real(f), buf, n, at);
}
int f_truncate(sqlite3_file* f, sqlite3_int64 size) { return io(f).xTruncate(real(f), size); }
int f_sync(sqlite3_file* f, int flags) { return io(f).xSync(real(f), flags); }
int f_size(sqlite3_file* f, sqlite3_int64* size) { return io(f).xFileSize(real(f), size); }
int f_lock(sqlite3_file* f, int level) { return io(f).xLock(real(f), level); }
int f_unlock(sqlite3_file* f, int level) { return io(f).xUnlock(real(f), level); }
int f_reserved(sqlite3_file* f, int* out) { return io(f).xCheckReservedLock(real(f), out); }
int f_control(sqlite3_file* f, int op, void* arg) { return io(f).xFileControl(real(f), op, arg); }
int f_sector(sqlite3_file* f) { return io(f).xSectorSize(real(f)); }
int f_device(sqlite3_file* f) { return io(f).xDeviceCharacteristics(real(f)); }
int f_shm_map(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return io(f).xShmMap(real(f), region, size, extend, out);
}
int f_shm_lock(sqlite3_file* f, int offset, int n, int flags) { return io(f).xShmLock(real(f), offset, n, flags); }
void f_shm_barrier(sqlite3_file* f) { io(f).xShmBarrier(real(f)); }
int f_shm_unmap(sqlite3_file* f, int del) { return io(f).xShmUnmap(real(f), del); }
int f_fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return io(f).xFetch(real(f), at, n, out); }
int f_unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return io(f).xUnfetch(real(f), at, p); }

// The leading 3 is the table version: it tells SQLite that the shared-memory slots (version 2) and
// the fetch slots (version 3) are filled. The order follows sqlite3_io_methods.
const sqlite3_io_methods fault_methods = {
    3,         f_close,  f_read,   f_write,   f_truncate, f_sync,        f_size,      f_lock,  f_unlock,  f_reserved,
    f_control, f_sector, f_device, f_shm_map, f_shm_lock, f_shm_barrier, f_shm_unmap, f_fetch, f_unfetch,
};

int v_open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    FaultFile* f = ours(file);
    f->owner = owner(vfs);
    // The real handle starts right after ours, in the extra room the constructor asked for through
    // szOsFile.
    f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(FaultFile));
    // Cleared first, so that the checks below can tell whether the real open set it.
    f->real->pMethods = nullptr;
    int rc = root(vfs)->xOpen(root(vfs), name, f->real, flags, out_flags);
    // SQLite closes a handle whose methods are set, even after a failed open; mirror the real one.
    if (f->real->pMethods && f->real->pMethods->iVersion < 3) {
        // Our table forwards version 3 calls without checking, so a real handle with an older
        // table is closed and the open refused.
        f->real->pMethods->xClose(f->real);
        f->real->pMethods = nullptr;
        rc = SQLITE_CANTOPEN;
    }
    file->pMethods = f->real->pMethods ? &fault_methods : nullptr;
    return rc;
}
int v_delete(sqlite3_vfs* vfs, const char* name, int sync) { return root(vfs)->xDelete(root(vfs), name, sync); }
int v_access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return root(vfs)->xAccess(root(vfs), name, flags, out);
}
int v_full_path(sqlite3_vfs* vfs, const char* name, int n, char* out) {
    return root(vfs)->xFullPathname(root(vfs), name, n, out);
}
void* v_dl_open(sqlite3_vfs* vfs, const char* name) { return root(vfs)->xDlOpen(root(vfs), name); }
void v_dl_error(sqlite3_vfs* vfs, int n, char* out) { root(vfs)->xDlError(root(vfs), n, out); }
void (*v_dl_sym(sqlite3_vfs* vfs, void* lib, const char* sym))(void) { return root(vfs)->xDlSym(root(vfs), lib, sym); }
void v_dl_close(sqlite3_vfs* vfs, void* lib) { root(vfs)->xDlClose(root(vfs), lib); }
int v_random(sqlite3_vfs* vfs, int n, char* out) { return root(vfs)->xRandomness(root(vfs), n, out); }
int v_sleep(sqlite3_vfs* vfs, int us) { return root(vfs)->xSleep(root(vfs), us); }
int v_time(sqlite3_vfs* vfs, double* out) { return root(vfs)->xCurrentTime(root(vfs), out); }
int v_last_error(sqlite3_vfs* vfs, int n, char* out) { return root(vfs)->xGetLastError(root(vfs), n, out); }
int v_time64(sqlite3_vfs* vfs, sqlite3_int64* out) { return root(vfs)->xCurrentTimeInt64(root(vfs), out); }

// Atomic, so layers created on different threads still get different names.
std::atomic<int> next_id{0};

}  // namespace

FaultVfs::FaultVfs(std::shared_ptr<WriteFaults> faults) : faults_(std::move(faults)) {
    root_ = sqlite3_vfs_find(nullptr);
    // Returning early leaves ok() false and nothing to unregister. Version 2 is needed because
    // v_time64 calls xCurrentTimeInt64, which older layers lack.
    if (!root_ || !faults_ || root_->iVersion < 2) return;
    name_ = "nq-write-faults-" + std::to_string(next_id.fetch_add(1));
    vfs_.iVersion = 2;  // open/delete/access/..., plus the 64-bit clock; no system-call hooks
    vfs_.szOsFile = static_cast<int>(sizeof(FaultFile)) + root_->szOsFile;
    vfs_.mxPathname = root_->mxPathname;
    // SQLite keeps this pointer, so name_ must not change while registered. It and the `this`
    // below are why the class cannot be copied.
    vfs_.zName = name_.c_str();
    vfs_.pAppData = this;
    vfs_.xOpen = v_open;
    vfs_.xDelete = v_delete;
    vfs_.xAccess = v_access;
    vfs_.xFullPathname = v_full_path;
    vfs_.xDlOpen = v_dl_open;
    vfs_.xDlError = v_dl_error;
    vfs_.xDlSym = v_dl_sym;
    vfs_.xDlClose = v_dl_close;
    vfs_.xRandomness = v_random;
    vfs_.xSleep = v_sleep;
    vfs_.xCurrentTime = v_time;
    vfs_.xGetLastError = v_last_error;
    vfs_.xCurrentTimeInt64 = v_time64;
    registered_ = sqlite3_vfs_register(&vfs_, 0) == SQLITE_OK;
}

// Files opened through this layer must be closed before this runs: their handles still point to
// this object.
FaultVfs::~FaultVfs() {
    if (registered_) sqlite3_vfs_unregister(&vfs_);
}

}  // namespace nq
