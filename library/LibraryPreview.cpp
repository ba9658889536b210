/*
 * Shows the chosen library item in one of three stacked views and runs the Play/Stop and Back
 * Color buttons below them. ShowItemPreview clears the former preview, keeps the movie and item
 * key, then branches on the key's type: symbols and texts go through a temporary SWF file, bitmaps
 * to the image control, sounds as bytes into a sound graph. That file belongs to m_previewFile,
 * and the player is moved off it before it is deleted. m_playing decides what the next button
 * press does and is changed through SetPlaying. A sound that ends by itself reports back as a
 * window message, which event() passes on to OnGraphNotify.
 */
#include "library/LibraryPreview.h"

#include "library/ImageCtr.h"
#include "library/LibraryStrings.h"
#include "library/SoundFile.h"
#include "library/sound/SoundPlayer.h"
#include "model/geometry/DrawColor.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SoundItem.h"
#include "panels/ColorPalatteDLG.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/media/MediaResults.h"
#include "platform/ui/StandardIcons.h"
#include "swf/export/PreviewBuilder.h"
#include "swf/ui/ShockwaveFlash.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// What the player loads to show no symbol; no such file is ever made.
const char* const kIdleMovie = "not swf preview.swf";
// The timeline path that the frame count, TPlay and TStopPlay all address; Play and Stop act on
// the main timeline apart from it.
const char* const kTarget = "/symbol";
// The height the views ask for above the Play / Back Color row.
constexpr int kViewHeight = 100;

// The preview's 0x00RRGGBB and the palette's COLORREF (red low) are the
// same three bytes in the other order.
COLORREF SwapRedBlue(int color)
{
    // Orange 0xFF8000 gives 0xFF | 0x8000 | 0 = 0x0080FF. Swapping twice gives the first value
    // back, so the one function serves both directions; bits above the low 24 are dropped.
    return COLORREF(((color >> 16) & 0xFF) | (color & 0xFF00) | ((color & 0xFF) << 16));
}

// A file that cannot be opened counts as different, so a refresh then replaces the preview instead
// of keeping it. The sizes are compared first, which spares reading both files when they differ.
bool SameFileBytes(const CString& a, const CString& b)
{
    QFile first(a.ToQString()), second(b.ToQString());
    return first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly) && first.size() == second.size()
        && first.readAll() == second.readAll();
}

} // namespace

CLibraryPreview::CLibraryPreview(QWidget* parent)
    : QWidget(parent),
      m_player(new CShockwaveflash(this)),
      m_image(new CImageCtr(this)),
      m_noPreview(new CStaticEdit(this)),
      m_playStop(new QPushButton(this)),
      m_backColor(new QPushButton(LibraryText(IDS_BACK_COLOR), this)),
      m_buttons(new QHBoxLayout)
{
    m_player->SetMenu(false);
    // The text, centred, on the area's white.
    auto* noPreviewText = new QLabel(LibraryText(IDS_NO_PREVIEW), m_noPreview);
    noPreviewText->setAlignment(Qt::AlignCenter);
    auto* noPreviewLayout = new QVBoxLayout(m_noPreview);
    noPreviewLayout->setContentsMargins(0, 0, 0, 0);
    noPreviewLayout->addWidget(noPreviewText);
    m_playStop->setToolTip(LibraryText(IDS_PLAY_STOP));
    // The label has no ampersand mnemonic, so it can serve as the tip unchanged.
    m_backColor->setToolTip(m_backColor->text());
    m_buttons->addWidget(m_playStop);
    m_buttons->addWidget(m_backColor);
    m_buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The row keeps its height and the views take what is left above it:
    // the picture and the player down to nothing, the text down to its own
    // height.
    for (QWidget* view : {static_cast<QWidget*>(m_player), static_cast<QWidget*>(m_image)})
        view->setSizePolicy(view->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    // All three views get the same stretch, but hidden widgets take no room in a layout, so the
    // one shown fills the whole area above the row.
    for (QWidget* view : {static_cast<QWidget*>(m_player), static_cast<QWidget*>(m_image),
                          static_cast<QWidget*>(m_noPreview)})
        layout->addWidget(view, 1);
    layout->addLayout(m_buttons);
    connect(m_playStop, &QPushButton::clicked, this, [this] { OnPlayStop(); });
    connect(m_backColor, &QPushButton::clicked, this, [this] { OnBackColor(); });
    // The notification reaches this handler through event() and the message map; the graph's
    // events are then read in OnGraphNotify, not from the message's parameters.
    m_messages.On(kSoundPlayerNotify, [this](WPARAM, LPARAM) {
        OnGraphNotify();
        return LRESULT(0);
    });
    Show(m_noPreview);
    // Also gives the Play button its first icon, by way of SetPlaying.
    StopPreview();
}

CLibraryPreview::~CLibraryPreview()
{
    // The graph's threads end before the pane they post to.
    m_soundPlayer.reset();
    DeletePreviewFile();
}

QSize CLibraryPreview::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    // With a spacing of 6 and a row 24 high this asks for at least 100 + 6 + 24 = 130; a larger
    // hint from the layout stands.
    hint.setHeight(std::max(hint.height(), kViewHeight + layout()->spacing() + m_buttons->sizeHint().height()));
    return hint;
}

bool CLibraryPreview::event(QEvent* event)
{
    // A message the map handles ends here; every other event must still reach QWidget, or painting
    // and layout would stop working.
    return m_messages.Dispatch(event) || QWidget::event(event);
}

void CLibraryPreview::Show(QWidget* shown)
{
    for (QWidget* view : {static_cast<QWidget*>(m_player), static_cast<QWidget*>(m_image),
                          static_cast<QWidget*>(m_noPreview)})
        view->setVisible(view == shown);
}

void CLibraryPreview::SetPlaying(bool playing)
{
    // Changes the flag and the icon and nothing else: callers start or stop the media themselves.
    m_playing = playing;
    m_playStop->setIcon(StandardIcon(style(), playing ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
}

void CLibraryPreview::ShowIdleMovie()
{
    m_player->Zoom(0);
    m_player->SetMovie(kIdleMovie);
    m_player->Stop();
}

void CLibraryPreview::StopPreview()
{
    // Leaves m_item, m_previewFile and the visible view as they are, so callers choose the view
    // and delete the file afterwards.
    if (m_soundPlayer) {
        m_soundPlayer->Stop();
        m_soundPlayer.reset();
    }
    // White is the same number in both byte orders, so it needs no SwapRedBlue.
    m_image->SetImage(QImage(), 0xFFFFFF);
    ShowIdleMovie();
    SetPlaying(false);
}

void CLibraryPreview::DeletePreviewFile()
{
    if (!m_previewFile.IsEmpty())
        QFile::remove(m_previewFile.ToQString());
    // The path is cleared even if the removal failed: an empty path is how the other methods know
    // that no temporary movie is held.
    m_previewFile.Empty();
}

void CLibraryPreview::ShowItemPreview(CMovieModel* movie, CLibraryItemKey item)
{
    // Stopping comes first because it loads the idle movie in place of the temporary one, which is
    // deleted next.
    StopPreview();
    DeletePreviewFile();
    m_movie = movie;
    // Without a movie the key is dropped too, since the bitmap and sound branches use m_movie
    // without testing it.
    m_item = movie ? item : CLibraryItemKey{};
    if (m_item.type == CElementRef::Bitmap)
        ShowBitmapPreview();
    else if (m_item.type == CElementRef::Sound)
        ShowSoundPreview();
    else if (ShowsSymbol())
        PreviewSymbol();
    else
        ShowNoPreview();
}

void CLibraryPreview::ShowNoPreview()
{
    StopPreview();
    Show(m_noPreview);
}

bool CLibraryPreview::ShowsSymbol() const
{
    // Text is named on its own beside the symbol kinds: it is built into a movie like them, but
    // IsPlayableSymbol leaves it out, so it stays still.
    return m_movie && (CElementRef::IsSymbolKind(m_item.type) || m_item.type == CElementRef::Text);
}

CString CLibraryPreview::BuildSymbolMovie() const
{
    // Needs a movie, which ShowsSymbol has checked for both ways in. The caller owns the file
    // returned and must keep its path or remove it.
    CElementInst* symbol = m_movie->FindLibrarySymbol(m_item.id);
    // Made exclusively in the private temporary folder; a preview that
    // cannot be built leaves no file.
    if (!symbol)
        return CString();
    // A new name each time lets a refresh build its movie beside the one still loaded and compare
    // the two.
    const CString path = CreateUniqueTempFile(GetTempDir(), "~preview", "swf");
    if (!path.IsEmpty() && BuildPreviewSwf(m_movie, symbol, path.GetString()) == 1)
        return path;
    if (!path.IsEmpty())
        QFile::remove(path.ToQString());
    return CString();
}

void CLibraryPreview::RefreshSymbolPreview()
{
    if (!ShowsSymbol())
        return;
    const CString path = BuildSymbolMovie();
    // The same movie again leaves the player as it is, playing or not.
    const bool same = path.IsEmpty() ? m_previewFile.IsEmpty()
                                     : !m_previewFile.IsEmpty() && SameFileBytes(path, m_previewFile);
    // Two missing movies count as the same, and so do two files with equal bytes. A build that
    // fails where a file was shown before counts as a change, and the player then shows the
    // not-available text.
    if (same) {
        if (!path.IsEmpty())
            QFile::remove(path.ToQString());
        return;
    }
    // The new path is stored after DeletePreviewFile, which would otherwise remove the movie just
    // built and clear its path.
    StopPreview();
    DeletePreviewFile();
    m_previewFile = path;
    ShowSymbolMovie();
}

void CLibraryPreview::PreviewSymbol()
{
    // Overwrites the path without deleting a file, so the former one must be gone already, as
    // ShowItemPreview sees to.
    m_previewFile = BuildSymbolMovie();
    ShowSymbolMovie();
}

void CLibraryPreview::ShowSymbolMovie()
{
    // Without a file the player shows that there is no preview.
    Show(m_player);
    m_player->Zoom(0);
    m_player->SetBackgroundColor(m_backgroundColor);
    m_player->SetMovie(m_previewFile.IsEmpty() ? LoadResString(IDS_NOT_AVAILABLE_PREVIEW) : m_previewFile);
    // The first frame shows until Play.
    StopSymbolPreview();
}

void CLibraryPreview::ShowBitmapPreview()
{
    const CBitmapItem* bitmap = m_movie->FindBitmap(m_item.id);
    // An id that is not found gives an empty image on the chosen background. The image control
    // takes a COLORREF, hence the swap.
    m_image->SetImage(bitmap ? bitmap->GetImage() : QImage(), SwapRedBlue(m_backgroundColor));
    Show(m_image);
}

void CLibraryPreview::ShowSoundPreview()
{
    m_soundPlayer.reset();
    const CSoundItem* sound = m_movie->FindSound(m_item.id);
    const CSoundObject* object = sound ? sound->GetInstance() : nullptr;
    // MP3 plays as it is, any other sound through its WAVE form.
    auto bytes = std::make_shared<std::vector<BYTE>>();
    CString error;
    // When there is no sound object or its bytes cannot be made, m_soundPlayer stays null and Play
    // does nothing. If just the graph fails, the player object remains and StartPlayback still
    // calls Play on it.
    if (object && SoundFileBytes(*object, *bytes, &error)) {
        m_soundPlayer = std::make_unique<CSoundPlayer>();
        if (m_soundPlayer->CreateGraph()) {
            m_soundPlayer->LoadFromMemory(SoundBytes(std::move(bytes)));
            m_soundPlayer->SetNotifyWindow(this);
        }
    }
    Show(m_noPreview);
}

bool CLibraryPreview::IsPlayableSymbol() const
{
    // Asks the player about the movie it has loaded, so the answer counts only after SetMovie. The
    // type is tested first, and a total of 1 frame leaves nothing to run.
    const int type = m_item.type;
    return (type == CElementRef::Group || type == CElementRef::MovieClip || type == CElementRef::Graphic)
        && m_player->TGetPropertyNum(kTarget, CShockwaveflash::kPropertyTotalFrames) > 1;
}

void CLibraryPreview::PlaySymbolPreview()
{
    if (!IsPlayableSymbol())
        return;
    m_player->Play();
    m_player->TPlay(kTarget);
}

void CLibraryPreview::StopSymbolPreview()
{
    if (!IsPlayableSymbol())
        return;
    // The main timeline and the symbol's own run separately, so each is stopped, just as
    // PlaySymbolPreview starts both.
    m_player->Stop();
    m_player->TStopPlay(kTarget);
}

void CLibraryPreview::OnPlayStop()
{
    if (!m_item.type)
        return;
    if (m_playing)
        StopPlayback();
    else
        StartPlayback();
}

void CLibraryPreview::StartPlayback()
{
    if (m_item.type == CElementRef::Sound) {
        // Nothing plays: the button keeps offering Play.
        if (!m_soundPlayer)
            return;
        if (!m_soundPlayer->Play()) {
            // The item is looked up for its name alone; if it is no longer found, the message
            // shows an empty name.
            const CSoundItem* sound = m_movie ? m_movie->FindSound(m_item.id) : nullptr;
            ShowStringMessage(MB_OK | MB_ICONEXCLAMATION, IDS_SOUND_CANNOT_PLAY,
                              sound ? sound->m_name.GetString() : "");
            return;
        }
    } else {
        PlaySymbolPreview();
    }
    SetPlaying(true);
}

void CLibraryPreview::StopPlayback()
{
    if (m_item.type == CElementRef::Sound) {
        // The sound player is kept with its loaded sound, so the next press can go on without
        // building the graph again.
        if (m_soundPlayer)
            m_soundPlayer->Pause();
    } else {
        StopSymbolPreview();
    }
    SetPlaying(false);
}

void CLibraryPreview::ResetPreview()
{
    // Unlike StopPreview this keeps the sound player object, which OnGraphNotify is still working
    // with when it calls here.
    if (m_item.type == CElementRef::Sound) {
        if (m_soundPlayer)
            m_soundPlayer->Stop();
    } else if (m_item.type == CElementRef::Bitmap) {
        m_image->SetImage(QImage(), 0xFFFFFF);
    } else {
        ShowIdleMovie();
    }
    SetPlaying(false);
}

void CLibraryPreview::OnGraphNotify()
{
    IMediaEventEx* events = m_soundPlayer ? m_soundPlayer->GetMediaEvent() : nullptr;
    if (!events)
        return;
    long code = 0;
    LONG_PTR param1 = 0, param2 = 0;
    // A timeout of 0 polls without waiting. The loop empties the queue, as one notification may
    // stand for several events.
    while (events->GetEvent(&code, &param1, &param2, 0) == S_OK) {
        // The parameters must be freed for each event received; after this the code alone is used.
        events->FreeEventParams(code, param1, param2);
        if (code == EC_COMPLETE) {
            // Ended by itself: the next Play starts from the beginning.
            m_soundPlayer->Pause();
            m_soundPlayer->SetPosition(0.0);
            m_soundPlayer->Stop();
            SetPlaying(false);
        } else if (code == EC_USERABORT || code == EC_ERRORABORT) {
            ResetPreview();
            return;
        }
    }
}

void CLibraryPreview::OnBackColor()
{
    // One palette is made on first use and connected once, so a pick is not handled twice. The
    // QPointer turns null if the dialog is destroyed, and the next press makes a new one.
    if (!m_palette) {
        m_palette = new CColorPalatteDLG(this);
        connect(m_palette, &CColorPalatteDLG::colorPicked, this,
                [this](int, COLORREF color) { OnBackColorChosen(color); });
    }
    m_palette->SetTarget(CColorPalatteDLG::kTargetLibrary);
    m_palette->ShowNoColorBox(false);
    // The button's bottom right corner in screen coordinates: for a button of 80 by 24, its local
    // point (80, 24).
    const QPoint corner = m_backColor->mapToGlobal(QPoint(m_backColor->width(), m_backColor->height()));
    m_palette->PlaceAt(corner.x(), corner.y());
    m_palette->SetColor(SwapRedBlue(m_backgroundColor));
    m_palette->show();
}

void CLibraryPreview::OnBackColorChosen(COLORREF color)
{
    // The palette's pure red 0x0000FF is stored as 0xFF0000. Later previews start from this field.
    m_backgroundColor = int(SwapRedBlue(int(color)));
    QPalette palette = m_backColor->palette();
    palette.setColor(QPalette::Button, ToQColor(color));
    m_backColor->setPalette(palette);
    m_backColor->update();
    // Both views are updated whichever is showing, each in its own byte order: the player takes
    // the stored value, the image control the COLORREF as picked.
    m_player->SetBackgroundColor(m_backgroundColor);
    m_image->SetBackColor(color);
}
