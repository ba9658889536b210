#pragma once

// The preview area at the top of the Library pane (CLibraryPreview): the
// selected symbol plays in the SWF player control from a temporary movie
// built for it, a bitmap is painted by CImageCtr, a sound is loaded into the
// sound player and played with the Play/Stop button. Exactly one of the
// player, the image control and the "No preview available" text shows. The
// Back Color button sets the background of symbol and bitmap previews.
//
// Nothing here reads the movie after a preview is made but a refresh of
// the symbol shown: the image control and the sound player keep their own
// copies, and the pane stops every preview before an item goes and after
// each rebuild of the movie, so that a refresh finds the movie it was made
// from.

#include "editing/LibraryTreeCommands.h"
#include "panels/StaticEdit.h"
#include "platform/RegisteredMessages.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CColorPalatteDLG;
class CImageCtr;
class CMovieModel;
class CShockwaveflash;
class CSoundPlayer;
class QHBoxLayout;
class QPushButton;

class CLibraryPreview : public QWidget
{
public:
    explicit CLibraryPreview(QWidget* parent = nullptr);
    ~CLibraryPreview() override;

    // Shows the item's preview; a folder or no item shows the text.
    void ShowItemPreview(CMovieModel* movie, CLibraryItemKey item);
    // Stops and drops the sound, the picture and the symbol shown.
    void StopPreview();
    // Builds the symbol shown again and shows it where it changed.
    void RefreshSymbolPreview();

    void OnPlayStop();
    void OnBackColor();
    void OnBackColorChosen(COLORREF color);
    // Reads the sound graph's waiting events.
    void OnGraphNotify();

    CShockwaveflash* GetPlayer() const { return m_player; }
    CImageCtr* GetImageCtr() const { return m_image; }
    CStaticEdit* GetNoPreview() const { return m_noPreview; }
    QPushButton* GetPlayStopButton() const { return m_playStop; }
    QPushButton* GetBackColorButton() const { return m_backColor; }
    CSoundPlayer* GetSoundPlayer() const { return m_soundPlayer.get(); }
    bool IsPlaying() const { return m_playing; }
    // The temporary movie of the symbol shown; empty when none.
    const CString& GetPreviewFile() const { return m_previewFile; }
    // 0x00RRGGBB.
    int GetBackgroundColor() const { return m_backgroundColor; }

    // The views' height above the row; the views alone give way below it.
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    // A symbol or a text, which the player shows.
    bool ShowsSymbol() const;
    // The temporary movie of the item; empty when it cannot be built.
    CString BuildSymbolMovie() const;
    void PreviewSymbol();
    void ShowSymbolMovie();
    void ShowBitmapPreview();
    void ShowSoundPreview();
    void ShowNoPreview();
    void Show(QWidget* shown);
    void StartPlayback();
    void StopPlayback();
    void PlaySymbolPreview();
    void StopSymbolPreview();
    // A symbol kind whose timeline the player runs (group, clip, graphic)
    // and that has more than one frame.
    bool IsPlayableSymbol() const;
    void ResetPreview();
    void SetPlaying(bool playing);
    void DeletePreviewFile();
    void ShowIdleMovie();

    CShockwaveflash* m_player;
    CImageCtr* m_image;
    CStaticEdit* m_noPreview;
    QPushButton* m_playStop;
    QPushButton* m_backColor;
    // The Play / Back Color row below the views.
    QHBoxLayout* m_buttons;
    CMovieModel* m_movie = nullptr;
    CLibraryItemKey m_item;
    CString m_previewFile;
    int m_backgroundColor = 0xFFFFFF;
    bool m_playing = false;
    std::unique_ptr<CSoundPlayer> m_soundPlayer;
    QPointer<CColorPalatteDLG> m_palette;
    CMessageMap m_messages;
};
