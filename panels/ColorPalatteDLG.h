#pragma once

// CColorPalatteDLG: the pop-up colour picker that the colour buttons open.
// It shows 252 swatches, a preview box, a hex edit, a button for the system
// colour dialog and, for the colour mixer, a no-colour button. Hovering
// previews a colour (outside the pop-up the screen pixel under the mouse); a
// click or Enter picks it and colorPicked delivers it with the pop-up's
// target, so that the receivers that share one pop-up can tell their picks
// apart. The pop-up hides itself when picked, on Escape and when the user
// clicks outside it.
//
// An opener sets the target, the no-colour box, the colour and the place
// every time it opens the pop-up, then shows it:
//     CColorPalatteDLG* palette = CColorPalatteDLG::GetShared();
//     connect(palette, &CColorPalatteDLG::colorPicked, this, &Pane::OnColorPicked, Qt::UniqueConnection);
//     palette->SetTarget(CColorPalatteDLG::kTargetTransform);
//     palette->ShowNoColorBox(false);
//     palette->SetColor(tint);
//     palette->PlaceAt(corner.x(), corner.y());
//     palette->show();

#include "panels/HexColorEdit.h"
#include "platform/Types.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CColorPalatteDLG : public QWidget
{
    Q_OBJECT

public:
    // Receivers of a picked colour.
    enum Target
    {
        kTargetColorMixer = 1,
        kTargetTransform = 2,
        kTargetLibrary = 4,
        kTargetMovieProperties = 5,
        kTargetTextProperties = 6,
        kTargetOwner = 7,
    };

    // The owner receives the picks of targets 4 and 7 while it exists; the
    // pop-up is a top-level window of its own either way.
    explicit CColorPalatteDLG(QWidget* owner = nullptr);

    // The one instance that the colour mixer, the Transform pane and the movie
    // panel share, created on first use. Keep it in a QPointer (or ask again):
    // when it is destroyed the next call makes a new one.
    static CColorPalatteDLG* GetShared();

    void SetTarget(int target) { m_target = target; }
    int GetTarget() const { return m_target; }
    void ShowNoColorBox(bool show);
    bool IsNoColorBoxShown() const { return m_noColorBoxShown; }
    // Sets the current colour, which is also what Enter picks until another
    // colour is previewed; returns the previous current colour.
    COLORREF SetColor(COLORREF color);
    COLORREF GetColor() const { return m_currentColor; }
    COLORREF GetPreviewColor() const { return m_previewColor; }
    int GetSelectedSwatch() const { return m_selectedSwatch; }
    // Moves the pop-up to the screen point, kept on the screen.
    void PlaceAt(int x, int y);

    // The system colour dialog: TRUE with the chosen colour on OK. Tests
    // replace it; returns the previous runner.
    using ColorDialogRunner = std::function<bool(QWidget* parent, COLORREF initial, COLORREF& chosen)>;
    static ColorDialogRunner SetColorDialogRunner(ColorDialogRunner runner);

    // Button rectangles in client coordinates (edges inclusive).
    QRect ColorDialogButtonRect() const;
    QRect NoColorButtonRect() const;
    CHexColorEdit* GetHexEdit() const { return m_hexEdit; }

signals:
    void colorPicked(int target, COLORREF color);
    // The colour mixer's no-colour button: the active stroke or fill is off.
    void noColorPicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Preview(COLORREF color);
    void SelectSwatch(int index);
    void Deliver(COLORREF color);
    void PickFromColorDialog();
    void PickNoColor();
    void OnHexEdited(const QString& text);
    bool ReadScreenPixel(QPoint global, COLORREF& color) const;

    QPointer<QWidget> m_owner;
    COLORREF m_currentColor = 0;
    COLORREF m_previewColor = 0;
    int m_selectedSwatch = -1;
    int m_target = 0;
    bool m_noColorBoxShown = false;
    bool m_dialogButtonRaised = true;
    bool m_noColorButtonRaised = true;
    CHexColorEdit* m_hexEdit;
};
