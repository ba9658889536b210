#include "mordalen/MovieDesc.h"

#include <QImage>

namespace {

// Records are deleted last first: a record may refer to the ones made before
// it, never to later ones.
template <typename T>
void DeleteLastFirst(std::vector<std::unique_ptr<T>>& records)
{
    while (!records.empty())
        records.pop_back();
}

} // namespace

CBitmapDesc::CBitmapDesc() : CCharacterDesc(kBitmapCharacter) {}
CBitmapDesc::~CBitmapDesc() = default;

CMovieHeaderDesc::~CMovieHeaderDesc()
{
    DeleteLastFirst(m_dictionary);
}

CMovieDesc::~CMovieDesc()
{
    m_header.reset();
    DeleteLastFirst(m_scenes);
}
