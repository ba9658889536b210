/*
 * Edits the name, source file and export compression of one library bitmap or sound. SetBitmap or
 * SetSound must come before the dialog is used: it hides the other kind's groups, fills the
 * controls and keeps a text snapshot of the compression choices. The handlers then change controls
 * alone. OnOK opens an edit scope in which ApplyBitmap or ApplySound compares the controls with
 * the item and the snapshot and writes back what differs; a false result keeps the dialog open.
 * From then on a null m_bitmap means that a sound is being edited.
 */
#include "library/PropertiesPane.h"

#include "editing/EditScope.h"
#include "editing/LibraryNameChecks.h"
#include "library/LibraryStrings.h"
#include "library/SoundImport.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SoundItem.h"
#include "mordalen/Mordalen.h"
#include "panels/ColorMixerStrings.h"
#include "panels/NumberEdit.h"
#include "panels/PanelStrings.h"
#include "panels/SliderStatic.h"
#include "platform/Messages.h"
#include "platform/ui/FileDialogs.h"
#include "swf/import/SwfImportStrings.h"
#include "veltharn/UndoCaptionIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPixelFormat>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Positions in the m_info label array. GetInfo maps the control ids onto them.
enum InfoIndex { Dimensions, Size, Depth, Rate, Channels, BitRate, Duration };

const int kSampleRates[] = {11025, 22050, 44100};
// This value is in each of the lists that BitRatesFor returns, so looking it up after a change of
// sample rate succeeds. Keep that true when the lists change.
constexpr int kFallbackBitRate = 32;

using SoundObjectPtr = std::unique_ptr<CSoundObject, void (*)(CSoundObject*)>;

// The file as a bitmap whose picture decodes; null, with the file and the
// reason in the error, when it cannot be.
std::unique_ptr<CBitmapItem> LoadBitmapFile(const CString& path, CString* error)
{
    std::unique_ptr<CBitmapItem> item = CreateBitmapItemFromFile(path, error);
    // An item can be created although its picture does not decode, so the picture is tested too.
    // The reason is read from the item and must be fetched before reset destroys it.
    if (item && item->GetImage().isNull()) {
        *error = path + ": " + item->GetLastError();
        item.reset();
    }
    return item;
}

// The bits a pixel of the picture carries: padding and an alpha channel
// that is not used do not count, so that a picture without transparency
// read into 32-bit pixels is 24 bits deep.
int BitsPerPixel(const QImage& image)
{
    const QPixelFormat format = image.pixelFormat();
    // For these pictures the image's own depth is the answer: one with 8-bit palette indexes shows
    // 8.
    if (format.colorModel() == QPixelFormat::Indexed || format.colorModel() == QPixelFormat::Grayscale
        || format.colorModel() == QPixelFormat::Alpha)
        return image.depth();
    // An RGB32 picture has 32 bits a pixel, 8 of them ignored alpha, which gives 24. With ARGB32
    // the alpha is used, nothing is subtracted, and the result is 32.
    const int unusedAlpha = format.alphaUsage() == QPixelFormat::IgnoresAlpha ? format.alphaSize() : 0;
    return int(format.bitsPerPixel()) - unusedAlpha;
}

// A new sound object with the file imported at 44100 Hz, 96 kbit/s, stereo;
// null when the file cannot be imported.
SoundObjectPtr ImportSoundFile(const CString& path, const SoundSettings& settings)
{
    // The object comes from NewSoundObject and has to go back through FreeSoundObject, so the
    // pointer carries that deleter. A failed import frees it at once; otherwise the caller owns
    // it.
    SoundObjectPtr sound(NewSoundObject(), FreeSoundObject);
    if (!ImportSound(sound.get(), &settings, path))
        sound.reset();
    return sound;
}


} // namespace

// The bit rates in kbit/s offered for a sample rate. Any rate other than 11025 and 22050 gets the
// last list, which is the one for 44100 and has nothing below 32.
std::vector<int> CPropertiesPane::BitRatesFor(int sampleRate)
{
    if (sampleRate == 11025)
        return {8, 16, 24, 32, 40, 48, 56, 64};
    if (sampleRate == 22050)
        return {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    return {32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320};
}

// Builds the controls of both modes. The dialog is not usable yet: m_documentQuality has no place
// in a layout, and the info labels and bit rate list are empty until one of the setup methods
// runs.
CPropertiesPane::CPropertiesPane(QWidget* parent)
    : QDialog(parent),
      m_name(new QLineEdit(this)),
      m_path(new QLineEdit(this)),
      m_imageInfo(new QGroupBox(LibraryText(IDS_PROP_IMAGE_INFO), this)),
      m_imageExport(new QGroupBox(LibraryText(IDS_PROP_IMAGE_EXPORT), this)),
      m_soundInfo(new QGroupBox(LibraryText(IDS_PROP_SOUND_INFO), this)),
      m_soundExport(new QGroupBox(LibraryText(IDS_PROP_SOUND_EXPORT), this)),
      m_format(new QComboBox(this)),
      m_originalJpeg(new QRadioButton(LibraryText(IDS_PROP_ORIGINAL_JPEG), this)),
      m_customQuality(new QRadioButton(LibraryText(IDS_PROP_CUSTOM_QUALITY), this)),
      m_documentQuality(new QRadioButton(LibraryText(IDS_PROP_DOCUMENT_QUALITY), this)),
      m_originalMp3(new QRadioButton(LibraryText(IDS_PROP_ORIGINAL_MP3), this)),
      m_customSound(new QRadioButton(LibraryText(IDS_PROP_CUSTOM_SOUND), this)),
      m_mono(new QRadioButton(LibraryText(IDS_PROP_MONO), this)),
      m_stereo(new QRadioButton(LibraryText(IDS_PROP_STEREO), this)),
      m_quality(new CNumberEdit(this)),
      m_slider(new CSliderStatic(this)),
      m_sampleRate(new QComboBox(this)),
      m_bitRate(new QComboBox(this))
{
    setWindowTitle(LibraryText(IDS_PROPERTIES_TITLE));
    for (QLabel*& info : m_info)
        info = new QLabel(this);
    // The compression radios follow the dialog's own rules, not Qt's.
    for (QRadioButton* radio : {m_originalJpeg, m_customQuality, m_documentQuality, m_originalMp3, m_customSound})
        radio->setAutoExclusive(false);
    // The order matters: the code elsewhere takes index 0 for JPEG and 1 for PNG.
    m_format->addItems({LibraryText(IDS_PROP_JPEG), LibraryText(IDS_PROP_PNG)});
    for (int rate : kSampleRates)
        m_sampleRate->addItem(QString::number(rate));

    auto* browse = new QPushButton(LibraryText(IDS_PROP_BROWSE), this);
    auto* update = new QPushButton(LibraryText(IDS_PROP_UPDATE), this);
    // A label's "&" marks the key that reaches its control.
    auto label = [this](UINT textId, QWidget* control) {
        auto* shown = new QLabel(LibraryText(textId), this);
        shown->setBuddy(control);
        return shown;
    };
    auto* source = new QGridLayout;
    source->addWidget(label(IDS_PROP_NAME, m_name), 0, 0);
    source->addWidget(m_name, 0, 1, 1, 2);
    source->addWidget(label(IDS_PROP_PATH, m_path), 1, 0);
    source->addWidget(m_path, 1, 1);
    source->addWidget(browse, 1, 2);
    source->addWidget(update, 2, 2);

    auto* imageInfo = new QFormLayout(m_imageInfo);
    imageInfo->addRow(LibraryText(IDS_PROP_DIMENSIONS), m_info[Dimensions]);
    imageInfo->addRow(LibraryText(IDS_PROP_SIZE), m_info[Size]);
    imageInfo->addRow(LibraryText(IDS_PROP_DEPTH), m_info[Depth]);
    auto* imageExport = new QVBoxLayout(m_imageExport);
    auto* format = new QFormLayout;
    format->addRow(LibraryText(IDS_PROP_FORMAT), m_format);
    imageExport->addLayout(format);
    // SetupBitmapMode later inserts m_documentQuality at position 2 of this layout, between this
    // radio and the custom quality row. Adding an entry above here would shift that place.
    imageExport->addWidget(m_originalJpeg);
    auto* custom = new QHBoxLayout;
    custom->addWidget(m_customQuality);
    custom->addWidget(m_quality);
    custom->addWidget(m_slider);
    imageExport->addLayout(custom);

    auto* soundInfo = new QFormLayout(m_soundInfo);
    soundInfo->addRow(LibraryText(IDS_PROP_SAMPLE_RATE_INFO), m_info[Rate]);
    soundInfo->addRow(LibraryText(IDS_PROP_CHANNELS), m_info[Channels]);
    soundInfo->addRow(LibraryText(IDS_PROP_BIT_RATE_INFO), m_info[BitRate]);
    soundInfo->addRow(LibraryText(IDS_PROP_DURATION), m_info[Duration]);
    auto* soundExport = new QVBoxLayout(m_soundExport);
    soundExport->addWidget(m_originalMp3);
    soundExport->addWidget(m_customSound);
    auto* customSound = new QGridLayout;
    customSound->addWidget(label(IDS_PROP_SAMPLE_RATE, m_sampleRate), 0, 0);
    customSound->addWidget(m_sampleRate, 0, 1);
    customSound->addWidget(new QLabel(LibraryText(IDS_PROP_HZ), this), 0, 2);
    customSound->addWidget(label(IDS_PROP_BIT_RATE, m_bitRate), 1, 0);
    customSound->addWidget(m_bitRate, 1, 1);
    customSound->addWidget(new QLabel(LibraryText(IDS_PROP_KBPS), this), 1, 2);
    // Mono and stereo get a parent widget of their own. They keep Qt's automatic exclusivity,
    // which works among radios with the same parent, so one of the pair goes off when the other is
    // clicked.
    auto* channels = new QWidget(this);
    auto* channelsLayout = new QHBoxLayout(channels);
    channelsLayout->setContentsMargins(0, 0, 0, 0);
    channelsLayout->addWidget(m_mono);
    channelsLayout->addWidget(m_stereo);
    customSound->addWidget(channels, 2, 1);
    soundExport->addLayout(customSound);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(source);
    for (QGroupBox* box : {m_imageInfo, m_imageExport, m_soundInfo, m_soundExport})
        layout->addWidget(box);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(update, &QPushButton::clicked, this, [this] { OnUpdate(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so the
    // setup methods call these handlers themselves where they need the effect. The same goes for
    // the clicked signals below and setChecked.
    connect(m_format, &QComboBox::activated, this, [this] { OnSelChangeFormat(); });
    connect(m_sampleRate, &QComboBox::activated, this, [this] { OnSelChangeSampleRate(); });
    // The numbers are control ids, the same ones that GetRadio accepts.
    connect(m_originalJpeg, &QRadioButton::clicked, this, [this] { OnQualityRadio(2012); });
    connect(m_customQuality, &QRadioButton::clicked, this, [this] { OnQualityRadio(2013); });
    connect(m_documentQuality, &QRadioButton::clicked, this, [this] { OnQualityRadio(2014); });
    connect(m_originalMp3, &QRadioButton::clicked, this, [this] { OnSoundRadio(2015); });
    connect(m_customSound, &QRadioButton::clicked, this, [this] { OnSoundRadio(2016); });
}

// Gives null for an id that is not one of the radios.
QRadioButton* CPropertiesPane::GetRadio(UINT id) const
{
    switch (id) {
    case 2012: return m_originalJpeg;
    case 2013: return m_customQuality;
    case 2014: return m_documentQuality;
    case 2015: return m_originalMp3;
    case 2016: return m_customSound;
    case 2017: return m_mono;
    case 2018: return m_stereo;
    default: return nullptr;
    }
}

// Gives an empty text for an id that has no info label, and also for a label that was never
// filled.
QString CPropertiesPane::GetInfo(UINT id) const
{
    switch (id) {
    case 2050: return m_info[Dimensions]->text();
    case 2051: return m_info[Size]->text();
    case 2052: return m_info[Depth]->text();
    case 2055: return m_info[Rate]->text();
    case 2056: return m_info[Channels]->text();
    case 2059: return m_info[BitRate]->text();
    case 2060: return m_info[Duration]->text();
    default: return {};
    }
}

// Both pointers are kept without ownership and are used at once, so neither may be null, and both
// must stay valid while the dialog is in use.
void CPropertiesPane::SetBitmap(CBitmapItem* bitmap, CMovieModel* movie)
{
    m_bitmap = bitmap;
    m_movie = movie;
    SetupBitmapMode();
}

// The sound must not be null. It is kept without ownership and written to when OK is pressed.
void CPropertiesPane::SetSound(CSoundItem* sound, CMovieModel* movie)
{
    m_sound = sound;
    m_movie = movie;
    SetupSoundMode();
}

void CPropertiesPane::SetupBitmapMode()
{
    m_soundInfo->hide();
    m_soundExport->hide();
    // One radio serves both modes: here it is the third JPEG choice.
    static_cast<QVBoxLayout*>(m_imageExport->layout())->insertWidget(2, m_documentQuality);
    m_name->setText(m_bitmap->m_name.ToQString());
    m_path->setText(m_bitmap->m_path.ToQString());
    const int documentQuality = m_movie->m_jpegQuality;
    // The number field starts with the movie's quality. It keeps that value for a lossless bitmap
    // or one that follows the document; a quality of the bitmap's own replaces it below.
    m_quality->SetupDouble(documentQuality, 0, 100, 0, 0, FALSE);
    m_slider->Setup(0, 100, documentQuality, m_quality, TRUE);
    ShowImageInfo(m_bitmap->GetImage(), m_bitmap->GetDataSize());
    const CBitmapExportSettings& settings = m_bitmap->m_exportSettings;
    if (settings.IsLossless()) {
        m_format->setCurrentIndex(1);
        // A lossless bitmap has no JPEG choice to show, so document quality is checked as the one
        // to start from if the user switches to JPEG. The handler call then disables the JPEG
        // controls, since setting the index does not trigger it.
        m_documentQuality->setChecked(true);
        OnSelChangeFormat();
    } else {
        m_format->setCurrentIndex(0);
        // A bitmap that follows the movie's quality shows that choice.
        const bool document = settings.m_useDocumentQuality != 0;
        // Quality 100 stands for the original JPEG, and ApplyBitmap writes 100 for that radio. A
        // stored 80 shows as custom with 80 in the field, whereas a custom 100 shows as original
        // the next time.
        const bool original = !document && settings.m_quality == 100;
        m_originalJpeg->setChecked(original);
        m_customQuality->setChecked(!document && !original);
        m_documentQuality->setChecked(document);
        if (!document)
            m_quality->SetInt(settings.m_quality, FALSE, FALSE);
        // The slider follows the field after the field has its final value, whichever case set it.
        m_slider->SetPos(m_quality->GetInt());
        m_quality->setEnabled(m_customQuality->isChecked());
        m_slider->setEnabled(m_customQuality->isChecked());
    }
    // The snapshot has to come last. Taken before the controls are settled, it would differ from
    // the untouched dialog, and OK would rewrite the settings.
    m_openedCompression = CompressionShown();
}

// Puts the state of the compression controls into one text, so that a single comparison tells
// whether the user changed something. Seven radio flags come first, then the format index,
// quality, sample rate and bit rate: a JPEG with custom quality 80 begins "0100000 0 80". The
// controls of the hidden mode are included, but they stay the same while the dialog is open and so
// do not disturb the comparison.
QString CPropertiesPane::CompressionShown() const
{
    QString shown;
    for (const QRadioButton* radio : {m_originalJpeg, m_customQuality, m_documentQuality, m_originalMp3, m_customSound,
                                      m_mono, m_stereo})
        shown += radio->isChecked() ? '1' : '0';
    return shown + QStringLiteral(" %1 %2 %3 %4")
                       .arg(m_format->currentIndex())
                       .arg(m_quality->text(), m_sampleRate->currentText(), m_bitRate->currentText());
}

void CPropertiesPane::ShowImageInfo(const QImage& image, qint64 encodedBytes)
{
    m_info[Dimensions]->setText(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height()));
    // A kb is 1024 bytes here, shown with one decimal: 1536 bytes give "1.5 kb".
    m_info[Size]->setText(QStringLiteral("%1 kb").arg(double(encodedBytes) / 1024.0, 0, 'f', 1));
    m_info[Depth]->setText(QStringLiteral("%1 bpp").arg(BitsPerPixel(image)));
}

void CPropertiesPane::SetupSoundMode()
{
    m_imageInfo->hide();
    m_imageExport->hide();
    static_cast<QVBoxLayout*>(m_soundExport->layout())->insertWidget(0, m_documentQuality);
    m_name->setText(m_sound->m_name.ToQString());
    m_path->setText(m_sound->m_path.ToQString());
    // Without sound data the info labels stay blank.
    if (const CSoundObject* object = m_sound->GetInstance())
        ShowSoundInfo(*object);
    // A sound that has no format yet shows the default settings.
    const SoundSettings format = m_sound->GetFormat() ? *m_sound->GetFormat() : SoundSettings();
    const int rateIndex = m_sampleRate->findText(QString::number(format.m_sampleRate), Qt::MatchStartsWith);
    // A sample rate that is not in the list gives -1 and shows as the first entry, 11025.
    m_sampleRate->setCurrentIndex(std::max(rateIndex, 0));
    // The bit rate list depends on the sample rate, so it must be refilled before the sound's own
    // bit rate is looked up in it.
    OnSelChangeSampleRate();
    const int bitIndex = m_bitRate->findText(QString::number(format.m_kbps));
    m_bitRate->setCurrentIndex(std::max(bitIndex, 0));
    (format.m_channels == 1 ? m_mono : m_stereo)->setChecked(true);
    // MP3 data alone is not enough: a path ending in .wav, in any letter case, rules the original
    // MP3 choice out.
    const bool mp3 = m_sound->GetInstance() && m_sound->GetInstance()->m_formatCode == kSoundFormatMp3
        && !m_sound->m_path.ToQString().endsWith(QLatin1String(".wav"), Qt::CaseInsensitive);
    m_originalMp3->setEnabled(mp3);
    const int code = m_sound->m_compression;
    // Code 0 is shown like OwnProperties. A code that matches none of the three leaves all these
    // radios off.
    m_originalMp3->setChecked(code == 0 || code == CSoundItem::OwnProperties);
    m_customSound->setChecked(code == CSoundItem::CustomFormat);
    m_documentQuality->setChecked(code == CSoundItem::MovieSettings);
    // A source that is not MP3 has no MP3 quality of its own to keep.
    if (!mp3 && m_originalMp3->isChecked()) {
        m_originalMp3->setChecked(false);
        m_documentQuality->setChecked(true);
    }
    EnableCustomSound(m_customSound->isChecked());
    // The snapshot includes the switch to document quality made just above. Pressing OK without
    // touching the compression therefore leaves the stored code alone, even where the radio shown
    // does not match it.
    m_openedCompression = CompressionShown();
}

void CPropertiesPane::ShowSoundInfo(const CSoundObject& sound)
{
    // The imported file's own format where it is known; the export settings
    // say what the movie gets.
    const bool source = sound.m_sourceRate > 0;
    // A positive source rate decides for rate, channels and bit rate together, so the labels never
    // mix the source file's facts with those of the stored data.
    const int bitRate = source ? sound.m_sourceBitRate : sound.m_bitRate;
    m_info[Rate]->setText(QStringLiteral("%1 Hz").arg(source ? sound.m_sourceRate : sound.m_sampleRate));
    m_info[Channels]->setText(QString::number(source ? sound.m_sourceChannels : sound.m_stereoFlag ? 2 : 1));
    // The division drops the remainder: 128000 gives "128 Kbps", and anything below 1000, such as
    // an unknown 0, gives dashes.
    m_info[BitRate]->setText(bitRate / 1000 ? QStringLiteral("%1 Kbps").arg(bitRate / 1000) : QStringLiteral(" --"));
    // The duration uses the stored sample count with the stored rate, even when the source format
    // is shown above: 441000 samples at 44100 Hz are 10.0 s. A rate of 0 gives 0.0 instead of a
    // division by zero.
    const double seconds = sound.m_sampleRate > 0 ? double(sound.m_sampleCount) / sound.m_sampleRate : 0.0;
    m_info[Duration]->setText(QStringLiteral("%1 s").arg(seconds, 0, 'f', 1));
}

// The controls keep their values while disabled, so returning to custom sound finds the earlier
// choice.
void CPropertiesPane::EnableCustomSound(bool enable)
{
    for (QWidget* control : {static_cast<QWidget*>(m_sampleRate), static_cast<QWidget*>(m_bitRate),
                             static_cast<QWidget*>(m_mono), static_cast<QWidget*>(m_stereo)})
        control->setEnabled(enable);
}

void CPropertiesPane::OnQualityRadio(UINT id)
{
    // With Qt's exclusivity switched off, a click on a checked radio unchecks it. Setting all
    // three from the id turns it on again and the others off.
    m_originalJpeg->setChecked(id == 2012);
    m_customQuality->setChecked(id == 2013);
    m_documentQuality->setChecked(id == 2014);
    // For a sound, this is reached through the document quality radio, the one both modes share.
    // The two sound radios then have to go off, and the custom controls with them.
    if (m_bitmap) {
        m_quality->setEnabled(id == 2013);
        m_slider->setEnabled(id == 2013);
    } else {
        m_originalMp3->setChecked(false);
        m_customSound->setChecked(false);
        EnableCustomSound(false);
    }
}

// The counterpart of OnQualityRadio for the two choices that only sounds have; it clears the
// shared document quality radio.
void CPropertiesPane::OnSoundRadio(UINT id)
{
    m_documentQuality->setChecked(false);
    m_originalMp3->setChecked(id == 2015);
    m_customSound->setChecked(id == 2016);
    EnableCustomSound(id == 2016);
}

// Choosing PNG disables the JPEG radios but leaves their checks, so a return to JPEG restores the
// choice. The quality field and slider are enabled for JPEG when neither of the other two choices
// is checked.
void CPropertiesPane::OnSelChangeFormat()
{
    const bool jpeg = m_format->currentIndex() == 0;
    for (QWidget* radio : {m_originalJpeg, m_customQuality, m_documentQuality})
        radio->setEnabled(jpeg);
    const bool custom = jpeg && !m_originalJpeg->isChecked() && !m_documentQuality->isChecked();
    m_quality->setEnabled(custom);
    m_slider->setEnabled(custom);
}

void CPropertiesPane::OnSelChangeSampleRate()
{
    // The text must be read before clear empties the box. A bit rate that the new list also has is
    // kept: going from 44100 to 22050 keeps 160, while 192 is not offered there and becomes 32. On
    // the first call the text is empty, so 32 is chosen.
    const QString previous = m_bitRate->currentText();
    m_bitRate->clear();
    for (int kbps : BitRatesFor(m_sampleRate->currentText().toInt()))
        m_bitRate->addItem(QString::number(kbps));
    const int kept = m_bitRate->findText(previous);
    m_bitRate->setCurrentIndex(kept >= 0 ? kept : m_bitRate->findText(QString::number(kFallbackBitRate)));
}

// Puts the chosen path into the field and nothing more; the file is read by Update or OK. An empty
// result leaves the field as it was.
void CPropertiesPane::OnBrowse()
{
    CFileDialogRequest request;
    request.parent = this;
    request.filter = LoadResString(m_bitmap ? IDS_MIXER_IMAGE_FILTER : IDS_SOUND_FILES_FILTER);
    request.title = LoadResString(m_bitmap ? IDS_IMPORT_IMAGE : IDS_IMPORT_SOUND_TITLE);
    const CString path = ShowFileDialog(request);
    if (!path.IsEmpty())
        m_path->setText(path.ToQString());
}

void CPropertiesPane::OnUpdate()
{
    const CString path = CString::FromQString(m_path->text());
    if (m_bitmap) {
        if (path.IsEmpty()) {
            AfxMessageBox(IDS_ENTER_IMAGE_PATH);
            return;
        }
        CString error;
        // The trial item exists for reading the facts and is destroyed when this block ends, so
        // the library's bitmap is not touched.
        const std::unique_ptr<CBitmapItem> trial = LoadBitmapFile(path, &error);
        if (!trial) {
            AfxMessageBox((LoadResString(IDS_FAILED_TO_IMPORT_FILE) + "\n\n" + error).GetString(),
                          MB_OK | MB_ICONERROR);
            // After a failure the field goes back to the path the bitmap still has, so a following
            // OK does not try the bad file again.
            m_path->setText(m_bitmap->m_path.ToQString());
            return;
        }
        ShowImageInfo(trial->GetImage(), trial->GetDataSize());
        return;
    }
    // Only the facts are shown: the item changes with OK. The import work
    // tells which file failed.
    if (const SoundObjectPtr sound = ImportSoundFile(path, SoundSettings()))
        ShowSoundInfo(*sound);
}

void CPropertiesPane::OnOK()
{
    // A name of blanks counts as empty. The apply methods trim the name in the same way before
    // they store it.
    if (m_name->text().trimmed().isEmpty()) {
        AfxMessageBox(IDS_ENTER_A_NAME);
        m_name->setFocus();
        return;
    }
    // The quality is checked while its field is enabled, which means custom JPEG. In the other
    // cases its value is not written, so it must not block OK.
    if (m_bitmap && m_quality->isEnabled() && !m_quality->Validate(0))
        return;
    {
        // The scope must be open before the apply methods run, because they fetch it with
        // CEditScope::Current and use it without a null test. The inner block ends it before the
        // dialog is accepted. Where they return false, they have not yet called Changed.
        CEditScope scope(UNDO_CAPTION_LIBRARY_PROPERTIES);
        if (!(m_bitmap ? ApplyBitmap() : ApplySound()))
            return;
    }
    accept();
}

// Returns false in one case, when a new path cannot be loaded. The path is compared exactly as
// typed, without trimming, so an added blank counts as a new source.
bool CPropertiesPane::ApplyBitmap()
{
    const CString name = CString::FromQString(m_name->text().trimmed());
    const CString path = CString::FromQString(m_path->text());
    CEditScope* scope = CEditScope::Current();
    if (path != m_bitmap->m_path) {
        // Reloading drops the old picture first: the new source is tried
        // on its own, and nothing changes when it cannot be read.
        CString error;
        const std::unique_ptr<CBitmapItem> trial = LoadBitmapFile(path, &error);
        if (!trial || !m_bitmap->Reload(name, path)) {
            // If the trial failed, the error text is already filled. If the trial worked, the
            // failure came from Reload, and the reason is held by the library's own item.
            if (trial)
                error = m_bitmap->GetLastError();
            AfxMessageBox((LoadResString(IDS_LOAD_IMAGE_FAILED) + "\n\n" + error).GetString(), MB_OK | MB_ICONERROR);
            m_path->setText(m_bitmap->m_path.ToQString());
            return false;
        }
        scope->Changed();
    } else if (name != m_bitmap->m_name) {
        // Reload takes the name along with the path, so a change of name needs its own step only
        // when the path stayed the same.
        m_bitmap->SetNameAndPath(name.GetString(), path.GetString());
        scope->Changed();
    }
    if (CompressionShown() != m_openedCompression) {
        CBitmapExportSettings& settings = m_bitmap->m_exportSettings;
        // PNG is tested first because the JPEG radios keep their checks while PNG is selected. The
        // last case, with neither of the other radios checked, follows the document's quality.
        if (m_format->currentIndex() == 1)
            settings.SetLossless();
        else if (m_originalJpeg->isChecked())
            settings.SetJpegQuality(100);
        else if (m_customQuality->isChecked())
            settings.SetJpegQuality(m_quality->GetInt());
        else
            settings.SetJpegDocumentQuality();
        scope->Changed();
    }
    // The refresh is requested even if nothing changed. Changed, called above for each real
    // difference, is what reports an edit.
    scope->Refresh(EditRefresh::Display | EditRefresh::Stage | EditRefresh::Explorer | EditRefresh::Library
                   | EditRefresh::Mixer);
    return true;
}

// The steps depend on their order: new data and its format come first, then the compression
// choices, which may replace that format, and last the name and path. The item's old path has to
// survive until the end, because both path comparisons read it.
bool CPropertiesPane::ApplySound()
{
    const CString name = CString::FromQString(m_name->text().trimmed());
    const CString path = CString::FromQString(m_path->text());
    CEditScope* scope = CEditScope::Current();
    // The default settings serve twice: the file is imported with them, and they are then stored
    // as the format of the new data.
    const SoundSettings imported;
    SoundObjectPtr replacement(nullptr, FreeSoundObject);
    if (path != m_sound->m_path) {
        replacement = ImportSoundFile(path, imported);
        // The sound keeps its data, its name and its path: the user, told
        // by the import work which file failed, may try another or cancel.
        if (!replacement)
            return false;
        // Calling release hands the object over, so the local pointer no longer frees it on
        // return.
        m_sound->SetInstance(replacement.release());
        m_sound->SetFormat(imported.m_sampleRate, imported.m_kbps, imported.m_channels);
        scope->Changed();
    }
    if (CompressionShown() != m_openedCompression) {
        if (m_customSound->isChecked()) {
            m_sound->m_compression = CSoundItem::CustomFormat;
            // This comes after the format set by an import, so custom values win: with a new file
            // and custom 22050, 64 and mono, the sound ends with those three.
            m_sound->SetFormat(m_sampleRate->currentText().toInt(), m_bitRate->currentText().toInt(),
                               m_mono->isChecked() ? 1 : 2);
        } else if (m_originalMp3->isChecked()) {
            m_sound->m_compression = CSoundItem::OwnProperties;
        } else if (m_documentQuality->isChecked()) {
            // If none of the three radios is checked, the stored code stays as it is.
            m_sound->m_compression = CSoundItem::MovieSettings;
        }
        scope->Changed();
    }
    // The path is part of this test, so a newly imported file is recorded here even when the name
    // is unchanged.
    if (name != m_sound->m_name || path != m_sound->m_path) {
        m_sound->SetNameAndPath(name, path);
        scope->Changed();
    }
    scope->Refresh(EditRefresh::Display | EditRefresh::Stage | EditRefresh::Explorer | EditRefresh::Library);
    return true;
}
