/*
 * Gives a test its own place on disk, plus helpers to write, read and list files without going
 * through the code under test. The folder lives as long as its TempFolder object, which must be
 * created inside a running test because the path is built from that test's name. Two objects alive
 * in one test would share a path, and the second would empty the first.
 */
#pragma once
// A fresh folder per test under the test temp dir, removed afterwards (write bits restored first).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nq::test {

class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterised tests have slashes in their names, which would otherwise turn into nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test processes that run side by side apart.
        path_ = std::filesystem::path(::testing::TempDir()) / ("nq-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // A folder gets its owner bits back before the next increment steps into it. The
        // error_code overloads keep a failed step from throwing out of the destructor.
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        // The walk does not visit the top folder itself, and deleting its entries needs write
        // permission on it.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& leaf) const { return path_ / leaf; }

    // Names of everything in the folder (or in `folder`), sorted.
    std::vector<std::string> listing() const { return listing_of(path_); }
    // Looks one level deep only and throws if the folder does not exist. Sorting is needed because
    // directory order is unspecified.
    static std::vector<std::string> listing_of(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

// Keeps whitespace and newlines as they are. A file that cannot be opened reads as an empty
// string.
inline std::string read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces earlier content. The temporary stream closes at the end of the statement, so the bytes
// are written out before the function returns.
inline void write_bytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Collects the store's log lines.
struct LogLines {
    std::vector<std::string> lines;
    // The returned function holds a pointer to this object, which must therefore stay in place and
    // outlive whoever logs through it.
    auto fn() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

}  // namespace nq::test
