// ActionScript 2 classes of an imported movie: class sprites become class
// files, and "Object.registerClass" calls become the linkage classes of
// their symbols.

#include "swf/import/SwfImporter.h"

#include "model/movie/MovieModel.h"
#include "mordalen/decompiler/Decompiler.h"
#include "platform/StringTable.h"
#include "swf/import/SwfImportFormats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The export name of a class sprite: "1" or "0", then "__Packages." and the
// class name.
constexpr int kClassPrefixLength = 12;

const char* const kDottedName = "[a-zA-Z_][0-9a-zA-Z_]*(?: *\\. *[a-zA-Z_][0-9a-zA-Z_]*)*";

// A registerClass call of the identifier in the script: where it lies and
// the class it names (spaces around the dots removed). The identifier comes
// from the file, so it is matched literally.
bool FindRegisterClass(const QString& script, const QString& identifier, qsizetype* start, qsizetype* length,
                       QString* className)
{
    const QRegularExpression call(QStringLiteral("Object *\\. *registerClass *\\( *\"%1\" *, *(%2) *\\) *;")
                                      .arg(QRegularExpression::escape(identifier), QLatin1String(kDottedName)));
    if (!call.isValid())
        return false;
    const QRegularExpressionMatch match = call.match(script);
    if (!match.hasMatch())
        return false;
    *start = match.capturedStart();
    *length = match.capturedLength();
    *className = match.captured(1).remove(QLatin1Char(' '));
    // Compiled code reaches the class through _global.
    if (className->startsWith(QLatin1String("_global.")))
        className->remove(0, 8);
    return true;
}

// Only a dotted name of identifiers can name a class file: nothing absolute,
// no "..", no folder separator, so no file lands outside the class folder.
bool IsDottedClassName(const CString& name)
{
    static const QRegularExpression dotted(QStringLiteral("^[A-Za-z_$][0-9A-Za-z_$]*(\\.[A-Za-z_$][0-9A-Za-z_$]*)*$"));
    return dotted.match(name.ToQString()).hasMatch();
}

// The decompiler gives a class file that starts with the class's definition
// when it recognised the class (after a comment when the movie keeps the
// class's own actions), and otherwise the statements or a listing of the
// actions.
const char* const kClassDefinition = "^(?://[^\n]*\n)*(?:class|interface) ";

bool DefinesClass(const CString& text, const CString& className)
{
    const QRegularExpression definition(QLatin1String(kClassDefinition)
                                        + QRegularExpression::escape(className.ToQString()) + QStringLiteral("\\b"));
    return definition.match(text.ToQString()).hasMatch();
}

} // namespace

CString CSwfImporter::ClassNameOf(const CCharacterDesc& record)
{
    const CString& name = record.m_exportName;
    return name.GetLength() > kClassPrefixLength ? name.Mid(kClassPrefixLength) : CString();
}

BOOL CSwfImporter::IsClassSprite(const CCharacterDesc* record) const
{
    if (!record || !record->IsSprite())
        return FALSE;
    const auto& sprite = static_cast<const CSpriteDesc&>(*record);
    if (!sprite.m_layers.empty() || ClassNameOf(sprite).IsEmpty())
        return FALSE;
    // Only what the decompiler turned into a class file; other init actions
    // stay the sprite's init script.
    static const QRegularExpression definition{QLatin1String(kClassDefinition)};
    return definition.match(sprite.m_initActionText.ToQString()).hasMatch() ? TRUE : FALSE;
}

BOOL CSwfImporter::HasClassScripts() const
{
    if (!m_description || !m_description->m_header)
        return FALSE;
    for (const auto& record : m_description->m_header->m_dictionary)
        if (IsClassSprite(record.get()))
            return TRUE;
    return FALSE;
}

std::vector<CString> CSwfImporter::FindExistingClassFiles() const
{
    std::vector<CString> existing;
    if (!m_description || !m_description->m_header)
        return existing;
    for (const auto& record : m_description->m_header->m_dictionary) {
        if (!IsClassSprite(record.get()))
            continue;
        const QString path = ClassFilePath(static_cast<const CSpriteDesc&>(*record));
        if (!path.isEmpty() && QFileInfo::exists(path))
            existing.push_back(CString::FromQString(path));
    }
    return existing;
}

BOOL CSwfImporter::WriteClassScripts(ExistingClassFile existing)
{
    m_classFileErrors.clear();
    m_keptClassFiles.clear();
    if (!m_description || !m_description->m_header)
        return TRUE;
    for (const auto& record : m_description->m_header->m_dictionary)
        if (IsClassSprite(record.get()))
            WriteClassScript(static_cast<const CSpriteDesc&>(*record), existing);
    return m_classFileErrors.empty() ? TRUE : FALSE;
}

QString CSwfImporter::ClassFilePath(const CSpriteDesc& sprite) const
{
    const CString className = ClassNameOf(sprite);
    if (!IsDottedClassName(className))
        return QString();
    return QDir(m_classFolder.ToQString()).filePath(className.ToQString().replace('.', '/') + ".as");
}

void CSwfImporter::KeepImportedClass(const CSpriteDesc& sprite)
{
    m_movie->GetImportedClasses().Add(
        {ClassNameOf(sprite), OwnActions(sprite.m_initActionText, sprite.m_initActionBytes, sprite.m_initActionSize)});
}

void CSwfImporter::WriteClassScript(const CSpriteDesc& sprite, ExistingClassFile existing)
{
    const CString className = ClassNameOf(sprite);
    const QString path = ClassFilePath(sprite);
    if (path.isEmpty()) {
        m_classFileErrors.push_back(FormatResString(IDS_BAD_CLASS_NAME, className.GetString()));
        return;
    }
    if (QFileInfo::exists(path)) {
        if (existing == ExistingClassFile::Keep)
            return;
        if (!DefinesClass(sprite.m_initActionText, className)) {
            m_keptClassFiles.push_back(CString::FromQString(path));
            return;
        }
    }
    QFile file(path);
    if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)
        || file.write(sprite.m_initActionText.GetString(), sprite.m_initActionText.GetLength())
            != sprite.m_initActionText.GetLength()
        || !file.flush()) {
        m_classFileErrors.push_back(CString::FromQString(path + ": " + file.errorString()));
    }
}

BOOL CSwfImporter::RecognizeRegisterClass(CElementInst& symbol, CTimelineModel& clip) const
{
    const CLinkageInfo& linkage = symbol.m_linkage;
    if (m_movie->m_actionScriptVersion != 2 || linkage.GetKind() != CLinkageInfo::Export
        || linkage.GetIdentifier().IsEmpty() || clip.m_initScript.IsEmpty())
        return FALSE;
    QString script = clip.m_initScript.ToQString();
    qsizetype start = 0, length = 0;
    QString className;
    if (!FindRegisterClass(script, linkage.GetIdentifier().ToQString(), &start, &length, &className))
        return FALSE;
    symbol.m_linkage.SetClassName(CString::FromQString(className));
    clip.m_initScript = CString::FromQString(script.remove(start, length));
    return TRUE;
}

void CSwfImporter::LinkClassSprites()
{
    const CMovieHeaderDesc& header = *m_description->m_header;
    for (const auto& record : header.m_dictionary) {
        if (!IsClassSprite(record.get()))
            continue;
        // The class file leaves out the registration of a symbol for the
        // class; the action bytes still hold it.
        const auto& sprite = static_cast<const CSpriteDesc&>(*record);
        const QString script = DecompileActions(sprite.m_initActionBytes.get(),
                                                static_cast<size_t>(std::max(sprite.m_initActionSize, 0)),
                                                header.m_swfVersion).ToQString();
        if (!script.contains(QLatin1String("registerClass")))
            continue;
        for (CElementInst* symbol = m_movie->GetLibrarySymbols().GetHead(); symbol; symbol = symbol->GetNext()) {
            const CLinkageInfo& linkage = symbol->m_linkage;
            if (linkage.GetKind() != CLinkageInfo::Export || linkage.GetIdentifier().IsEmpty())
                continue;
            qsizetype start = 0, length = 0;
            QString className;
            if (FindRegisterClass(script, linkage.GetIdentifier().ToQString(), &start, &length, &className))
                symbol->m_linkage.SetClassName(CString::FromQString(className));
        }
    }
}
