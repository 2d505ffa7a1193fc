#pragma once

// The Windows code page 1252, in which the engine's Windows users write the
// file. Its five undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the
// control characters of the same number, so every byte has one character and
// comes back as itself.
namespace windows1252 {

char16_t toUnicode(unsigned char byte);
// False when the code page cannot hold the character.
bool fromUnicode(char16_t character, unsigned char *byte);

} // namespace windows1252
