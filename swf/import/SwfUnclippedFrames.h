#pragma once

// Where a file's clipping object is gone (removed, or not placed yet) players
// show the objects it clipped whole, while a mask layer that shows nothing
// hides its masked layers. So the frames of a masked layer that nothing
// clips move to a normal layer of their own, right above the mask's layers,
// and the movie shows them as the file does. A mask whose object stands at
// every frame that its layers show something leaves its layers as they are.

struct CMovieDesc;

// Every timeline of the description: its scenes and its sprites.
void MoveUnclippedFrames(CMovieDesc& movie);
