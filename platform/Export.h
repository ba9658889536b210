#pragma once

// The shared libraries are built with hidden visibility: what another binary
// may call is marked with this, the rest binds inside the library.
#define KESTRAVA_EXPORT __attribute__((visibility("default")))
