#include "swf/ui/PublishSettingsPane.h"

#include "model/movie/MovieModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <map>

namespace {

// A label shows its "&" as a key letter only when it has a buddy; without
// one the user reads "Sa&mple rate:".
TEST(PublishSettings, KeyLettersOfTheLabelsLeadToTheirFields)
{
    CMovieModel movie;
    CPublishSettingsPane pane(nullptr, &movie);
    std::map<QString, QWidget*> buddies;
    for (const QLabel* label : pane.findChildren<QLabel*>()) {
        if (!QString(label->text()).remove(QStringLiteral("&&")).contains('&'))
            continue;
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString() << " shows a literal &";
        buddies[label->text()] = label->buddy();
    }
    EXPECT_EQ(buddies[QStringLiteral("Sa&mple rate:")], pane.GetSampleRate());
    EXPECT_EQ(buddies[QStringLiteral("B&it rate:")], pane.GetBitRate());
    EXPECT_EQ(buddies[QStringLiteral("Default &JPEG quality:")], pane.findChild<QLineEdit*>(QStringLiteral("1102")));
}

TEST(PublishSettings, LoadSelectsWhatTheListsOffer)
{
    struct Case
    {
        int sampleRate;
        int bitRate;
        const char* shownRate;
        const char* shownBitRate;
    };
    const Case cases[] = {
        {11025, 96, "11025", "32"},  // 96 is not offered at 11025
        {22050, 144, "22050", "144"},
        {44100, 320, "44100", "320"},
        {48000, 64, "11025", "64"},  // an unlisted rate falls back to 11025
        {44100, 8, "44100", "32"},
    };
    for (const Case& c : cases) {
        CMovieModel movie;
        movie.m_soundSampleRate = c.sampleRate;
        movie.m_soundBitRate = c.bitRate;
        CPublishSettingsPane pane(nullptr, &movie);
        EXPECT_EQ(pane.GetSampleRate()->currentText(), c.shownRate) << c.sampleRate << "/" << c.bitRate;
        EXPECT_EQ(pane.GetBitRate()->currentText(), c.shownBitRate) << c.sampleRate << "/" << c.bitRate;
    }
}

TEST(PublishSettings, ChangingTheSampleRateKeepsOrResetsTheBitRate)
{
    struct Case
    {
        int fromRate;
        int fromBitRate;
        int toItem;
        const char* bitRate;
    };
    const Case cases[] = {
        {22050, 144, 2, "32"}, // not at 44100: item 0
        {44100, 320, 0, "32"}, // not at 11025: item 3
        {11025, 64, 2, "64"},  // kept
        {44100, 160, 1, "160"},
    };
    for (const Case& c : cases) {
        CMovieModel movie;
        movie.m_soundSampleRate = c.fromRate;
        movie.m_soundBitRate = c.fromBitRate;
        CPublishSettingsPane pane(nullptr, &movie);
        pane.GetSampleRate()->setCurrentIndex(c.toItem);
        EXPECT_EQ(pane.GetBitRate()->currentText(), c.bitRate) << c.fromRate << " -> item " << c.toItem;
    }
    CMovieModel movie;
    movie.m_soundSampleRate = 44100;
    CPublishSettingsPane pane(nullptr, &movie);
    EXPECT_EQ(pane.GetBitRate()->count(), 14);
    pane.GetSampleRate()->setCurrentIndex(0);
    EXPECT_EQ(pane.GetBitRate()->count(), 8);
}

TEST(PublishSettings, RoundTripAndTheMappedFields)
{
    CMovieModel movie;
    movie.m_swfVersion = 5;
    movie.m_actionScriptVersion = 3;
    movie.m_compressMovie = 7;
    movie.m_jpegQuality = 55;
    movie.m_soundSampleRate = 22050;
    movie.m_soundBitRate = 48;
    movie.m_stereo = 1;
    {
        CPublishSettingsPane pane(nullptr, &movie);
        EXPECT_EQ(pane.GetSwfVersion()->currentText(), "Flash Player 6");
        EXPECT_EQ(pane.GetActionScriptVersion()->currentIndex(), 0);
        EXPECT_TRUE(pane.GetCompress()->isChecked());
        EXPECT_EQ(pane.GetQualityEdit()->text(), "55");
        EXPECT_EQ(pane.GetQualitySlider()->value(), 55);
        EXPECT_TRUE(pane.GetStereo()->isChecked());
        pane.accept();
    }
    EXPECT_EQ(movie.m_swfVersion, 6);
    EXPECT_EQ(movie.m_actionScriptVersion, 1);
    EXPECT_EQ(movie.m_compressMovie, 1);
    EXPECT_EQ(movie.m_jpegQuality, 55);
    EXPECT_EQ(movie.m_soundSampleRate, 22050);
    EXPECT_EQ(movie.m_soundBitRate, 48);
    EXPECT_EQ(movie.m_stereo, 1);

    CPublishSettingsPane pane(nullptr, &movie);
    pane.GetSwfVersion()->setCurrentIndex(1);
    pane.GetActionScriptVersion()->setCurrentIndex(1);
    pane.GetCompress()->setChecked(false);
    pane.GetMono()->click();
    pane.GetQualityEdit()->setText("90");
    pane.GetSampleRate()->setCurrentIndex(2);
    pane.accept();
    EXPECT_EQ(movie.m_swfVersion, 7);
    EXPECT_EQ(movie.m_actionScriptVersion, 2);
    EXPECT_EQ(movie.m_compressMovie, 0);
    EXPECT_EQ(movie.m_jpegQuality, 90);
    EXPECT_EQ(movie.m_soundSampleRate, 44100);
    EXPECT_EQ(movie.m_soundBitRate, 48); // offered at 44100 too
    EXPECT_EQ(movie.m_stereo, 0);
}

TEST(PublishSettings, BadQualityKeepsTheDialogAndCancelChangesNothing)
{
    CMovieModel movie;
    CPublishSettingsPane pane(nullptr, &movie);
    pane.show();
    pane.GetSwfVersion()->setCurrentIndex(0);
    for (const char* quality : {"101", "-1", "abc", ""}) {
        pane.GetQualityEdit()->setText(quality);
        pane.accept();
        EXPECT_TRUE(pane.isVisible()) << quality;
        EXPECT_EQ(movie.m_swfVersion, 7) << quality;
    }
    pane.GetQualityEdit()->setText("100");
    pane.reject();
    EXPECT_EQ(movie.m_swfVersion, 7);
    EXPECT_EQ(movie.m_jpegQuality, 80);

    // Without a movie the defaults show and OK writes nothing.
    CPublishSettingsPane empty(nullptr, nullptr);
    EXPECT_EQ(empty.GetQualityEdit()->text(), "80");
    EXPECT_EQ(empty.GetBitRate()->currentText(), "32");
    EXPECT_TRUE(empty.GetMono()->isChecked());
}

} // namespace
