#include "platform/ui/QtMessageBox.h"

#include "platform/MessageBox.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace {

QPointer<QWidget> g_owner;

QMessageBox::Icon BoxIcon(UINT type)
{
    switch (type & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons BoxButtons(UINT type)
{
    switch (type & 0xF) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_ABORTRETRYIGNORE: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    case MB_RETRYCANCEL: return QMessageBox::Retry | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

int ShowQtBox(const MessageBoxRequest& request)
{
    QWidget* owner = request.hasOwner ? g_owner.data() : nullptr;
    QMessageBox box(BoxIcon(request.type), request.caption.ToQString(), request.text.ToQString(),
                    BoxButtons(request.type), owner);
    if (request.type & MB_DEFBUTTON2) {
        auto list = box.buttons();
        if (list.size() > 1)
            box.setDefaultButton(qobject_cast<QPushButton*>(list[1]));
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Abort: return IDABORT;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Ignore: return IDIGNORE;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return (request.type & 0xF) == MB_OK ? IDOK : IDCANCEL;
    }
}

} // namespace

void InstallQtMessageBoxes()
{
    SetMessageBoxPresenter(ShowQtBox);
}

void SetMessageBoxOwner(QWidget* owner)
{
    g_owner = owner;
}
