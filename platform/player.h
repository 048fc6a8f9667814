// player.h - the input-script player and the virtual clock.
#pragma once
#include <string>
#include <vector>

#include "platform/script.h"

// Makes Commands the run's input; `shot` files go to Folder (may be "").
void PlayerLoad(std::vector<ScriptCommand> Commands, std::string Folder);
