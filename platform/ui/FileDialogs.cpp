#include "platform/ui/FileDialogs.h"

#include "platform/Document.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Frames.h"
#include "platform/ui/WinApp.h"

#include <QFileDialog>

#include <algorithm>
#include <QFileInfo>
#include <QStringList>

QString QtFileFilter(const CString& filter)
{
    const QStringList fields = filter.ToQString().split('|');
    QStringList filters;
    for (int i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i].isEmpty())
            break;
        QString name = fields[i];
        // Qt reads the patterns from the last parentheses of the name.
        const int open = name.lastIndexOf('(');
        if (open >= 0)
            name = name.left(open);
        QString patterns = fields[i + 1];
        patterns.replace(';', ' ');
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        filters << name.trimmed() + QStringLiteral(" (") + patterns + ')';
    }
    return filters.join(QStringLiteral(";;"));
}

void InstallSaveAsDialog()
{
    SetSaveAsChooser([](CDocument& document) {
        CString name;
        CString extension;
        if (CWinApp* app = AfxGetApp()) {
            for (CMultiDocTemplate* docTemplate : app->GetDocTemplates()) {
                const auto& documents = docTemplate->GetDocuments();
                if (std::find(documents.begin(), documents.end(), &document) == documents.end())
                    continue;
                docTemplate->GetDocString(name, CMultiDocTemplate::filterName);
                docTemplate->GetDocString(extension, CMultiDocTemplate::filterExt);
            }
        }
        const QString filter = extension.IsEmpty()
                                   ? QString()
                                   : QtFileFilter(name + "|*" + extension + "||");
        QString path = QFileDialog::getSaveFileName(AfxGetMainWnd(), QString(),
                                                    (document.GetTitle() + extension).ToQString(), filter);
        if (!path.isEmpty() && !extension.IsEmpty() && QFileInfo(path).suffix().isEmpty())
            path += extension.ToQString();
        return CString::FromQString(path);
    });
}
