/*
 * Ties number edits, sliders, a colour swatch and command links to the current movie.
 * UpdateFromMovie loads the controls without raising valueChanged, so a refresh is not written
 * back. In the other direction, an accepted edit or a picked colour ends in ApplyMovieProperties,
 * which sends the whole set of values together. The palette is a shared object, so the target set
 * in OpenColorPopup is what links a picked colour to this panel. Without a current movie neither
 * direction does anything.
 */
#include "panels/MoviePanel.h"

#include "editing/MovieProperties.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/MovieModel.h"
#include "panels/ColorPalatteDLG.h"
#include "panels/MycolorButton.h"
#include "panels/NumberEdit.h"
#include "panels/SliderStatic.h"
#include "resources/AppCommands.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace {

// The smallest step above zero at the edit's two decimals, so a rate of 0 lies below the range.
constexpr double kMinFrameRate = 0.01;
constexpr double kMaxFrameRate = 120.0;
constexpr int kMaxStageSize = 2880;

} // namespace

CProperties::CProperties(QWidget* parent) : CPropertyPanel(parent)
{
    AddKindColumn(tr("Main Movie"), CPicture::Movie);
    m_colorButton = new CMycolorButton(this);
    m_colorButton->setFixedSize(24, 20);
    m_colorButton->SetColor(0xFFFFFF);
    connect(m_colorButton, &QPushButton::clicked, this, &CProperties::OpenColorPopup);

    m_frameRate = new CNumberEdit(this);
    m_frameRate->SetDlgCtrlID(kEditFrameRate);
    m_frameRate->SetupDouble(12, kMinFrameRate, kMaxFrameRate, 2, kNumberModeDecimal, FALSE);
    m_frameRate->setMaximumWidth(56);
    m_width = AddIntEdit(kEditWidth, 1, kMaxStageSize, 400);
    m_height = AddIntEdit(kEditHeight, 1, kMaxStageSize, 300);

    m_grid->addWidget(AddLabel(tr("&Background:"), m_colorButton), 0, 0);
    m_grid->addWidget(m_colorButton, 0, 1, Qt::AlignLeft);
    m_grid->addWidget(AddLabel(tr("Frame &rate:"), m_frameRate), 1, 0);
    m_grid->addWidget(m_frameRate, 1, 1);
    // The slider gets whole steps from 1 to 120, while the edit goes down to 0.01; the edit's own
    // bounds are passed along as the last argument.
    m_grid->addWidget(AddSlider(m_frameRate, 1, 120, 12, {kMinFrameRate, kMaxFrameRate}), 1, 2);
    m_grid->addWidget(AddLabel(tr("&Width:"), m_width), 2, 0);
    m_grid->addWidget(m_width, 2, 1);
    m_grid->addWidget(AddSlider(m_width, 1, kMaxStageSize, 400), 2, 2);
    m_grid->addWidget(AddLabel(tr("&Height:"), m_height), 3, 0);
    m_grid->addWidget(m_height, 3, 1);
    m_grid->addWidget(AddSlider(m_height, 1, kMaxStageSize, 300), 3, 2);
    // Column 3 stays empty as a gap between the sliders and the links in column 4; the stretch on
    // column 5 and row 4 takes the spare space.
    m_grid->setColumnMinimumWidth(3, 40);

    const struct
    {
        const char* text;
        UINT command;
    } links[] = {{"Publish settings...", ID_PUBLISH_SETTINGS},
                 {"Export movie...", ID_EXPORT_MOVIE},
                 {"Publish...", ID_PUBLISH}};
    for (int i = 0; i < 3; ++i) {
        m_links[i] = new CLinkLabel(tr(links[i].text), this);
        // Copied into the lambda by value, because the links array is gone once the constructor
        // returns.
        const UINT command = links[i].command;
        connect(m_links[i], &CLinkLabel::clicked, this, [command] { SendToMainFrame(command); });
        m_grid->addWidget(m_links[i], i, 4);
    }
    m_grid->setColumnStretch(5, 1);
    m_grid->setRowStretch(4, 1);

    // One handler serves the three edits, since ApplyMovieProperties reads all of them whichever
    // one changed.
    for (CNumberEdit* edit : {m_frameRate, m_width, m_height})
        connect(edit, &CNumberEdit::valueChanged, this, [this] {
            SyncSliders();
            ApplyMovieProperties();
        });
    connect(CColorPalatteDLG::GetShared(), &CColorPalatteDLG::colorPicked, this, [this](int target, COLORREF color) {
        if (target != CColorPalatteDLG::kTargetMovieProperties)
            return;
        // The button must hold the new colour before ApplyMovieProperties runs, which reads it
        // back with GetColor.
        m_colorButton->SetColor(color);
        m_colorButton->update();
        ApplyMovieProperties();
    });
}

// Gives null for an id that is not an edit, kColorButton included; the swatch has its own getter.
CNumberEdit* CProperties::GetEdit(UINT id) const
{
    switch (id) {
    case kEditFrameRate: return m_frameRate;
    case kEditWidth: return m_width;
    case kEditHeight: return m_height;
    default: return nullptr;
    }
}

CLinkLabel* CProperties::GetLink(UINT id) const
{
    // The indexes follow the order of the links table in the constructor, so the two must change
    // together.
    switch (id) {
    case kLinkPublishSettings: return m_links[0];
    case kLinkExportMovie: return m_links[1];
    case kLinkPublish: return m_links[2];
    default: return nullptr;
    }
}

// Disabling the swatch also blocks Alt+B, because OpenColorPopup checks the button's state.
void CProperties::EnableControls(bool enable)
{
    for (QWidget* control : {static_cast<QWidget*>(m_frameRate), static_cast<QWidget*>(m_width),
                             static_cast<QWidget*>(m_height), static_cast<QWidget*>(m_colorButton)})
        control->setEnabled(enable);
    for (const auto& [slider, edit] : m_sliderEdits)
        slider->setEnabled(enable);
    for (CLinkLabel* link : m_links)
        link->SetLinkEnabled(enable);
}

void CProperties::UpdateFromMovie()
{
    const CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    // Two decimals, as the edit stores them: a later change of size or
    // colour must not cut the rate short.
    m_frameRate->SetupDouble(movie->m_frameRate, kMinFrameRate, kMaxFrameRate, 2, kNumberModeDecimal, FALSE);
    // SetupDouble neither checks the range nor notifies, so a size outside 1 to 2880 is still
    // loaded and nothing is applied to the movie.
    m_width->SetupDouble(movie->m_stageWidth, 1, kMaxStageSize, 0, kNumberModeInteger, FALSE);
    m_height->SetupDouble(movie->m_stageHeight, 1, kMaxStageSize, 0, kNumberModeInteger, FALSE);
    // Needed here because the silent loading above never reaches the valueChanged handler that
    // otherwise moves the sliders.
    SyncSliders();
    m_colorButton->SetColor(movie->m_backgroundColor);
    m_colorButton->update();
}

void CProperties::ApplyMovieProperties()
{
    const CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    const float frameRate = float(m_frameRate->GetValueText().ToQString().toDouble());
    // Takes the last stored texts, not what is half typed in another edit. toInt gives 0 for a
    // text with a decimal point, so the size edits have to hold plain integers.
    SetMovieProperties(movie->m_name, m_width->GetValueText().ToQString().toInt(),
                       m_height->GetValueText().ToQString().toInt(), frameRate, m_colorButton->GetColor());
}

void CProperties::OpenColorPopup()
{
    const CMovieModel* movie = GetCurrentMovie();
    // The shortcut arrives here without a click on the button, so its enabled state has to be
    // tested explicitly.
    if (!movie || !m_colorButton->isEnabled())
        return;
    CColorPalatteDLG* palette = CColorPalatteDLG::GetShared();
    palette->SetTarget(CColorPalatteDLG::kTargetMovieProperties);
    palette->ShowNoColorBox(false);
    // The button's geometry is relative to this panel, hence the panel's mapToGlobal; the point is
    // the button's top-right corner.
    const QPoint at = mapToGlobal(QPoint(m_colorButton->geometry().right(), m_colorButton->geometry().top()));
    palette->PlaceAt(at.x(), at.y());
    palette->SetColor(movie->m_backgroundColor);
    palette->show();
}

void CProperties::keyPressEvent(QKeyEvent* event)
{
    // The modifiers must be exactly Alt: Alt+Shift+B goes on to the base class.
    if (event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_B) {
        OpenColorPopup();
        return;
    }
    CPropertyPanel::keyPressEvent(event);
}
