#include "build_id.h"

#ifndef NQ_VERSION
#define NQ_VERSION "unknown"
#endif

#if defined(__EMSCRIPTEN__)
// The page has no program headers to read a build id from: the build names itself, by a digest
// of the sources and the data it was made from (cmake/web.cmake).
#include "web_build_id.h"

namespace nq {
std::string program_build_id() { return kWebBuildId; }
}  // namespace nq
#else
#include <elf.h>
#include <link.h>

#include <cstdio>
#include <cstring>

namespace nq {

namespace {

int find_note(dl_phdr_info* info, size_t, void* data) {
    auto& out = *static_cast<std::string*>(data);
    if (info->dlpi_name && info->dlpi_name[0] != '\0') return 0;  // the program itself comes first, unnamed
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const char* end = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, p, sizeof note);
            const char* name = p + sizeof note;
            const char* desc = name + ((note.n_namesz + 3) & ~3u);
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 &&
                desc + note.n_descsz <= end) {
                char hex[3];
                for (unsigned j = 0; j < note.n_descsz; ++j) {
                    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(desc[j]));
                    out += hex;
                }
                return 1;
            }
            p = desc + ((note.n_descsz + 3) & ~3u);
        }
    }
    return 1;
}

}  // namespace

std::string program_build_id() {
    static const std::string id = [] {
        std::string found;
        dl_iterate_phdr(find_note, &found);
        return found.empty() ? std::string("unknown") : found;
    }();
    return id;
}

}  // namespace nq
#endif

namespace nq {
std::string program_version_line() {
    return std::string("quendral ") + NQ_VERSION + " (build " + program_build_id() + ")";
}
}  // namespace nq
