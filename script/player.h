// player.h - the input-script player: the script as the machine's input
// source, played on virtual time.
//
// Each command takes effect at its time; the next comes ScriptCommandGap
// later, or MS later after `wait MS`. A key read that finds the buffer empty
// jumps to the next command. Once the script is used up and one more virtual
// second has passed with the program waiting for input, the run ends.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "script/script.h"

namespace dialogkit {
// Parses Text (errors name FileName) and makes its commands the machine's
// input; `shot` files go to Folder (may be ""). False, with Error as
// "FILE:LINE: what is wrong", when it is malformed, or as one line when
// there is not enough memory for it.
bool PlayerLoadText(std::string_view Text, std::string_view FileName, std::string Folder,
                    std::string& Error);
// Reads, parses and loads the script at Path (DIALOGKIT_SCRIPT); its `shot`
// files go beside it. False, with Error as one line, when it cannot (the
// file unreadable, over 16 MiB, malformed, or too large for the memory).
bool PlayerLoadFile(const std::string& Path, std::string& Error);
// A script shown in a window plays at the speed of real time.
void PlayerPaceToWall(bool On);

} // namespace dialogkit
