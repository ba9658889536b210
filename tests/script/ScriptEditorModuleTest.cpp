// The script editor's control comes from a module beside the program's
// shared libraries; a module that cannot be used is reported with its path
// and the reason instead of ending the program.

#include "platform/Modules.h"
#include "script/ASEdit.h"
#include "script/ScriptEditorControl.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

TEST(ScriptEditorModule, LoadingReportsThePathAndWhatFailed)
{
    const QByteArray module = GetModulePath(kScriptEditorModule);
    const QByteArray missing = QByteArray(MakeTestFolder().c_str()) + "/" + kScriptEditorModule;
    const QByteArray notAModule = QByteArray(MakeTestFolder().c_str()) + "/text.so";
    {
        QFile text(QFile::decodeName(notAModule));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a shared object");
    }
    struct Case
    {
        QByteArray path;
        const char* entry;
        const char* expected; // empty when the entry is found
    };
    const Case cases[] = {
        {module, kScriptEditorEntry, ""},
        {module, "NoSuchEntry", "has no entry point NoSuchEntry"},
        {missing, kScriptEditorEntry, "could not be loaded"},
        {notAModule, kScriptEditorEntry, "could not be loaded"},
    };
    for (const Case& c : cases) {
        QString error;
        void* entry = LoadModuleEntry(c.path, c.entry, &error);
        if (*c.expected == '\0') {
            EXPECT_NE(entry, nullptr) << error.toStdString();
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        } else {
            EXPECT_EQ(entry, nullptr) << c.path.constData();
            EXPECT_TRUE(error.contains(QString::fromLatin1(c.expected))) << error.toStdString();
            EXPECT_TRUE(error.contains(QFile::decodeName(c.path))) << error.toStdString();
        }
    }
}

TEST(ScriptEditorModule, AnEditorTakesItsControlFromTheModule)
{
    CASEdit editor;
    ASSERT_NE(editor.GetControlWidget(), nullptr) << editor.LoadError().toStdString();
    EXPECT_EQ(editor.GetControlWidget()->parentWidget(), &editor);
    int edits = 0;
    QObject::connect(&editor, &CASEdit::textEdited, [&edits] { ++edits; });
    editor.LoadText("a();\r\nb();");
    EXPECT_EQ(edits, 0);
    editor.ReplaceText("c();");
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(editor.GetText(), "c();");
    editor.UndoEdit();
    EXPECT_EQ(editor.GetText(), "a();\r\nb();");
    EXPECT_EQ(editor.Lines(), 2);
    EXPECT_EQ(editor.LineText(1), QStringLiteral("b();"));
}

} // namespace
