/*
 * An empty default, so classes without fields to persist need no override.
 */
#include "model/movie/ModelObject.h"

void CModelObject::Serialize(CArchive&, int)
{
}
