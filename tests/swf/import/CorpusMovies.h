#pragma once

// A corpus of SWF 6 and 7 movies made from seeds, for measuring what the
// read-write round trip and the import and export keep: movies that the SWF
// writer makes from generated descriptions (nested clips, buttons, shapes of
// every fill kind, texts of every kind, labels, init actions, clip events,
// sounds) and movies of hand-assembled tags whose actions have the forms
// other compilers emit (constant pools, registers, define-function2 with
// preloads, with and tellTarget, for-in, try blocks, unstructured branches).
// Their scripts trace the state of the movie on every frame. The same seed
// always gives the same movie.

#include <cstdint>
#include <string>

struct CCorpusMovie
{
    std::string name;
    std::string path;
    int version = 6;
    // Frames to play: the main timeline's frames and one more.
    int frames = 2;
};

// Makes the movie of a seed in the folder: even seeds are written by the SWF
// writer, odd ones are assembled tag by tag. An empty path when the writer
// failed.
CCorpusMovie MakeCorpusMovie(uint32_t seed, const std::string& folder);

// The movies of the structures that other tools write and our writer does
// not (CorpusStructures.cpp), one group per structure: the seed picks the
// group (seed modulo the number of groups) and the movie within it.
int CountStructureGroups();
CCorpusMovie MakeStructureMovie(uint32_t seed, const std::string& folder);
