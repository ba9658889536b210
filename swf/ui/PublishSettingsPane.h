#pragma once

// The "Publish Settings" dialog: per movie, the SWF and ActionScript
// versions, compression, the default JPEG quality of bitmaps, and the sample
// rate, bit rate and channels of sounds. OK writes the controls into the
// movie; Cancel leaves it as it was.

#include <QDialog>

class CMovieModel;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSlider;

class CPublishSettingsPane : public QDialog
{
public:
    CPublishSettingsPane(QWidget* parent, CMovieModel* movie);

    void LoadSettings();
    void SaveSettings();
    // Refills the bit-rate list for the selected sample rate, keeping the
    // selected bit rate when the new list offers it.
    void RebuildBitRateList();
    void accept() override;

    QComboBox* GetSwfVersion() const { return m_swfVersion; }
    QCheckBox* GetCompress() const { return m_compress; }
    QComboBox* GetActionScriptVersion() const { return m_scriptVersion; }
    QComboBox* GetSampleRate() const { return m_sampleRate; }
    QComboBox* GetBitRate() const { return m_bitRate; }
    QSlider* GetQualitySlider() const { return m_qualitySlider; }
    QLineEdit* GetQualityEdit() const { return m_quality; }
    QRadioButton* GetMono() const { return m_mono; }
    QRadioButton* GetStereo() const { return m_stereo; }

private:
    // The quality as an integer of 0..100; false when the edit holds none.
    bool ReadQuality(int& quality) const;

    QComboBox* m_swfVersion;
    QCheckBox* m_compress;
    QComboBox* m_scriptVersion;
    QComboBox* m_sampleRate;
    QComboBox* m_bitRate;
    QSlider* m_qualitySlider;
    QLineEdit* m_quality;
    QRadioButton* m_mono;
    QRadioButton* m_stereo;
    CMovieModel* m_movie;
    int m_stereoFlag = 0;
};
