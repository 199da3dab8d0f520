/*
 * Answers with the folder last set or, when that is empty, with the parent of the path behind
 * Linux's /proc/self/exe link.
 */
#include "platform/core/program_folder.h"

#include <system_error>

namespace nq {

namespace {

std::filesystem::path& told_folder() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

std::filesystem::path program_folder() {
    if (!told_folder().empty()) return told_folder();
    // With an error_code a failed read does not throw.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}

void set_program_folder(std::filesystem::path folder) { told_folder() = std::move(folder); }

}  // namespace nq
