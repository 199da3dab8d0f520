#pragma once
// The small files the game keeps beside its store and the replays it is handed: each is a plain
// file of its own, never a link, a FIFO, a device or a folder, and never a second name of another
// file. They are opened without following a link and without blocking (a FIFO would hold the
// game forever), checked once open, and read with a size limit checked before a byte is read.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace nq::side_file {

// What stands at `path` if it is not a plain file of its own ("a symbolic link", "a FIFO",
// "a folder", "a device", "a socket", "a second name of another file"); empty when the path is
// a plain file or nothing.
std::string not_plain(const std::filesystem::path& path);

enum class Read {
    ok,
    absent,   // nothing at the path
    refused,  // not a plain file, unreadable, or larger than the limit (`why` says which)
};
// Reads the whole file into `text`, when it is a plain file of at most `max_bytes`.
Read read(const std::filesystem::path& path, std::size_t max_bytes, std::string& text, std::string& why);

// Opens `path` for writing from its start, made when absent; a file descriptor, or -1 with `why`
// when what is there is not a plain file of its own or cannot be written.
int open_for_writing(const std::filesystem::path& path, std::string& why);

// Writes `text` as the whole file: a temporary file beside it, synced, then renamed into place,
// so the path holds the old text or the new, never a part. Refuses a path that holds something
// other than a plain file.
bool write_whole(const std::filesystem::path& path, std::string_view text, std::string& why);

// At most `max` bytes of `text` for a message, with "..." when it was longer; bytes outside
// printable ASCII are shown as '?'.
std::string excerpt(std::string_view text, std::size_t max = 40);

}  // namespace nq::side_file
