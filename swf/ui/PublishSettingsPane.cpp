#include "swf/ui/PublishSettingsPane.h"

#include "model/movie/MovieModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QToolTip>
#include <QVBoxLayout>

#include <vector>

namespace {

const std::vector<int> kBitRates11025 = {8, 16, 24, 32, 40, 48, 56, 64};
const std::vector<int> kBitRates22050 = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
const std::vector<int> kBitRates44100 = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};

const std::vector<int>& BitRatesFor(int sampleRateItem)
{
    switch (sampleRateItem) {
    case 0: return kBitRates11025;
    case 1: return kBitRates22050;
    default: return kBitRates44100;
    }
}

// Selects the item whose text is exactly the number; false when none is.
bool SelectNumber(QComboBox* combo, int value)
{
    const int index = combo->findText(QString::number(value), Qt::MatchExactly);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    return true;
}

template <class T>
T* Named(T* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

constexpr int kDefaultBitRateItem = 3;

// A row label whose key letter moves the focus to the field; a label
// without a buddy would show its "&" as it stands.
QLabel* RowLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

} // namespace

CPublishSettingsPane::CPublishSettingsPane(QWidget* parent, CMovieModel* movie)
    : QDialog(parent)
    , m_swfVersion(Named(new QComboBox(this), 2006))
    , m_compress(Named(new QCheckBox(QStringLiteral("&Compress Movie"), this), 2007))
    , m_scriptVersion(Named(new QComboBox(this), 2008))
    , m_sampleRate(Named(new QComboBox(this), 2010))
    , m_bitRate(Named(new QComboBox(this), 2011))
    , m_qualitySlider(Named(new QSlider(Qt::Horizontal, this), 2009))
    , m_quality(Named(new QLineEdit(this), 1102))
    , m_mono(Named(new QRadioButton(QStringLiteral("M&ono"), this), 2012))
    , m_stereo(Named(new QRadioButton(QStringLiteral("S&tereo"), this), 2013))
    , m_movie(movie)
{
    setWindowTitle(QStringLiteral("Publish Settings"));
    m_swfVersion->addItems({QStringLiteral("Flash Player 6"), QStringLiteral("Flash Player 7")});
    m_scriptVersion->addItems({QStringLiteral("Action Script 1.0"), QStringLiteral("Action Script 2.0")});
    m_sampleRate->addItems({QStringLiteral("11025"), QStringLiteral("22050"), QStringLiteral("44100")});

    auto* layout = new QVBoxLayout(this);
    auto addGroup = [this, layout](const char* title) {
        auto* group = new QGroupBox(QString::fromUtf8(title), this);
        auto* form = new QFormLayout(group);
        layout->addWidget(group);
        return form;
    };
    QFormLayout* swf = addGroup("SWF");
    swf->addRow(QStringLiteral("&Version:"), m_swfVersion);
    swf->addRow(m_compress);
    addGroup("Action Script")->addRow(QStringLiteral("V&ersion:"), m_scriptVersion);
    auto* qualityRow = new QHBoxLayout;
    qualityRow->addWidget(m_qualitySlider, 1);
    qualityRow->addWidget(m_quality);
    m_quality->setMaximumWidth(60);
    addGroup("Image")->addRow(RowLabel(QStringLiteral("Default &JPEG quality:"), m_quality), qualityRow);
    QFormLayout* sound = addGroup("Sound");
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(m_sampleRate, 1);
    rateRow->addWidget(new QLabel(QStringLiteral("Hz"), this));
    sound->addRow(RowLabel(QStringLiteral("Sa&mple rate:"), m_sampleRate), rateRow);
    auto* bitRow = new QHBoxLayout;
    bitRow->addWidget(m_bitRate, 1);
    bitRow->addWidget(new QLabel(QStringLiteral("Kbps"), this));
    sound->addRow(RowLabel(QStringLiteral("B&it rate:"), m_bitRate), bitRow);
    auto* channels = new QHBoxLayout;
    channels->addWidget(m_mono);
    channels->addWidget(m_stereo);
    sound->addRow(channels);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The quality edit and its slider: integers 0 to 100, starting at 100.
    m_qualitySlider->setRange(0, 100);
    m_qualitySlider->setValue(100);
    m_quality->setText(QStringLiteral("100"));
    // The edit commits on Enter, not when it loses the focus.
    connect(m_quality, &QLineEdit::returnPressed, this, [this] {
        int quality = 0;
        if (ReadQuality(quality))
            m_qualitySlider->setValue(quality);
    });
    connect(m_qualitySlider, &QSlider::valueChanged, this,
            [this](int value) { m_quality->setText(QString::number(value)); });
    // While the slider is dragged the edit is disabled.
    connect(m_qualitySlider, &QSlider::sliderPressed, this, [this] { m_quality->setEnabled(false); });
    connect(m_qualitySlider, &QSlider::sliderReleased, this, [this] { m_quality->setEnabled(true); });
    connect(m_mono, &QRadioButton::clicked, this, [this] { m_stereoFlag = 0; });
    connect(m_stereo, &QRadioButton::clicked, this, [this] { m_stereoFlag = 1; });
    connect(m_sampleRate, &QComboBox::currentIndexChanged, this, [this] { RebuildBitRateList(); });
    LoadSettings();
}

void CPublishSettingsPane::LoadSettings()
{
    if (!m_movie) {
        m_swfVersion->setCurrentIndex(0);
        m_scriptVersion->setCurrentIndex(0);
        m_quality->setText(QStringLiteral("80"));
        m_qualitySlider->setValue(80);
        m_compress->setChecked(false);
        m_mono->setChecked(true);
        m_sampleRate->setCurrentIndex(0);
        RebuildBitRateList();
        m_bitRate->setCurrentIndex(kDefaultBitRateItem);
        return;
    }
    m_swfVersion->setCurrentIndex(m_movie->m_swfVersion == 7 ? 1 : 0);
    m_scriptVersion->setCurrentIndex(m_movie->m_actionScriptVersion == 2 ? 1 : 0);
    m_compress->setChecked(m_movie->m_compressMovie != 0);
    m_quality->setText(QString::number(m_movie->m_jpegQuality));
    m_qualitySlider->setValue(m_movie->m_jpegQuality);
    {
        const QSignalBlocker quiet(m_sampleRate);
        if (!SelectNumber(m_sampleRate, m_movie->m_soundSampleRate))
            m_sampleRate->setCurrentIndex(0);
    }
    RebuildBitRateList();
    if (!SelectNumber(m_bitRate, m_movie->m_soundBitRate))
        SelectNumber(m_bitRate, 32);
    m_stereoFlag = m_movie->m_stereo;
    (m_stereoFlag == 1 ? m_stereo : m_mono)->setChecked(true);
}

void CPublishSettingsPane::RebuildBitRateList()
{
    const QString kept = m_bitRate->currentIndex() >= 0 ? m_bitRate->currentText() : m_bitRate->itemText(0);
    const int rateItem = m_sampleRate->currentIndex();
    if (rateItem < 0) {
        m_sampleRate->setCurrentIndex(0);
        return;
    }
    m_bitRate->clear();
    for (int rate : BitRatesFor(rateItem))
        m_bitRate->addItem(QString::number(rate));
    const int index = m_bitRate->findText(kept, Qt::MatchExactly);
    m_bitRate->setCurrentIndex(index >= 0 ? index : rateItem == 2 ? 0 : kDefaultBitRateItem);
}

bool CPublishSettingsPane::ReadQuality(int& quality) const
{
    bool number = false;
    quality = m_quality->text().trimmed().toInt(&number);
    return number && quality >= 0 && quality <= 100;
}

void CPublishSettingsPane::SaveSettings()
{
    if (!m_movie)
        return;
    int quality = 0;
    ReadQuality(quality);
    m_movie->m_swfVersion = m_swfVersion->currentIndex() + 6;
    m_movie->m_actionScriptVersion = m_scriptVersion->currentIndex() == 1 ? 2 : 1;
    m_movie->m_compressMovie = m_compress->isChecked() ? 1 : 0;
    m_movie->m_jpegQuality = quality;
    m_movie->m_soundSampleRate = m_sampleRate->currentText().toInt();
    m_movie->m_soundBitRate = m_bitRate->currentText().toInt();
    m_movie->m_stereo = m_stereoFlag;
}

void CPublishSettingsPane::accept()
{
    int quality = 0;
    if (!ReadQuality(quality)) {
        // The edit's balloon; the dialog stays open.
        QToolTip::showText(m_quality->mapToGlobal(QPoint(0, m_quality->height())),
                           QStringLiteral("Please enter an integer between 0 and 100."), m_quality);
        m_quality->setFocus();
        m_quality->selectAll();
        return;
    }
    SaveSettings();
    QDialog::accept();
}
