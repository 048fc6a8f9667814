// machine.h - the stop path of the machine; the public header is
// <dialogkit/machine.h>, this name is kept for the files of machine/.
#pragma once
#include <dialogkit/machine.h>
