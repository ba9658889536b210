#pragma once

// ActionScript text from AVM1 action bytes of SWF versions 1 to 10: what
// the reader puts into the script texts of a movie description. Never
// fails: code that does not form statements is shown as a commented listing
// of its actions, and malformed bytes as a comment saying where.

#include "platform/Export.h"
#include "platform/String.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CMovieDesc;

// Frame actions or init actions: action records ending with ActionEnd. A
// pool given is the constant pool that the scripts run before left. The
// actions run on a sprite's timeline (a child clip) or on the movie's.
KESTRAVA_EXPORT CString DecompileActions(const uint8_t* bytes, size_t size, int swfVersion,
                                         const std::vector<std::string>* pool = nullptr, bool childClip = false);
// The clip-event handlers of a placement in the description's form, as
// onClipEvent(...) and on(...) blocks.
KESTRAVA_EXPORT CString DecompileClipActions(const uint8_t* bytes, size_t size, int swfVersion);
// The condition actions of a button in the description's form, as on(...)
// blocks.
KESTRAVA_EXPORT CString DecompileButtonActions(const uint8_t* bytes, size_t size, int swfVersion);
// The init actions of a sprite exported under the name: an ActionScript 2
// class file when they define the class that the name gives
// ("__Packages.a.b.C"), else the plain text. A class file that would compile
// to actions that run otherwise starts with a comment that says so
// (NeedsOwnActions).
KESTRAVA_EXPORT CString DecompileInitActions(const uint8_t* bytes, size_t size, int swfVersion, const CString& exportName);

// The texts of a frame's action blocks as one script, each on lines of
// its own.
KESTRAVA_EXPORT CString JoinActionTexts(const std::vector<CString>& texts);

// True when the text lists actions that did not decompile: code that the
// text carries only as comments.
KESTRAVA_EXPORT bool HasActionListing(const CString& text);
// True when the text does not carry what its actions do: it lists actions,
// or its statements would run otherwise. The movie then runs the actions
// themselves for it while the text is unedited.
KESTRAVA_EXPORT bool NeedsOwnActions(const CString& text);

// The texts that the actions push, constants of their pools included: among
// them the names of what they read.
KESTRAVA_EXPORT std::vector<std::string> PushedTexts(const uint8_t* bytes, size_t size, int swfVersion);

// Fills every empty script text of the description from its action bytes,
// scripts decompiled in parallel. Reading a movie leaves the texts empty, so
// that a read pays for texts only when they are wanted.
KESTRAVA_EXPORT void FillActionTexts(CMovieDesc& movie);
