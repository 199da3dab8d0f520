#pragma once
// FNV-1a over the bytes of plain values and the characters of strings: what the renderer compares
// frames and items by, to tell what changed since the frame before. Kept in memory only.
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace nq {

class ValueDigest {
public:
    template <class... T>
    void add(const T&... values) {
        (add_one(values), ...);
    }
    std::uint64_t value() const { return hash_; }

private:
    template <class T>
    void add_one(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;
    }
    void add_one(const std::string& text) {
        add_one(text.size());
        for (char c : text) add_one(c);
    }

    std::uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace nq
