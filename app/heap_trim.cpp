/*
 * Trims glibc's heap after a scene load; elsewhere does nothing.
 */
#include "heap_trim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace nq {

void HeapTrim::on_scene_loaded(Engine&) {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace nq
