// files.h - a whole file's bytes, as the tests read outputs, traces and
// screenshots back.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The bytes of the file at Path; "" when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& Path) {
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream Bytes;
    Bytes << In.rdbuf();
    return Bytes.str();
}
