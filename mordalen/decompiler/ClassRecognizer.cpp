#include "mordalen/decompiler/ClassRecognizer.h"

namespace decompiler {

bool RecognizeClass(const StmtList&, const std::string&, std::string&)
{
    return false;
}

} // namespace decompiler
