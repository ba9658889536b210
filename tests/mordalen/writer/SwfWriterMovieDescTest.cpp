// The records of a movie description: defaults, the three virtual
// operations and the order in which a description deletes what it owns.

#include "mordalen/Mordalen.h"
#include "mordalen/sound/SoundObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Points to a list owned by the running test. The sprite's destructor uses it without a check, so
// it must be set whenever a CNotingSprite is destroyed.
std::vector<std::string>* g_deleted = nullptr;

// A sprite that notes its deletion.
class CNotingSprite : public CSpriteDesc
{
public:
    explicit CNotingSprite(std::string name) : m_note(std::move(name)) {}
    ~CNotingSprite() override { g_deleted->push_back(m_note); }

private:
    std::string m_note;
};

} // namespace

// Sizes are in twips, 20 to a pixel, so 8000 by 6000 is a stage of 400 by 300 pixels and a font
// height of 600 is 30 pixels. The tuples compare several small fields at once.
TEST(SwfWriterMovieDescTest, ConstructorsSetTheDefaults)
{
    const CMovieHeaderDesc header;
    EXPECT_EQ(header.m_backgroundColor, 0xFFFFFFu);
    EXPECT_EQ(header.m_frameRate, 12.0f);
    EXPECT_EQ(header.m_width, 8000);
    EXPECT_EQ(header.m_height, 6000);
    EXPECT_EQ(header.m_swfVersion, 7);
    EXPECT_EQ(header.m_compress, 1);
    EXPECT_EQ(header.m_actionScriptVersion, 2);
    EXPECT_EQ(header.m_soundRate, 44100);
    EXPECT_EQ(header.m_soundBitRate, 96);
    EXPECT_EQ(header.m_soundChannels, 2);
    EXPECT_EQ(header.m_jpegQuality, 95);

    const CTextDesc text;
    EXPECT_EQ(text.m_kind, kTextCharacter);
    EXPECT_EQ(std::make_tuple(text.m_selectable, text.m_showBorder, text.m_editable, text.m_lineType),
              std::make_tuple(1, 1, 1, 0));
    EXPECT_EQ(text.m_fontHeight, 600);
    EXPECT_EQ(text.m_alpha, 255);

    const CFrameDesc frame;
    EXPECT_EQ(frame.m_inBetween, 0);
    EXPECT_EQ(frame.m_frameNumber, 1);
    EXPECT_EQ(frame.m_sound, nullptr);
    EXPECT_EQ(frame.m_actionBytes, nullptr);

    const CButtonRecordDesc record;
    // Scales and multipliers of 1 with an addition of 0 leave a button record's character as it
    // is, so a caller sets just what should change.
    EXPECT_EQ(record.m_matrix.m_scaleX, 1.0f);
    EXPECT_EQ(record.m_matrix.m_scaleY, 1.0f);
    EXPECT_EQ(record.m_colorXform.m_alphaMult, 1.0);
    EXPECT_EQ(record.m_colorXform.m_redAdd, 0.0);

    const CSoundInfoDesc sound;
    EXPECT_EQ(std::make_tuple(sound.m_soundId, sound.m_syncCode, sound.m_noMultiple, sound.m_loopCount),
              std::make_tuple(0, 0, 0, 0));
    EXPECT_TRUE(CMovieDesc().m_header == nullptr);
}

TEST(SwfWriterMovieDescTest, VirtualOperationsTellSpritesAndClasses)
{
    CSpriteDesc sprite;
    EXPECT_EQ(sprite.IsSprite(), 1);
    EXPECT_EQ(sprite.IsClassSprite(), 0);
    // The answer follows the flag at the time of the call, so setting it after construction is
    // enough.
    sprite.m_classFlag = 1;
    EXPECT_EQ(sprite.IsClassSprite(), 1);
    const CShapeDesc shape;
    EXPECT_EQ(shape.IsSprite(), 0);
    EXPECT_EQ(shape.IsClassSprite(), 0);
}

// The inner scope destroys the movie while the list is still alive and g_deleted still points to
// it. Ending the scope is what triggers the deletions being tested.
TEST(SwfWriterMovieDescTest, DeletesDictionaryThenScenesLastFirst)
{
    std::vector<std::string> deleted;
    g_deleted = &deleted;
    {
        CMovieDesc movie;
        movie.m_header = std::make_unique<CMovieHeaderDesc>();
        movie.m_header->m_dictionary.push_back(std::make_unique<CNotingSprite>("symbol 1"));
        // A sound character goes through the same virtual destructor.
        movie.m_header->m_dictionary.push_back(std::unique_ptr<CCharacterDesc>(NewSoundObject()));
        movie.m_header->m_dictionary.push_back(std::make_unique<CNotingSprite>("symbol 3"));
        movie.m_scenes.push_back(std::make_unique<CNotingSprite>("scene 1"));
        movie.m_scenes.push_back(std::make_unique<CNotingSprite>("scene 2"));
    }
    // Cleared after the movie is gone, because the list is local and the pointer must not outlast
    // it.
    g_deleted = nullptr;
    // The sound between the two symbols leaves no note. A std::vector promises no order for
    // destroying its elements, so last first has to come from the description's own code.
    EXPECT_EQ(deleted, (std::vector<std::string>{"symbol 3", "symbol 1", "scene 2", "scene 1"}));
}
