#include "model/ModelObject.h"

void CModelObject::Serialize(CArchive&, int)
{
}
