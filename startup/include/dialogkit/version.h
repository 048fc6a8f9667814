// version.h - the version of dialogkit. The CMake project version is read
// from this file, so the two never differ.
#pragma once

#define DIALOGKIT_VERSION_MAJOR 0
#define DIALOGKIT_VERSION_MINOR 1
#define DIALOGKIT_VERSION_PATCH 0

// The three numbers as one: 10000 * major + 100 * minor + patch.
#define DIALOGKIT_VERSION                                                                   \
    (DIALOGKIT_VERSION_MAJOR * 10000 + DIALOGKIT_VERSION_MINOR * 100 + DIALOGKIT_VERSION_PATCH)
