// An estimate of the work of Zopfli's match finder on some data, to weigh
// against what its optimal parse can still gain. Zopfli follows the hash
// chain of every position up to 8,192 links; on input made of a few long
// strings over a tiny alphabet (obfuscated class names of 'I' and 'l')
// every chain is that long, and a 50 KB class takes a second while
// libdeflate's best level gets within a few bytes of Zopfli's result.
#pragma once

#include <cstddef>
#include <cstdint>

// The chain links Zopfli would follow over `data`: for each position, the
// earlier positions in the window with the same 3-byte hash, capped as
// Zopfli caps them. Runs of one byte value count nothing: Zopfli has a
// second hash that keeps their chains short.
std::uint64_t EstimateMatchWork(const std::uint8_t* data, std::size_t size);
