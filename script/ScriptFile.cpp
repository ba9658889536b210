/*
 * Removes the byte-order mark on decoding and restores it on encoding: EF BB BF 41 becomes "A"
 * with bom true, and back.
 */
#include "script/ScriptFile.h"

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

} // namespace

CString DecodeScriptFile(const std::string& bytes, bool& bom)
{
    bom = bytes.size() >= 3 && bytes.compare(0, 3, kByteOrderMark) == 0;
    return CString(bom ? bytes.substr(3) : bytes);
}

std::string EncodeScriptFile(const CString& text, bool bom)
{
    return bom ? std::string(kByteOrderMark) + text.Str() : text.Str();
}
