#pragma once

// The public interface of libmordalen: SWF writing and reading of a movie
// description, and sound objects.
//
// Byte forms of the action fields of a description (the compiler produces
// them, the writer copies them, the reader fills them):
// - Frame actions (CFrameDesc) and init actions (CSpriteDesc): AVM1 action
//   records ending with ActionEnd (0), as in DoAction and DoInitAction.
// - Clip-event handlers of a placement (CPlaceDesc): the CLIPACTIONRECORDs of
//   PlaceObject2 in their SWF 6 form, one after another, without the leading
//   reserved word and all-event flags and without the closing zero word:
//   each record is EventFlags (UI32), ActionRecordSize (UI32), KeyCode (UI8,
//   only with the key-press event) and AVM1 actions ending with ActionEnd.
//   The writer adds the all-event flags (the union of the records') and the
//   closing word. The reader gives records of SWF 5 files in this form too.
// - Button handlers (CButtonDesc): the BUTTONCONDACTIONs of DefineButton2, one
//   after another: CondActionSize (UI16; 0 in the last record), conditions
//   (UI16), AVM1 actions ending with ActionEnd. The reader gives the actions
//   of a DefineButton tag as one record with the release condition (0x0008).
// The writer checks these structures and fails the write when they overrun
// their buffer.
//
// Edit texts (CTextDesc): the alignment, the line type, the first edit
// option ("selectable") and the text flags mean the same for the writer and
// the reader (the named constants of TextDesc.h), so what the reader
// produces the writer writes back unchanged.

#include "mordalen/MovieDesc.h"
#include "platform/Export.h"

class CProgressWork;
class CSoundObject;

// Writes the description as an SWF file: version 6 or 7 (the nearest to the
// header's), CWS when the header's compress flag is set. Glyph outlines come
// from the registry's CSystemFontList (the instance that an export puts into
// the work's user pointer). With a work, progress moves from its position to
// its maximum, and a stop request abandons the write through
// CProgressWork::Cancel (CWorkCancel is thrown). Returns 1 on
// success and -1 when the description cannot be written (a character used
// before it is defined or not in the dictionary, action bytes that overrun
// their buffer, more than 65535 characters, frames or depths) or the file
// cannot be made; GetLastMovieFileError then says why. What ReadMovieFile
// produces is always written: a bitmap fill whose bitmap is missing becomes
// a solid fill that fills nothing, a key-press clip handler without its key
// code is left out. A failed or cancelled write leaves whatever was at the
// path unchanged: the file is written beside it and renamed over it.
KESTRAVA_EXPORT int WriteMovieFile(CMovieDesc* description, const char* path, CProgressWork* work);

// Reads an SWF file into a new description: 1 when *description holds it,
// with the action bytes of every script and empty script texts (the
// decompiler's FillActionTexts makes the texts when they are wanted);
// -2 when the file is no SWF movie, -1 when it cannot be read, 0 when the
// work was stopped. Like players, the reader keeps what it can: a tag that
// is malformed is left out (a bitmap that cannot be decoded, and the fills
// and placements that use it, with it), data that ends early ends the movie
// there, and a file is refused only when its header or not even one tag can
// be read. pointStorage is where the shapes' points go (see CShapeDesc); null:
// the description's arena.
KESTRAVA_EXPORT int ReadMovieFile(CMovieDesc** description, const char* path, CProgressWork* work,
                                  std::pmr::memory_resource* pointStorage = nullptr);

// The reasons of the last ReadMovieFile or WriteMovieFile call on this
// thread, one a line: why it failed, or what a read that succeeded left out
// (tag code, byte offset in the uncompressed file, what was wrong), at most
// a hundred; empty when there was nothing to say. A work passed to the call receives the same
// lines in its log. Valid until the next call on the thread.
KESTRAVA_EXPORT const char* GetLastMovieFileError();

// Makes a projector: the player program "kestrava-player" of the program
// folder with the movie at swfPath and the player's files ("Player" in the
// program folder) appended, written to exePath. 1 on success, 0 when a file
// cannot be read or written.
KESTRAVA_EXPORT int MakeProjectorFile(const char* swfPath, const char* exePath);
// Why the last MakeProjectorFile call on this thread failed (which file, what
// went wrong); empty after a success. Valid until the next call on the thread.
KESTRAVA_EXPORT const char* GetLastProjectorError();

// A new sound object; FreeSoundObject frees one.
KESTRAVA_EXPORT CSoundObject* NewSoundObject();
KESTRAVA_EXPORT void FreeSoundObject(CSoundObject* object);
