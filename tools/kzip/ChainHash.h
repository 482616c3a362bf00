// The 3-byte hash of the packer's own hash chains: deflate's shortest
// match, into as many buckets as Zopfli's chains have.
#pragma once

#include <cstdint>

inline constexpr int CHAIN_HASH_BITS = 15;

inline std::uint32_t ChainHash(const std::uint8_t* p) {
    const std::uint32_t v = p[0] | p[1] << 8 | p[2] << 16;
    return (v * 2654435761u) >> (32 - CHAIN_HASH_BITS);
}
