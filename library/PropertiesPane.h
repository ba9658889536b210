#pragma once

// The Properties dialog of a library bitmap or sound (CPropertiesPane): its
// name and source path, facts about the picture or the sound, and its export
// compression. Update shows the facts of another source file; OK applies
// everything as one undo step. A source that cannot be read changes nothing.

#include "platform/String.h"
#include "platform/Types.h"

#include <QDialog>

class CBitmapItem;
class CMovieModel;
class CNumberEdit;
class CSliderStatic;
class CSoundItem;
class CSoundObject;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CPropertiesPane : public QDialog
{
public:
    explicit CPropertiesPane(QWidget* parent = nullptr);

    // Exactly one, before the dialog runs.
    void SetBitmap(CBitmapItem* bitmap, CMovieModel* movie);
    void SetSound(CSoundItem* sound, CMovieModel* movie);

    void OnBrowse();
    void OnUpdate();
    void OnOK();

    // The controls, for the pane's callers and tests.
    QLineEdit* GetNameEdit() const { return m_name; }
    QLineEdit* GetPathEdit() const { return m_path; }
    QComboBox* GetFormatCombo() const { return m_format; }
    QRadioButton* GetRadio(UINT id) const;
    CNumberEdit* GetQualityEdit() const { return m_quality; }
    QComboBox* GetSampleRateCombo() const { return m_sampleRate; }
    QComboBox* GetBitRateCombo() const { return m_bitRate; }
    // The information statics 2050-2052 (bitmap) and 2055, 2056, 2059, 2060
    // (sound).
    QString GetInfo(UINT id) const;

    // The bit rates offered at a sample rate, in kbit/s.
    static std::vector<int> BitRatesFor(int sampleRate);

private:
    void SetupBitmapMode();
    void SetupSoundMode();
    void ShowImageInfo(const QImage& image, qint64 encodedBytes);
    void ShowSoundInfo(const CSoundObject& sound);
    void OnSelChangeFormat();
    void OnSelChangeSampleRate();
    void OnQualityRadio(UINT id);
    void OnSoundRadio(UINT id);
    void EnableCustomSound(bool enable);
    // Applies to the item; false (the reason told) when nothing may change.
    bool ApplyBitmap();
    bool ApplySound();

    CBitmapItem* m_bitmap = nullptr;
    CSoundItem* m_sound = nullptr;
    CMovieModel* m_movie = nullptr;
    QLineEdit* m_name;
    QLineEdit* m_path;
    QGroupBox* m_imageInfo;
    QGroupBox* m_imageExport;
    QGroupBox* m_soundInfo;
    QGroupBox* m_soundExport;
    QLabel* m_info[7];
    QComboBox* m_format;
    QRadioButton* m_originalJpeg;
    QRadioButton* m_customQuality;
    QRadioButton* m_documentQuality;
    QRadioButton* m_originalMp3;
    QRadioButton* m_customSound;
    QRadioButton* m_mono;
    QRadioButton* m_stereo;
    CNumberEdit* m_quality;
    CSliderStatic* m_slider;
    QComboBox* m_sampleRate;
    QComboBox* m_bitRate;
    // The compression controls as they opened: while they still show it,
    // OK keeps the item's own settings (a bitmap that follows the movie's
    // quality keeps following it).
    QString CompressionShown() const;
    QString m_openedCompression;
};
