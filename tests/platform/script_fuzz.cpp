// script_fuzz.cpp - libFuzzer target for the input-script parser: any bytes
// give either commands that keep the parser's promises or one error line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    std::vector<ScriptCommand> Commands;
    std::string Error;
    if (ParseScript(Text, "fuzz", Commands, Error)) {
        for (const ScriptCommand& C : Commands) {
            if (C.Line < 1) std::abort();
            if (C.Op == ScriptOp::Type && (C.Text.empty() || C.Text.size() > ScriptMaxType))
                std::abort();
            if (C.Op == ScriptOp::Wait && C.Ms > ScriptMaxWait) std::abort();
            if ((C.Op == ScriptOp::Down || C.Op == ScriptOp::Up) && (C.Button < 0 || C.Button > 2))
                std::abort();
        }
    } else if (!Commands.empty() || Error.rfind("fuzz:", 0) != 0 ||
               Error.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
