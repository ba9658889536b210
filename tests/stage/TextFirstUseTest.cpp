// A text typed with the Text tool as a new user meets it, on the real
// application with its own text panel, on a machine whose fonts are only
// Liberation and DejaVu (no Arial): what is typed shows at once, where and
// as wide as the user asked, in the face the system substitutes, and no
// question about fonts comes up while typing.

#include "StageDriver.h"

#include "app/MissingFonts.h"
#include "model/document/UntitledDoc.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextEditor.h"
#include "model/text/TextField.h"
#include "model/text/TextGlyph.h"
#include "mordalen/fonts/SystemFontList.h"
#include "panels/FontNameCombo.h"
#include "panels/TextPanel.h"
#include "platform/MessageBox.h"
#include "stage/StageInput.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>

#include <cstdlib>
#include <string>

namespace {

// Before anything asks fontconfig: a configuration that shows only the
// Liberation and DejaVu fonts, with the system's rules (its metric aliases
// among them), so that the cases run alike on any machine.
const bool g_fontsChosen = [] {
    const QString folder = QDir::tempPath() + QStringLiteral("/kestrava-text-first-use-fonts");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/fonts.conf"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
               "  <dir>/usr/share/fonts/truetype/liberation</dir>\n"
               "  <dir>/usr/share/fonts/truetype/liberation2</dir>\n"
               "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
               "  <cachedir>" + (folder + QStringLiteral("/cache")).toUtf8() + "</cachedir>\n"
               "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
               "</fontconfig>\n");
    file.close();
    setenv("FONTCONFIG_FILE", (folder + QStringLiteral("/fonts.conf")).toUtf8().constData(), 1);
    return true;
}();

class TextFirstUse : public StageDriver
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_fontsChosen);
        StageDriver::SetUp();
        // The machine of the cases: Liberation and DejaVu, no Arial.
        CSystemFontList* fonts = CSystemFontList::GetInstance();
        ASSERT_TRUE(fonts->FindFont("Liberation Sans"));
        ASSERT_TRUE(fonts->FindFont("DejaVu Sans"));
        ASSERT_FALSE(fonts->FindFont("Arial"));
        m_movieFrame = OpenStage();
        ASSERT_TRUE(m_movieFrame);
    }
    CUntitledDoc* Document() const { return static_cast<CUntitledDoc*>(m_movieFrame->GetActiveDocument()); }
    // The surface's pixels of a stage-unit area that differ from the
    // stage's white.
    int InkIn(const QRect& area) const
    {
        const QImage& surface = m_stage->GetSurface();
        const QRect client(Client(area.left(), area.top()), Client(area.right(), area.bottom()));
        int ink = 0;
        for (int y = client.top(); y <= client.bottom(); ++y)
            for (int x = client.left(); x <= client.right(); ++x)
                if (qGray(surface.pixel(x, y)) < 128)
                    ++ink;
        return ink;
    }
    bool UndoEnabled()
    {
        m_frame->UpdateCommandUI();
        QAction* undo = m_frame->CommandAction(ID_EDIT_UNDO_STEP);
        return undo && undo->isEnabled();
    }
    // A modal window other than a message box came up.
    static bool DialogOpen() { return QApplication::activeModalWidget() != nullptr; }

    CUntitledFrame* m_movieFrame = nullptr;
};

TEST_F(TextFirstUse, TypedTextShowsAtOnceWhereItWasClicked)
{
    CMessageBoxCapture boxes;
    Key('T');
    Click(100, 100);
    ASSERT_NE(m_stage->m_textEditor, nullptr);
    QTest::keyClicks(QApplication::focusWidget(), "Hello world");
    EXPECT_GT(InkIn(QRect(95, 95, 200, 40)), 40) << "the text shows while it is typed";
    EXPECT_FALSE(DialogOpen());
    EXPECT_TRUE(Document()->IsModified());
    EXPECT_TRUE(UndoEnabled());
    CTextEditor* editor = m_stage->m_textEditor;
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->GetLineCount(), 1) << "a click gives a text as wide as it is typed";
    for (const CTextGlyph* g = editor->GetGlyphs(); g; g = g->GetNext())
        EXPECT_STREQ(g->GetFontName(), "Liberation Sans");
    auto* panel = dynamic_cast<CProperties3*>(GetTextPanelBridge());
    ASSERT_TRUE(panel);
    EXPECT_EQ(static_cast<CFontNameCombo*>(panel->GetControl(CProperties3::kFontList))->currentText(),
              QStringLiteral("Liberation Sans"));
}

} // namespace
