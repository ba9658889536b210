// Texts typed with the real application's text tool: committed, saved and
// opened again, exported and played in an independent player, where their
// glyphs show where the stage drew them, a word made bigger shows taller,
// a dynamic text's variable is what a frame script reads, and a text broken
// apart plays its glyph graphics where the stage drew the text.

#include "../app/AppFixture.h"
#include "FixedTextPanel.h"

#include "app/MissingFonts.h"
#include "editing/GlyphText.h"
#include "frame/UntitledFrame.h"
#include "model/document/CurrentMovie.h"
#include "model/document/UntitledDoc.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextField.h"
#include "model/text/TextGlyph.h"
#include "mordalen/fonts/SystemFontList.h"
#include "platform/MessageBox.h"
#include "platform/ui/FileDialogs.h"
#include "resources/AppCommands.h"
#include "editing/MovieCommandIds.h"
#include "model/movie/SelEntry.h"
#include "stage/DrawView.h"
#include "swf/ui/ExportMovie.h"

#include "support/ContextMenuPick.h"
#include "support/StageAt100.h"
#include "support/SwfPlayer.h"
#include "support/TestData.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The box around the pixels of an image area that differ from its
// background; empty when none do.
QRect InkBounds(const QImage& image, const QRect& area, QRgb background)
{
    const auto differs = [background](QRgb pixel) {
        return std::abs(qRed(pixel) - qRed(background)) > 40 || std::abs(qGreen(pixel) - qGreen(background)) > 40
            || std::abs(qBlue(pixel) - qBlue(background)) > 40;
    };
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (differs(image.pixel(x, y)))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// The pixels of an image area that differ from its background, as points
// relative to the area's top-left corner.
std::vector<QPoint> InkPixels(const QImage& image, const QRect& area, QRgb background)
{
    std::vector<QPoint> ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (std::abs(qRed(pixel) - qRed(background)) > 40 || std::abs(qGreen(pixel) - qGreen(background)) > 40
                || std::abs(qBlue(pixel) - qBlue(background)) > 40)
                ink.push_back(QPoint(x, y) - area.topLeft());
        }
    return ink;
}

class TextEndToEnd : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        SetTextPanelBridge(&m_panel);
    }
    void TearDown() override
    {
        SetTextPanelBridge(nullptr);
        AppFixture::TearDown();
    }

    // A new movie on a stage at 100 %, stage (0, 0) 10 pixels inside the
    // rulers.
    void OpenMovie()
    {
        m_frame->resize(1400, 1000);
        m_frame->show();
        m_app->OnNewProject();
        m_movieFrame = GetActiveMovieFrame();
        ASSERT_TRUE(m_movieFrame);
        m_movieFrame->showMaximized();
        m_stage = m_movieFrame->GetStage();
        ASSERT_TRUE(PlaceStageAt100(m_stage, 400));
        FocusStage();
    }
    // Back on the stage after a dialog took the focus.
    void FocusStage()
    {
        m_stage->activateWindow();
        m_stage->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_stage->hasFocus(); }, 5000));
    }
    QPoint Client(double mx, double my) const { return StageClient(mx, my); }
    void Mouse(QEvent::Type type, double x, double y, Qt::MouseButton button)
    {
        const QPoint p = Client(x, y);
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, p, m_stage->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_stage, &event);
    }
    // Drags a box with the text tool (key T) and types into it.
    void TypeNewText(QRect box, const char* text)
    {
        QTest::keyClick(QApplication::focusWidget(), 'T');
        Mouse(QEvent::MouseButtonPress, box.left(), box.top(), Qt::LeftButton);
        Mouse(QEvent::MouseMove, box.right(), box.bottom(), Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, box.right(), box.bottom(), Qt::LeftButton);
        ASSERT_NE(m_stage->GetTextEditor(), nullptr);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // A press outside the box with the text tool ends the edit.
    void CommitBy(double x, double y)
    {
        Mouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton);
        ASSERT_EQ(m_stage->GetTextEditor(), nullptr);
    }
    CUntitledDoc* Document() const { return static_cast<CUntitledDoc*>(m_movieFrame->GetActiveDocument()); }
    // The movie saved, opened again as another document, and exported.
    std::string SaveReopenAndExport(const char* name, CUntitledDoc& reopened)
    {
        const std::string folder = MakeTestFolder();
        const std::string project = folder + "/" + name + ".kvp";
        EXPECT_TRUE(Document()->DoSave(project.c_str()));
        EXPECT_TRUE(reopened.OnOpenDocument(project.c_str()));
        const std::string swf = folder + "/" + name + ".swf";
        EXPECT_TRUE(ExportMovie(reopened.GetMovie(), swf.c_str(), nullptr, 0, 0));
        return swf;
    }
    // The text shown on the first frame, and its element.
    static const CElementInst* FirstTextElement(const CMovieModel& movie)
    {
        const CFrameModel* frame = movie.GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1);
        const CElementInst* element = frame ? frame->GetElements().GetHead() : nullptr;
        return element && element->GetFirstRef()->m_kind == CElementRef::Text ? element : nullptr;
    }
    static const CTextField* FirstText(const CMovieModel& movie)
    {
        const CElementInst* element = FirstTextElement(movie);
        return element ? movie.FindText(element->GetFirstRef()->m_id) : nullptr;
    }
    static QString Characters(const CTextField* text)
    {
        return GlyphText(text ? text->GetGlyphs().GetHead() : nullptr);
    }
    // The glyphs' sizes in order, as "40 40 80".
    static std::string Sizes(const CTextField* text)
    {
        std::string sizes;
        for (const CTextGlyph* g = text ? text->GetGlyphs().GetHead() : nullptr; g; g = g->GetNext())
            sizes += (sizes.empty() ? "" : " ") + std::to_string(g->m_size);
        return sizes;
    }
    // What the stage shows of a stage-unit area, without selection frames.
    QRect StageInk(const QRect& area)
    {
        ClearSelection();
        m_stage->Redraw();
        const QImage& surface = m_stage->GetSurface();
        const QPoint offset = Client(0, 0);
        const QRgb background = surface.pixel(Client(area.right(), area.bottom()));
        return InkBounds(surface, area.translated(offset), background).translated(-offset);
    }

    // Opens the stage's context menu at the stage point and picks the
    // entry, as the user does; false when it is missing or disabled.
    bool PickFromContextMenu(double x, double y, const QString& entry)
    {
        return ::PickFromContextMenu(m_stage, Client(x, y), entry);
    }

    FixedTextPanel m_panel;
    CUntitledFrame* m_movieFrame = nullptr;
    CDrawView* m_stage = nullptr;
};

// Two typed texts, one of them with an empty paragraph between two lines:
// the player shows their glyphs inside their boxes, where the stage drew
// them.
TEST_F(TextEndToEnd, TypedTextsAreStoredSavedAndPlayWhereTheStageDrewThem)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    OpenMovie();
    struct Case
    {
        const char* name;
        QRect box;
        const char* typed;
        QString stored;
    };
    const Case cases[] = {
        {"one line", QRect(QPoint(20, 20), QPoint(180, 100)), "HELLO", "HELLO"},
        {"an empty paragraph", QRect(QPoint(200, 20), QPoint(380, 250)), "AB\r\rCD", "AB\r\rCD"},
    };
    CMessageBoxCapture boxes;
    std::vector<QRect> onStage;
    for (const Case& c : cases) {
        TypeNewText(c.box, c.typed);
        CommitBy(390, 290);
        onStage.push_back(StageInk(c.box));
    }
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_TRUE(Document()->IsModified());

    CUntitledDoc reopened;
    const std::string swf = SaveReopenAndExport("typed", reopened);
    QStringList stored;
    const CFrameModel* frame = reopened.GetMovie()->GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1);
    for (const CElementInst* e = frame->GetElements().GetHead(); e; e = e->GetNext())
        stored.prepend(Characters(reopened.GetMovie()->FindText(e->GetFirstRef()->m_id)));
    EXPECT_EQ(stored, QStringList({cases[0].stored, cases[1].stored}));
    const SwfPlayResult played = PlaySwf(QString::fromStdString(swf));
    ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();
    const QImage& shot = played.screenshot;
    const QRgb background = shot.pixel(390, 290);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QRect inPlayer = InkBounds(shot, cases[i].box, background);
        ASSERT_FALSE(inPlayer.isEmpty()) << "the text shows";
        // The same top, last baseline and left edge within a pixel.
        EXPECT_NEAR(inPlayer.top(), onStage[i].top(), 1);
        EXPECT_NEAR(inPlayer.bottom(), onStage[i].bottom(), 1);
        EXPECT_NEAR(inPlayer.left(), onStage[i].left(), 1);
    }
}

// Texts typed in fonts that are not installed: they show on the stage and in
// the player, drawn with the font the system substitutes, and each missing
// face is offered once in the Missing Fonts dialog, as opening a project
// offers it. Cancel keeps the face; OK maps it, as a step of its own.
TEST_F(TextEndToEnd, TextsInMissingFontsShowAndTheirFacesAreOffered)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    constexpr const char* kMissing = "No Such Font Anywhere";
    constexpr const char* kOtherMissing = "No Such Font Either";
    const CString substitute = CSystemFontList::GetInstance()->GetSubstitute(kMissing);
    ASSERT_FALSE(substitute.IsEmpty());
    OpenMovie();
    // The dialog as it comes up: its missing faces, then Cancel or OK.
    QStringList offered;
    bool accept = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<CDlgMissingFonts*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        for (int i = 0; i < dialog->GetList()->topLevelItemCount(); ++i)
            offered << dialog->GetList()->topLevelItem(i)->text(0);
        if (accept) {
            dialog->GetList()->selectAll();
            dialog->ApplySelectedFont();
            dialog->OnOkButton();
        } else {
            dialog->reject();
        }
    });
    poll.start();
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };

    const QRect missingBox(QPoint(20, 20), QPoint(200, 100));
    const QRect referenceBox(QPoint(20, 150), QPoint(200, 230));
    m_panel.m_fontName = substitute;
    TypeNewText(referenceBox, "HELLO");
    CommitBy(390, 290);
    m_panel.m_fontName = kMissing;
    TypeNewText(missingBox, "HELLO");
    CommitBy(390, 290);
    QTest::qWaitFor([&] { return offered == QStringList{kMissing}; }, 5000);
    ASSERT_EQ(offered, QStringList{kMissing});
    const CTextField* typed = FirstText(*Document()->GetMovie());
    ASSERT_TRUE(typed && typed->GetGlyphs().GetHead());
    EXPECT_STREQ(typed->GetGlyphs().GetHead()->GetFontName(), kMissing);
    const QRect onStage = StageInk(missingBox);
    const QRect reference = StageInk(referenceBox);
    ASSERT_FALSE(onStage.isEmpty()) << "the text shows on the stage";
    EXPECT_EQ(onStage.size(), reference.size());

    // Offered once a run: another text in the same face is not offered.
    FocusStage();
    TypeNewText(QRect(QPoint(220, 20), QPoint(380, 100)), "X");
    CommitBy(390, 290);
    settle();
    EXPECT_EQ(offered, QStringList{kMissing});

    const std::string swf = MakeTestFolder() + "/missing.swf";
    ASSERT_TRUE(ExportMovie(Document()->GetMovie(), swf.c_str(), nullptr, 0, 0));
    const SwfPlayResult played = PlaySwf(QString::fromStdString(swf));
    ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();
    const QRgb background = played.screenshot.pixel(390, 290);
    const QRect inPlayer = InkBounds(played.screenshot, missingBox, background);
    ASSERT_FALSE(inPlayer.isEmpty()) << "the text shows in the player";
    EXPECT_NEAR(inPlayer.left(), onStage.left(), 1);
    EXPECT_NEAR(inPlayer.top(), onStage.top(), 1);
    EXPECT_NEAR(inPlayer.bottom(), onStage.bottom(), 1);

    // OK maps the face into the new text, as a step of its own.
    accept = true;
    m_panel.m_fontName = kOtherMissing;
    FocusStage();
    TypeNewText(QRect(QPoint(220, 150), QPoint(380, 230)), "Y");
    CommitBy(390, 290);
    QTest::qWaitFor([&] { return offered == (QStringList{kMissing, kOtherMissing}); }, 5000);
    ASSERT_EQ(offered, (QStringList{kMissing, kOtherMissing}));
    poll.stop();
    const CElementInst* element = GetSelectedText();
    const CTextField* mapped = element ? Document()->GetMovie()->FindText(element->GetFirstRef()->m_id) : nullptr;
    ASSERT_TRUE(mapped && mapped->GetGlyphs().GetHead());
    EXPECT_TRUE(CMissingFontsCheck::IsFontInstalled(mapped->GetGlyphs().GetHead()->GetFontName()));
    m_frame->UpdateCommandUI();
    EXPECT_EQ(m_frame->CommandAction(ID_EDIT_UNDO_STEP)->text(), "&Undo Edit Text");
}

// One word of a typed text is selected with the keys and made bigger through
// the text panel's apply: the player shows it taller on the same baseline.
TEST_F(TextEndToEnd, AWordMadeBiggerPlaysTaller)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    OpenMovie();
    TypeNewText(QRect(QPoint(20, 20), QPoint(380, 160)), "small BIG");
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ShiftModifier);
    // The panel's apply: the shown size changed, then the stage takes the
    // focus and records the edit's state.
    CTextAttributes wanted = m_panel.m_shown;
    wanted.fontSize = 80;
    ApplyChangedTextAttributes(*m_stage->GetTextEditor(), m_panel.m_shown, wanted);
    m_stage->TakeFocus();
    m_stage->PushTextState();
    CommitBy(390, 250);
    EXPECT_EQ(Sizes(FirstText(*Document()->GetMovie())), "40 40 40 40 40 40 80 80 80");
    const QRect onStage = StageInk(QRect(10, 10, 375, 190));

    CUntitledDoc reopened;
    const std::string swf = SaveReopenAndExport("bigger", reopened);
    const CTextField* text = FirstText(*reopened.GetMovie());
    ASSERT_EQ(Characters(text), "small BIG");
    EXPECT_EQ(Sizes(text), "40 40 40 40 40 40 80 80 80");
    const SwfPlayResult played = PlaySwf(QString::fromStdString(swf));
    ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();
    const QImage& shot = played.screenshot;
    const QRgb background = shot.pixel(390, 250);
    // The words' columns, split at the space's glyph.
    const CTextGlyph* space = text->GetGlyphs().GetHead();
    while (space && space->GetUnicode() != u' ')
        space = space->GetNext();
    ASSERT_TRUE(space);
    const int split = 20 + int(space->m_x) + space->m_advance / 2;
    const QRect small = InkBounds(shot, QRect(QPoint(10, 10), QPoint(split, 199)), background);
    const QRect big = InkBounds(shot, QRect(QPoint(split, 10), QPoint(384, 199)), background);
    ASSERT_FALSE(small.isEmpty());
    ASSERT_FALSE(big.isEmpty());
    EXPECT_GT(big.height(), small.height() * 3 / 2) << "the bigger word is taller";
    EXPECT_NEAR(big.bottom(), small.bottom(), 1) << "both words stand on one baseline";
    EXPECT_NEAR(big.bottom(), onStage.bottom(), 1) << "where the stage drew it";
    EXPECT_NEAR(big.top(), onStage.top(), 1);
}

// A dynamic text with a variable name: a frame script reads its text, and
// the player shows it in the face and size the stage showed.
TEST_F(TextEndToEnd, ADynamicTextsVariableIsReadByAFrameScript)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    OpenMovie();
    TypeNewText(QRect(QPoint(20, 20), QPoint(300, 100)), "HELLO");
    // The panel's type combo, and the variable name typed in the panel,
    // which the text takes when it is stored.
    m_stage->GetTextEditor()->SetTextType(CTextField::Dynamic);
    m_panel.m_options.variableName = "greeting";
    CommitBy(350, 250);
    const QRect area(10, 10, 330, 150);
    const QRect onStage = StageInk(area);
    const CTextField* text = FirstText(*Document()->GetMovie());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->m_kind, CTextField::Dynamic);
    EXPECT_EQ(text->m_variableName, "greeting");
    GetCurrentTimeline()->GetCurrentLayer()->GetFrame(1)->m_actions = "trace(\"greeting=\" + greeting);";

    CUntitledDoc reopened;
    const std::string swf = SaveReopenAndExport("dynamic", reopened);
    EXPECT_EQ(FirstText(*reopened.GetMovie())->m_variableName, "greeting");
    const SwfPlayResult played = PlaySwf(QString::fromStdString(swf));
    ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();
    EXPECT_EQ(played.traces, QStringList{"greeting=HELLO"});
    // The edit text plays in the face and size the stage shows (the player
    // renders edit texts with its own hinting and advances).
    const QRect inPlayer = InkBounds(played.screenshot, area, played.screenshot.pixel(350, 250));
    EXPECT_NEAR(inPlayer.height(), onStage.height(), 4);
    EXPECT_NEAR(inPlayer.width(), onStage.width(), 12);
}

// A typed text taken apart through the stage's context menu becomes one
// graphic per glyph that the stage shows where it showed the text; the
// exported movie plays ink where the stage drew the glyphs.
TEST_F(TextEndToEnd, ATextBrokenApartPlaysItsGlyphsWhereTheStageDrewTheText)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    OpenMovie();
    const QRect box(QPoint(20, 20), QPoint(300, 120));
    TypeNewText(box, "Ko g");
    CommitBy(390, 290);
    const QRect area = box.adjusted(-10, -10, 10, 10);
    const QRect textInk = StageInk(area);
    ASSERT_FALSE(textInk.isEmpty());
    const QImage textPicture = m_stage->GetSurface().copy();

    QTest::keyClick(m_stage, Qt::Key_A, Qt::ControlModifier);
    ASSERT_NE(GetSelectionList(), nullptr);
    ASSERT_TRUE(PickFromContextMenu(390, 290, "&Break Apart"));
    const CFrameModel* frame = Document()->GetMovie()->GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1);
    int graphics = 0, selected = 0;
    for (const CElementInst* e = frame->GetElements().GetHead(); e; e = e->GetNext())
        graphics += e->GetFirstRef()->m_kind == CElementRef::Graphic;
    for (const CSelEntry* e = GetSelectionList(); e; e = e->GetNext())
        ++selected;
    EXPECT_EQ(frame->GetElementCount(), 3) << "K, o and g; the space gives nothing";
    EXPECT_EQ(graphics, 3);
    EXPECT_EQ(selected, 3) << "the glyphs are selected";
    const QRect glyphInk = StageInk(area);
    EXPECT_NEAR(glyphInk.left(), textInk.left(), 1);
    EXPECT_NEAR(glyphInk.top(), textInk.top(), 1);
    EXPECT_NEAR(glyphInk.right(), textInk.right(), 1);
    EXPECT_NEAR(glyphInk.bottom(), textInk.bottom(), 1);

    // File > Export Movie, its file dialog answered.
    const CString swf = PathOf("broken.swf");
    const FileDialogHandler previous = SetFileDialogHandler([&](const CFileDialogRequest&) { return std::vector<CString>{swf}; });
    const bool exported = Run(ID_EXPORT_MOVIE);
    SetFileDialogHandler(previous);
    ASSERT_TRUE(exported);
    const SwfPlayResult played = PlaySwf(swf.ToQString());
    ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();
    const QImage& shot = played.screenshot;
    const QRect inPlayer = InkBounds(shot, area, shot.pixel(390, 290));
    ASSERT_FALSE(inPlayer.isEmpty()) << "the glyphs play";
    EXPECT_NEAR(inPlayer.left(), textInk.left(), 1);
    EXPECT_NEAR(inPlayer.top(), textInk.top(), 1);
    EXPECT_NEAR(inPlayer.right(), textInk.right(), 1);
    EXPECT_NEAR(inPlayer.bottom(), textInk.bottom(), 1);
    // Pixel by pixel: most of the text's ink on the stage is ink in the
    // player too (edges may round either way), and the player draws little
    // ink where the stage had none (the hole of the "o" stays open).
    const QPoint offset = Client(0, 0);
    const std::vector<QPoint> stageInk =
        InkPixels(textPicture, area.translated(offset), textPicture.pixel(Client(390, 290)));
    const std::vector<QPoint> playerInk = InkPixels(shot, area, shot.pixel(390, 290));
    const auto shared = std::count_if(stageInk.begin(), stageInk.end(), [&](const QPoint& p) {
        return std::find(playerInk.begin(), playerInk.end(), p) != playerInk.end();
    });
    ASSERT_GT(stageInk.size(), 200u);
    EXPECT_GT(double(shared), 0.85 * double(stageInk.size()));
    EXPECT_LT(double(playerInk.size() - size_t(shared)), 0.15 * double(stageInk.size()));
}

} // namespace
