#include "app/AboutDlg.h"

#include "app/AppStrings.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "resources/AppCommands.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

namespace {

// The version values that the build fixes.
struct VersionValue
{
    const char* name;
    const char* value;
};
const VersionValue kVersionValues[] = {
    {"ProductName", "Orvinel Kestrava"},
    {"ProductVersion", KESTRAVA_VERSION_TEXT},
    {"SpecialBuild", KESTRAVA_BUILD_TEXT},
    {"LegalCopyright", "Copyright (C) " KESTRAVA_YEAR_TEXT " Pendrick. All rights reserved."},
};

const CThirdPartyComponent kComponents[] = {
    {"Qt 6", "GNU LGPL 3.0", "https://www.qt.io/"},
    {"Qt WebEngine (with Chromium)", "GNU LGPL 3.0; Chromium: BSD-style licences", "https://www.qt.io/"},
    {"Ruffle", "MIT or Apache 2.0", "https://ruffle.rs/"},
    {"FreeType", "FreeType License (BSD-style)", "https://freetype.org/"},
    {"fontconfig", "MIT-style licence", "https://www.freedesktop.org/wiki/Software/fontconfig/"},
    {"zlib", "zlib License", "https://zlib.net/"},
    {"libdeflate", "MIT License", "https://github.com/ebiggers/libdeflate"},
    {"LAME", "GNU LGPL 2.0 or later", "https://lame.sourceforge.io/"},
    {"mpg123", "GNU LGPL 2.1", "https://www.mpg123.de/"},
};

QLabel* AddLabel(QGridLayout* layout, const QString& text, int row, int column, int id = 0)
{
    auto* label = new QLabel(text, layout->parentWidget());
    if (id)
        label->setObjectName(QString::number(id));
    layout->addWidget(label, row, column);
    return label;
}

} // namespace

CString CFileVersionInfo::GetString(const char* name) const
{
    for (const VersionValue& value : kVersionValues)
        if (std::strcmp(value.name, name) == 0)
            return value.value;
    return CString();
}

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Orvinel Kestrava"));
    const CFileVersionInfo version;
    auto* layout = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    AddLabel(layout, QStringLiteral("%1 %2").arg(version.GetString("ProductName").ToQString(), KESTRAVA_YEAR_TEXT), 0, 1, 2090);
    CString build;
    build.Format("Build %s", version.GetSpecialBuild().GetString());
    m_build = AddLabel(layout, build.ToQString(), 1, 1, 2091);
    m_legal = AddLabel(layout, version.GetLegalText().ToQString(), 2, 1, 2092);
    QLabel* link = AddLabel(layout, QStringLiteral("<a href=\"https://www.pendrick.com/\">www.pendrick.com</a>"), 3, 1, 2093);
    link->setOpenExternalLinks(true);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line, 4, 0, 1, 3);
    QLabel* warning = AddLabel(layout, LoadResString(IDS_ABOUT_WARNING).ToQString(), 5, 0, 2094);
    layout->addWidget(warning, 5, 0, 1, 3);
    warning->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Vertical, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons, 0, 2, 3, 1, Qt::AlignTop);
}

const CThirdPartyComponent* GetThirdPartyComponents(size_t& count)
{
    count = sizeof(kComponents) / sizeof(kComponents[0]);
    return kComponents;
}

CThirdPartyInfDlg::CThirdPartyInfDlg(QWidget* parent)
    : QDialog(parent)
    , m_notice(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("About Third-party Components"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Kestrava uses these open-source components:"), this));
    auto* list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("Components"));
    list->setHeaderLabels({QStringLiteral("Component"), QStringLiteral("Licence"), QStringLiteral("Web site")});
    list->setRootIsDecorated(false);
    size_t count = 0;
    const CThirdPartyComponent* components = GetThirdPartyComponents(count);
    for (size_t i = 0; i < count; ++i) {
        auto* item = new QTreeWidgetItem(list, {QString::fromUtf8(components[i].name),
                                                QString::fromUtf8(components[i].licence), QString()});
        auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(QString::fromUtf8(components[i].address)), list);
        link->setOpenExternalLinks(true);
        list->setItemWidget(item, 2, link);
    }
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(list);
    layout->addWidget(new QLabel(
        QStringLiteral("LAME and mpg123 are distributed under the GNU Lesser General Public License 2.1, Qt under "
                       "version 3:"),
        this));
    m_notice->setObjectName(QStringLiteral("1102"));
    m_notice->setReadOnly(true);
    m_notice->setPlainText(LoadNoticeText().ToQString());
    layout->addWidget(m_notice, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(620, 520);
}

const CString& CThirdPartyInfDlg::LoadNoticeText()
{
    static CString notice;
    if (notice.IsEmpty())
        notice = ReadNoticeFile(MakeAppPath("LGPL.txt"));
    return notice;
}

CString CThirdPartyInfDlg::ReadNoticeFile(const CString& path)
{
    try {
        CFile file(path.GetString(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
        const uint64_t length = file.GetLength();
        if (length == 0)
            return CString();
        std::vector<char> bytes(static_cast<size_t>(length));
        const unsigned read = file.Read(bytes.data(), static_cast<unsigned>(bytes.size()));
        file.Close();
        CString text(bytes.data(), static_cast<int>(strnlen(bytes.data(), read)));
        text.Remove('\f');
        return text;
    } catch (const CFileException& error) {
        CString reason(error.what());
        return FormatResString(IDS_LICENSE_OPEN_FAILED, reason.Left(255).GetString());
    }
}
