#pragma once

// libveltharn.so: the captions of the undo steps, by caption id. A C
// interface, so that any caller can load the library.

#ifdef __cplusplus
extern "C" {
#endif

// Copies the caption of id into buffer as a NUL-terminated string of at most
// size - 1 bytes; an unknown id gives an
// empty string. Returns the number of bytes copied, without the NUL. Writes
// nothing when buffer is null or size is not positive.
__attribute__((visibility("default"))) int LoadUndoCaption(int captionId, char* buffer, int size);

#ifdef __cplusplus
}
#endif
