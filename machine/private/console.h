// console.h - console output as the machine's own files write it. Private to
// machine/ (console.cpp).
#pragma once
#include <string_view>

namespace dialogkit {
// Writes console text without taking the lock (callers hold it).
void ConsoleOut(std::string_view Text);

} // namespace dialogkit
