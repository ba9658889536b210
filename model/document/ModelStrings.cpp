/*
 * Builds default names for new items from a format text and a number, adding a suffix while the
 * name is taken.
 */
#include "model/document/ModelStrings.h"

#include "platform/StringTable.h"

#include <map>

const CString& GetNameFormat(UINT id)
{
    // Built once, so that a worker thread reads it safely.
    static const std::map<UINT, CString> formats = [] {
        const std::pair<UINT, const char*> builtIn[] = {
            {IDS_SCENE_NAME, "Scene %d"},
            {IDS_FOLDER_NAME, "Folder %d"},
            {IDS_SYMBOL_NAME, "Symbol %d"},
            {IDS_LAYER_NAME, "Layer %d"},
        };
        std::map<UINT, CString> table;
        for (const auto& [entry, fallback] : builtIn) {
            CString text = LoadResString(entry);
            table[entry] = text.IsEmpty() ? CString(fallback) : text;
        }
        return table;
    }();
    static const CString empty;
    auto it = formats.find(id);
    // Ids outside the built-in list give the shared empty text, so the returned reference is valid
    // in either case.
    return it == formats.end() ? empty : it->second;
}

CString MakeUniqueName(UINT formatId, int n, const std::function<bool(const CString&)>& isUsed)
{
    CString name;
    name.Format(GetNameFormat(formatId).GetString(), n);
    if (!isUsed(name))
        return name;
    CString candidate;
    // With "Layer 3" and "Layer 3_1" in use, the result is "Layer 3_2". The loop ends only when
    // isUsed answers false.
    for (int suffix = 1;; ++suffix) {
        candidate.Format("%s_%d", name.GetString(), suffix);
        if (!isUsed(candidate))
            return candidate;
    }
}
