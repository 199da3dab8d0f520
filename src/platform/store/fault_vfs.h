#pragma once
// Private to the store backend. An SQLite file layer that forwards everything to the system's
// default one, except that file writes fail when a WriteFaults says so.
#include "platform/store/write_faults.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace nq {

class FaultVfs {
public:
    // Registers itself under a name of its own (not as the default); ok() tells if that worked.
    explicit FaultVfs(std::shared_ptr<WriteFaults> faults);
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    bool ok() const { return registered_; }
    const char* name() const { return name_.c_str(); }

    sqlite3_vfs* root() const { return root_; }
    WriteFaults& faults() const { return *faults_; }

private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* root_ = nullptr;
    std::string name_;
    std::shared_ptr<WriteFaults> faults_;
    bool registered_ = false;
};

}  // namespace nq
