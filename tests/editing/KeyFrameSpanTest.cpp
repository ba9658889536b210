// A keyframe's element changed through a command, pane or dialog, read back
// on the plain frames after it by every road that reads them: the plain
// frame itself, Insert Keyframe, Convert to Keyframe, Copy Frames and Paste,
// and the exported movie. A text edited at a keyframe made from another's
// span leaves the other's text as it was; what the text panel picks for an
// empty field is stored, saved and exported.

#include "ArchiveBytes.h"
#include "GlyphText.h"
#include "StageShapes.h"

#include "editing/ClipboardCommands.h"
#include "editing/EditPathCommands.h"
#include "editing/EffectCommands.h"
#include "editing/ElementAdders.h"
#include "editing/FrameClipboard.h"
#include "editing/ModifyCommands.h"
#include "editing/PaneCommands.h"
#include "editing/SelectionCommands.h"
#include "editing/SymbolCommands.h"
#include "editing/TextFromEditor.h"
#include "editing/TextPanelCommands.h"
#include "editing/TransformValues.h"
#include "model/document/ProjectHeader.h"
#include "model/document/Workspace.h"
#include "model/effects/EffectSettings.h"
#include "model/movie/FrameModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/text/TextEditor.h"
#include "model/text/TextField.h"
#include "mordalen/Mordalen.h"
#include "mordalen/MovieDesc.h"
#include "mordalen/TextDesc.h"
#include "platform/MessageBox.h"
#include "support/TestData.h"
#include "swf/ui/ExportMovie.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace {

constexpr int kSpan = 20;

class KeyFrameSpan : public StageShapes
{
protected:
    void SetUp() override
    {
        StageShapes::SetUp();
        GetWorkspace().ClearFramesClip();
        const CTimelineModel* ball = m_movie->NewTimeline(CTimelineModel::MovieClip, "Ball");
        std::unique_ptr<CElementInst> entry = NewSymbolInstance(CElementRef::MovieClip, ball->m_id, 0, 0);
        entry->m_itemName = "Ball";
        m_ball = AddSymbolToMovie(std::move(entry));
        Box(m_movie->FindTimeline(CTimelineModel::MovieClip, ball->m_id)->GetLayers().GetHead(), 0, 0, 20, 20);
    }
    void TearDown() override
    {
        GetWorkspace().ClearFramesClip();
        StageShapes::TearDown();
    }

    // The bottom layer as a keyframe of kSpan frames holding the element
    // alone, selected on its keyframe.
    CElementInst* PlaceOnSpan(std::unique_ptr<CElementInst> element)
    {
        m_bottom->GetFrames().DeleteAll();
        BuildLayer(*m_bottom, "K" + std::string(kSpan - 1, '.'), 0);
        CElementInst* placed = m_bottom->GetFrame(1)->AddElement(std::move(element));
        m_bottom->UpdateTweens();
        Select({placed});
        return placed;
    }
    CElementInst* PlaceClip()
    {
        const CElementRef* ref = m_movie->FindLibrarySymbol(m_ball)->GetFirstRef();
        return PlaceOnSpan(NewSymbolInstance(CElementRef::MovieClip, ref->m_id, 100, 100));
    }
    CElementInst* PlaceText()
    {
        auto text = std::make_unique<CTextField>();
        text->m_right = 120;
        text->m_bottom = 30;
        text->m_kind = CTextField::Dynamic;
        GoToFrame(1);
        m_scene->SetCurrentLayer(m_bottom->m_id);
        CElementInst* placed = AddTextElement(std::move(text), 40, 50);
        std::unique_ptr<CElementInst> owned = placed->Clone();
        return PlaceOnSpan(std::move(owned));
    }
    // A dynamic text "Hi" placed as PlaceText places it.
    CElementInst* PlaceTypedText()
    {
        CTextEditor typing;
        typing.m_textType = CTextField::Dynamic;
        typing.m_fontName = "Liberation Sans";
        typing.m_fontSize = 12;
        typing.InsertText(QStringLiteral("Hi"));
        GoToFrame(1);
        m_scene->SetCurrentLayer(m_bottom->m_id);
        CElementInst* placed = AddTextElement(BuildTextFromEditor(typing), 40, 50);
        return PlaceOnSpan(placed->Clone());
    }
    // The movie exported without a message and read back; null, after a
    // failure, when either fails.
    std::unique_ptr<CMovieDesc> ExportAndRead(const char* name)
    {
        const std::string path = MakeTestFolder() + "/" + name;
        CMessageBoxCapture boxes;
        if (!ExportMovie(m_movie, path.c_str(), nullptr, 0, 1)) {
            ADD_FAILURE() << "the export of " << path << " failed";
            return nullptr;
        }
        EXPECT_TRUE(boxes.Texts().empty());
        CMovieDesc* read = nullptr;
        if (ReadMovieFile(&read, path.c_str(), nullptr) != 1)
            ADD_FAILURE() << GetLastMovieFileError();
        return std::unique_ptr<CMovieDesc>(read);
    }
    int RowOf(const CLayerModel* layer)
    {
        m_layout.Rebuild(m_scene);
        for (int row = 1; row <= int(m_layout.GetRows().size()); ++row)
            if (m_layout.GetRowLayerId(row) == layer->m_id)
                return row;
        return -1;
    }

    CTimelineLayout m_layout;
    int m_ball = 0;
    double m_expectedY = 0;
    double m_expectedPivotX = 0;
};

// The roads that read the last frame of the span: what they show there.
struct Road
{
    const char* name;
    std::function<const CElementInst*()> read;
};

struct Setter
{
    const char* name;
    std::function<CElementInst*()> place;
    // Changes the selected element; false when the command refused.
    std::function<bool()> change;
    // Whether the element read back shows the change.
    std::function<bool(const CElementInst&)> shows;
};

} // namespace

TEST_F(KeyFrameSpan, EveryRoadThatReadsAPlainFrameSeesTheKeyframeAsItIsNow)
{
    const Setter setters[] = {
        {"instance name", [this] { return PlaceClip(); }, [] { return SetElementInstanceName("ball1"); },
         [](const CElementInst& e) { return e.m_instanceName == "ball1"; }},
        {"text field name", [this] { return PlaceText(); },
         [] {
             CTextPanelValues shown, wanted;
             wanted.instanceName = "field1";
             return ApplyTextPanelToSelectedText(shown, wanted);
         },
         [](const CElementInst& e) { return e.m_instanceName == "field1"; }},
        {"text field settings", [this] { return PlaceText(); },
         [] {
             CTextPanelValues shown, wanted;
             wanted.options.variableName = "score";
             wanted.options.showBorder = 1;
             return ApplyTextPanelToSelectedText(shown, wanted);
         },
         [](const CElementInst& e) {
             const CTextField* text = FindText(e.GetFirstRef()->m_id);
             return text && text->m_variableName == "score" && text->m_showBorder == 1;
         }},
        {"colour effect", [this] { return PlaceClip(); },
         [] {
             CTransformRequest request;
             if (!MeasureSelection(GetSelectionList(), &request.values))
                 return false;
             request.colorMode = CTransformRequest::ColorAlpha;
             request.alphaMultiplier = 40;
             return ApplyTransformValues(request);
         },
         [](const CElementInst& e) { return e.m_colorEffectOn && e.m_color.alphaMultiplier == 40; }},
        {"typed position", [this] { return PlaceClip(); },
         [this] {
             CTransformRequest request;
             if (!MeasureSelection(GetSelectionList(), &request.values))
                 return false;
             request.values.y += 30;
             m_expectedY = GetPrimarySelectedElement()->m_translateY + 30;
             return ApplyTransformValues(request);
         },
         [this](const CElementInst& e) { return std::abs(e.m_translateY - m_expectedY) < 1e-6; }},
        {"pivot moved", [this] { return PlaceClip(); },
         [this] {
             m_expectedPivotX = GetPrimarySelectedElement()->m_transformPointX + 7;
             MoveSelectionPivot(GetSelectionList(), 7, 0);
             return true;
         },
         [this](const CElementInst& e) { return std::abs(e.m_transformPointX - m_expectedPivotX) < 1e-6; }},
        {"effect removed", [this] { return PlaceClip(); },
         [this] {
             m_bottom->GetFrame(1)->GetElements().GetHead()->m_effect = CEffectSettings(1, 1);
             m_bottom->GetFrame(1)->m_dirty = true;
             m_bottom->UpdateTweens();
             RemoveSelectedEffects();
             return true;
         },
         [](const CElementInst& e) { return e.IsEffectEmpty(); }},
    };
    const Road roads[] = {
        {"plain frame", [this] { return m_bottom->GetFrame(kSpan)->GetElements().GetHead(); }},
        {"Insert Keyframe",
         [this] {
             m_bottom->InsertKeyFrame(kSpan, 0);
             return m_bottom->GetFrame(kSpan)->GetElements().GetHead();
         }},
        {"Convert to Keyframe",
         [this] {
             m_bottom->ConvertToKeyFrame(kSpan);
             return m_bottom->GetFrame(kSpan)->GetElements().GetHead();
         }},
        {"Copy Frames and Paste",
         [this]() -> const CElementInst* {
             if (!CopyFrames(m_layout, {{kSpan, kSpan, RowOf(m_bottom)}}, false)
                 || !PasteFrames(m_layout, {{1, 1, RowOf(m_top)}}, true, false, 0, 0))
                 return nullptr;
             return m_top->GetFrame(1)->GetElements().GetHead();
         }},
    };
    for (const Setter& setter : setters)
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(setter.name) + " read by " + road.name);
            m_top->GetFrames().DeleteAll();
            BuildLayer(*m_top, "E", 0);
            setter.place();
            ASSERT_TRUE(setter.change());
            const CElementInst* read = road.read();
            ASSERT_NE(read, nullptr);
            EXPECT_TRUE(setter.shows(*read));
        }
}

// A clip named on its keyframe, then tweened to a keyframe made at the end
// of its span: the exported movie places it once, named, and moves it on,
// so that what a script set on it stays.
TEST_F(KeyFrameSpan, ANamedClipTweensInTheExportedMovieWithoutBeingPlacedAgain)
{
    PlaceClip();
    ASSERT_TRUE(SetElementInstanceName("ball1"));
    m_bottom->InsertKeyFrame(kSpan, 0);
    m_bottom->GetFrame(kSpan)->GetElements().GetHead()->m_translateX = 300;
    m_bottom->GetFrame(kSpan)->m_dirty = true;
    m_bottom->CreateMotionTween(1);
    m_top->GetFrames().DeleteAll();
    BuildLayer(*m_top, "E", 0);
    EXPECT_EQ(m_bottom->GetFrame(kSpan)->GetElements().GetHead()->m_instanceName, "ball1");

    const std::unique_ptr<CMovieDesc> movie = ExportAndRead("named-tween.swf");
    ASSERT_TRUE(movie);
    ASSERT_EQ(movie->m_scenes.size(), 1u);
    ASSERT_TRUE(movie->m_scenes[0]->m_asRead);
    int placed = 0, moved = 0, removed = 0;
    for (const CTimelineTagDesc& tag : movie->m_scenes[0]->m_asRead->m_tags) {
        if (tag.m_kind == TimelineTagKind::Remove)
            ++removed;
        if (tag.m_kind != TimelineTagKind::Place)
            continue;
        if (tag.m_move && tag.m_characterId == 0) {
            ++moved;
            continue;
        }
        ++placed;
        ASSERT_TRUE(tag.m_name);
        EXPECT_EQ(*tag.m_name, "ball1");
    }
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(moved, kSpan - 1);
}

namespace {

// The text an element shows; null without one.
const CTextField* TextOf(const CElementInst* element)
{
    return element && element->GetFirstRef() ? FindText(element->GetFirstRef()->m_id) : nullptr;
}

// Types a character before the selected text's first, and stores the text
// as the stage stores an edit.
bool TypeIntoSelectedText()
{
    CElementInst* element = GetSelectedText();
    const CTextField* shown = element ? FindText(element->GetFirstRef()->m_id) : nullptr;
    if (!shown)
        return false;
    const std::unique_ptr<CTextField> copy = shown->Clone();
    std::unique_ptr<CTextEditor> editor = MakeEditorOver(*copy, *element, 0, 0, 0);
    editor->LoadOutlines();
    editor->Layout();
    editor->CollapseSelection(CTextPos{});
    return editor->OnChar(U'X') && UpdateTextFromEditor(*editor) && WriteEditedCopy(*element, *copy, TextWrite::InPlace);
}

std::function<bool()> FromTextPanel(std::function<void(CTextPanelValues&)> set)
{
    return [set] {
        CTextPanelValues shown, wanted;
        shown.attributes.color = 0;
        wanted = shown;
        set(wanted);
        return ApplyTextPanelToSelectedText(shown, wanted);
    };
}

// The edits of a selected text, each with what the edited text shows.
struct TextEdit
{
    const char* name;
    std::function<bool()> apply;
    std::function<bool(const CTextField&)> shows;
};

std::vector<TextEdit> TextEdits()
{
    return {
        {"typing", TypeIntoSelectedText,
         [](const CTextField& t) { return GlyphText(t.GetGlyphs().GetHead()) == "XHi"; }},
        {"font size", FromTextPanel([](CTextPanelValues& v) { v.attributes.fontSize = 40; }),
         [](const CTextField& t) { return t.GetGlyphs().GetHead()->m_size == 40; }},
        {"colour", FromTextPanel([](CTextPanelValues& v) { v.attributes.color = 0x0000FF; }),
         [](const CTextField& t) { return t.GetGlyphs().GetHead()->m_color == 0x0000FF; }},
        {"field settings", FromTextPanel([](CTextPanelValues& v) {
             v.options.variableName = "score";
             v.options.showBorder = 1;
         }),
         [](const CTextField& t) { return t.m_variableName == "score" && t.m_showBorder == 1; }},
        {"fill colour from the mixer",
         [] { return GetWorkspace().SetCurrentFill(1, 0x00FF00, 100, 0, nullptr, nullptr, 0, false); },
         [](const CTextField& t) { return t.GetGlyphs().GetHead()->m_color == 0x00FF00; }},
        {"embedded characters",
         [] {
             std::array<uint8_t, kTextRangeCount> ranges{};
             ranges[1] = 1;
             return SetSelectedTextEmbedding("0123", ranges);
         },
         [](const CTextField& t) { return t.m_additionalChars == "0123" && t.m_rangeFlags[1] == 1; }},
    };
}

} // namespace

// A second keyframe made from a text's keyframe, by Insert Keyframe in its
// span, F6 past its end or Copy and Paste Frames, and its text edited there
// by typing or from the text panel: the first keyframe and its plain frames
// show their text as it was, and the plain frames after the edited keyframe
// follow the edit.
TEST_F(KeyFrameSpan, ATextEditedAtAKeyframeMadeFromAnotherLeavesTheOtherAsItWas)
{
    const std::vector<TextEdit> edits = TextEdits();
    struct Made
    {
        const char* name;
        // Makes the second keyframe; its layer and frame number.
        std::function<std::pair<CLayerModel*, int>()> make;
    };
    const Made ways[] = {
        {"Insert Keyframe in the span", [this] { m_bottom->InsertKeyFrame(10, 0); return std::pair(m_bottom, 10); }},
        {"Insert Keyframe past the end",
         [this] { m_bottom->InsertKeyFrame(kSpan + 5, 0); return std::pair(m_bottom, kSpan + 5); }},
        {"Convert to Keyframe in the span",
         [this] { m_bottom->ConvertToKeyFrame(10); return std::pair(m_bottom, 10); }},
        {"Copy and Paste Frames",
         [this] {
             m_top->GetFrames().DeleteAll();
             BuildLayer(*m_top, "E....", 0);
             // With a plain frame of the span: the frames after the pasted
             // ones show nothing still.
             EXPECT_TRUE(CopyFrames(m_layout, {{1, 2, RowOf(m_bottom)}}, false));
             EXPECT_TRUE(PasteFrames(m_layout, {{1, 2, RowOf(m_top)}}, true, false, 0, 0));
             return std::pair(m_top, 1);
         }},
    };
    for (const TextEdit& edit : edits)
        for (const Made& way : ways) {
            SCOPED_TRACE(std::string(edit.name) + " after " + way.name);
            m_top->GetFrames().DeleteAll();
            BuildLayer(*m_top, "E", 0);
            const CElementInst* first = PlaceTypedText();
            ASSERT_TRUE(TextOf(first));
            const std::unique_ptr<CTextField> before = TextOf(first)->Clone();
            const auto [layer, number] = way.make();
            CElementInst* second = layer->GetFrame(number)->GetElements().GetHead();
            ASSERT_TRUE(TextOf(second));
            Select({second}, number);
            ASSERT_TRUE(edit.apply());

            for (const int frame : {1, 2}) {
                const CTextField* kept = TextOf(m_bottom->GetFrame(frame)->GetElements().GetHead());
                EXPECT_TRUE(kept->IsEqual(*before)) << frame;
                EXPECT_EQ(kept->m_additionalChars, before->m_additionalChars) << frame;
                EXPECT_TRUE(std::equal(std::begin(kept->m_rangeFlags), std::end(kept->m_rangeFlags),
                                       std::begin(before->m_rangeFlags)))
                    << frame;
            }
            EXPECT_TRUE(edit.shows(*TextOf(layer->GetFrame(number)->GetElements().GetHead())));
            if (const CFrameModel* after = layer->GetFrame(number + 1)) {
                ASSERT_FALSE(after->IsKeyFrame());
                EXPECT_TRUE(edit.shows(*TextOf(after->GetElements().GetHead())));
            }
        }
}

// The text typed into at a keyframe made in another's span exports as a
// text character of its own beside the first keyframe's.
TEST_F(KeyFrameSpan, KeyframesWithTextsOfTheirOwnExportTwoTexts)
{
    PlaceTypedText();
    m_bottom->InsertKeyFrame(10, 0);
    Select({m_bottom->GetFrame(10)->GetElements().GetHead()}, 10);
    ASSERT_TRUE(TypeIntoSelectedText());

    const std::unique_ptr<CMovieDesc> movie = ExportAndRead("two-texts.swf");
    ASSERT_TRUE(movie && movie->m_header);
    std::vector<std::string> texts;
    for (const std::unique_ptr<CCharacterDesc>& character : movie->m_header->m_dictionary)
        if (character && character->m_kind == kTextCharacter)
            texts.push_back(static_cast<const CTextDesc&>(*character).m_text.Str());
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Hi", "XHi"}));
}

namespace {

// The selection made of the element alone, in the current timeline.
void SelectInCurrentTimeline(const CElementInst& element, int frame)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    timeline->ClearSelection();
    timeline->AddSelection(std::make_unique<CSelEntry>(element.m_layerId, frame, element.m_elementId, true));
}

// The first element inside the group the element shows.
CElementInst* FirstElementOf(const CElementInst* group)
{
    const CTimelineModel* timeline = GetCurrentMovie()->FindTimelineById(group->GetFirstRef()->m_id);
    return timeline->GetLayers().GetHead()->GetFrame(1)->GetElements().GetHead();
}

// The element of the frame other than the one given.
CElementInst* OtherThan(const CFrameModel& frame, const CElementInst* element)
{
    return frame.GetElements().FindIf([&](const CElementInst& e) { return &e != element; });
}

} // namespace

// A text duplicated on its own keyframe, by Copy and Paste, Paste in Place
// or a drag with Ctrl, or held in a group that is so duplicated, then the
// copy edited: the original shows its text as it was.
TEST_F(KeyFrameSpan, ATextDuplicatedOnItsKeyframeOrInAGroupIsEditedAlone)
{
    struct Duplicate
    {
        const char* name;
        // Duplicates the selected element on its keyframe.
        std::function<void()> make;
    };
    const Duplicate duplicates[] = {
        {"Copy and Paste", [] {
             CopySelection();
             EXPECT_EQ(PasteClipboard(false), 1);
         }},
        {"Paste in Place", [] {
             CopySelection();
             EXPECT_EQ(PasteClipboard(true), 1);
         }},
        {"a drag with Ctrl", [] { MoveSelection(30, 0, true); }},
    };
    for (const bool inGroup : {false, true})
        for (const TextEdit& edit : TextEdits())
            for (const Duplicate& duplicate : duplicates) {
                SCOPED_TRACE(std::string(edit.name) + " after " + duplicate.name + (inGroup ? " of its group" : ""));
                OpenTimeline(m_scene->m_id, false, true);
                // The paste finds no older text equal to the new one.
                while (const CTextField* text = m_movie->GetTexts().GetHead())
                    m_movie->DeleteText(text->m_id);
                CElementInst* original = PlaceTypedText();
                if (inGroup) {
                    ASSERT_TRUE(ModifyGroup());
                    original = m_bottom->GetFrame(1)->GetElements().GetHead();
                    Select({original});
                }
                duplicate.make();
                CElementInst* copy = OtherThan(*m_bottom->GetFrame(1), original);
                ASSERT_TRUE(copy);
                CElementInst* kept = original;
                if (inGroup) {
                    ASSERT_EQ(copy->GetFirstRef()->m_id, original->GetFirstRef()->m_id) << "one group timeline";
                    kept = FirstElementOf(original);
                    Select({copy});
                    ASSERT_TRUE(EditSymbolInPlace());
                    copy = GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1)->GetElements().GetHead();
                }
                ASSERT_EQ(TextOf(copy), TextOf(kept)) << "one text before the edit";
                const std::unique_ptr<CTextField> before = TextOf(kept)->Clone();
                SelectInCurrentTimeline(*copy, 1);
                ASSERT_TRUE(edit.apply());

                if (inGroup)
                    kept = FirstElementOf(original);
                EXPECT_TRUE(TextOf(kept)->IsEqual(*before));
                EXPECT_EQ(TextOf(kept)->m_additionalChars, before->m_additionalChars);
                EXPECT_TRUE(edit.shows(*TextOf(copy)));
            }
}

// A text-panel value picked again on a text two keyframes share changes
// nothing: no copy, no library item, no undo step.
TEST_F(KeyFrameSpan, ATextPanelValuePickedAgainCopiesNothing)
{
    const CElementInst* first = PlaceTypedText();
    m_bottom->InsertKeyFrame(10, 0);
    CElementInst* second = m_bottom->GetFrame(10)->GetElements().GetHead();
    const CTextField* shared = TextOf(first);
    ASSERT_EQ(TextOf(second), shared);
    const int libraryItems = m_movie->GetLibrarySymbols().GetCount();
    Select({second}, 10);
    // The panel shows the text's values; a pick sets one of them again.
    CTextPanelValues wanted;
    wanted.attributes = CTextEditor::CollectAttributes(shared->GetGlyphs().GetHead(), shared->GetGlyphs().GetTail());
    const struct
    {
        const char* what;
        std::function<void(CTextPanelValues&)> showOther;
    } picks[] = {
        {"nothing picked", [](CTextPanelValues&) {}},
        {"the font", [](CTextPanelValues& v) { v.attributes.fontName = "Liberation Serif"; }},
        {"the alignment", [](CTextPanelValues& v) { v.attributes.alignment = v.attributes.alignment == 1 ? 2 : 1; }},
    };
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.what);
        CTextPanelValues shown = wanted;
        pick.showOther(shown);
        m_journal.clear();
        ASSERT_TRUE(ApplyTextPanelToSelectedText(shown, wanted));
        EXPECT_EQ(TextOf(m_bottom->GetFrame(10)->GetElements().GetHead()), shared);
        EXPECT_EQ(m_movie->GetLibrarySymbols().GetCount(), libraryItems);
        EXPECT_TRUE(m_journal.empty());
    }
}

// The values picked in the text panel for a dynamic, an input or an HTML
// text without characters are the text's own: stored, kept through a save
// and a reopen, and written by the export.
TEST_F(KeyFrameSpan, PanelValuesPickedForAnEmptyFieldAreStoredSavedAndExported)
{
    const struct
    {
        const char* what;
        int kind;
        uint8_t editable;
    } fields[] = {
        {"dynamic", CTextField::Dynamic, 0},
        {"input", CTextField::Dynamic, 1},
        {"HTML", CTextField::Html, 0},
    };
    for (const auto& field : fields) {
        SCOPED_TRACE(field.what);
        TearDown();
        SetUp();
        CElementInst* element = PlaceText();
        CTextField* text = FindText(element->GetFirstRef()->m_id);
        text->m_kind = field.kind;
        text->SetEditFlag2(field.editable);
        CTextPanelValues shown;
        shown.attributes.type = uint8_t(field.kind);
        shown.attributes.fontName = text->m_fontName;
        shown.options.editable = field.editable;
        // The font alone first, as a pick of its own.
        CTextPanelValues wanted = shown;
        wanted.attributes.fontName = "Liberation Serif";
        ASSERT_TRUE(ApplyTextPanelToSelectedText(shown, wanted));
        EXPECT_EQ(TextOf(m_bottom->GetFrame(1)->GetElements().GetHead())->m_fontName, "Liberation Serif");
        shown = wanted;
        wanted.attributes.fontSize = 30;
        wanted.attributes.weight = 700;
        wanted.attributes.italic = 1;
        wanted.attributes.color = 0x336699;
        wanted.attributes.alignment = 2;
        wanted.attributes.leftMargin = 3;
        wanted.attributes.rightMargin = 4;
        wanted.attributes.indent = 5;
        wanted.attributes.lineSpacing = 6;
        ASSERT_TRUE(ApplyTextPanelToSelectedText(shown, wanted));

        const auto holdsPicks = [&](const CTextField& t) {
            EXPECT_EQ(t.m_kind, field.kind);
            EXPECT_EQ(t.m_editable, field.editable);
            EXPECT_EQ(t.m_fontName, "Liberation Serif");
            EXPECT_EQ(t.m_fontSize, 30);
            EXPECT_EQ(t.m_weight, 700);
            EXPECT_EQ(t.m_italic, 1);
            EXPECT_EQ(t.m_color, COLORREF(0x336699));
            EXPECT_EQ(t.m_alignment, 2);
            EXPECT_EQ(t.m_leftMargin, 3);
            EXPECT_EQ(t.m_rightMargin, 4);
            EXPECT_EQ(t.m_indent, 5);
            EXPECT_EQ(t.m_lineSpacing, 6);
        };
        const CTextField* stored = TextOf(m_bottom->GetFrame(1)->GetElements().GetHead());
        ASSERT_NE(stored, nullptr);
        holdsPicks(*stored);

        CMovieModel reopened;
        LoadBytes(reopened, StoreBytes(*m_movie, ProjectDataVersion), ProjectDataVersion);
        const CTextField* kept = reopened.FindText(stored->m_id);
        ASSERT_NE(kept, nullptr);
        holdsPicks(*kept);

        const std::unique_ptr<CMovieDesc> movie = ExportAndRead("picked-field.swf");
        ASSERT_TRUE(movie && movie->m_header);
        const CTextDesc* exported = nullptr;
        for (const std::unique_ptr<CCharacterDesc>& character : movie->m_header->m_dictionary)
            if (character && character->m_kind == kTextCharacter)
                exported = static_cast<const CTextDesc*>(character.get());
        ASSERT_NE(exported, nullptr);
        EXPECT_EQ(exported->m_textKind, uint8_t(field.kind));
        EXPECT_EQ(exported->m_editable, field.editable);
        EXPECT_EQ(exported->m_fontName, "Liberation Serif");
        EXPECT_EQ(exported->m_fontStyle, kFontBold | kFontItalic);
        EXPECT_EQ(exported->m_fontHeight, 600);
        EXPECT_EQ(exported->m_red, 0x99);
        EXPECT_EQ(exported->m_green, 0x66);
        EXPECT_EQ(exported->m_blue, 0x33);
        EXPECT_EQ(exported->m_alignment, kAlignCenter);
        EXPECT_EQ(exported->m_leftMargin, 60);
        EXPECT_EQ(exported->m_rightMargin, 80);
        EXPECT_EQ(exported->m_indent, 100);
        EXPECT_EQ(exported->m_lineSpacing, 120);
    }
}
