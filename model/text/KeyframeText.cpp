/*
 * Looks up the text behind an element's first reference, and only if it exists asks OwnItemToEdit
 * which text the edit writes.
 */
#include "model/text/KeyframeText.h"

#include "model/movie/ElementInst.h"
#include "model/movie/ItemToEdit.h"
#include "model/movie/MovieModel.h"

CTextField* TextToEdit(CMovieModel& movie, CElementInst& element)
{
    const CElementRef* ref = element.GetFirstRef();
    if (!ref || ref->m_kind != CElementRef::Text || !movie.FindText(ref->m_id))
        return nullptr;
    return movie.FindText(OwnItemToEdit(movie, element, CElementRef::Text, ref->m_id));
}
