// UTF-8 decoding and the GBK code of a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Decodes the UTF-8 sequence at text[pos]; returns its length, or 0 when it
// is invalid or incomplete (codePoint is then untouched).
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, std::uint32_t& codePoint);

// The GBK double-byte code of a character, or 0 when GBK encodes it in one
// byte or not at all.
std::uint16_t UnicodeToGbk(std::uint32_t codePoint);
