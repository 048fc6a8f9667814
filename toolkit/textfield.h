// textfield.h - the size of the storage behind each text field's Text
// (textfield.cpp).
#pragma once

namespace dialogkit {
// Bytes of storage behind each field's Text: the largest capacity a 16-bit
// field can have ((32767 div 8) - 1 = 4094 characters) and its 0, rounded up.
constexpr int TextStoreSize = 4096;
} // namespace dialogkit
