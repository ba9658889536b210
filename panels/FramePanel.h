#pragma once

// CProperties2: the Properties pane's frame panel. It shows the motion-tween
// settings and the sound of the keyframe that owns the selected frame, and
// hands each user change to ApplyFrameSettings: the sound to the keyframe at
// the playhead, the tween settings to the selected frames, one undo step.
// Filling the panel from a selection changes nothing in the movie.

#include "editing/EditingViews.h"
#include "panels/PropertyPanel.h"

class CNumberEdit;
class QCheckBox;
class QComboBox;
class QToolButton;

class CProperties2 : public CPropertyPanel, public CFramePropertiesBase
{
    Q_OBJECT

public:
    enum ControlId : UINT
    {
        kEditMoveEase = 1087,
        kEditScaleEase = 1088,
        kEditRotateEase = 1089,
        kEditColorEase = 1090,
        kEditTurns = 1091,
        kEditLoopCount = 1093,
        kTweenBox = 1107,
        kMoveList = 1110,
        kScaleList = 1111,
        kRotateList = 1112,
        kColorList = 1113,
        kSoundList = 1115,
        kImportSoundButton = 1116,
        kSyncList = 1117,
        kLoopBox = 1119,
        kEffectList = 1120,
    };
    // The rotate list's entries.
    enum RotateKind { kRotateNone = 0, kRotateAuto = 1, kRotateCw = 2, kRotateCcw = 3 };
    static constexpr int kMaxLoops = 50;

    explicit CProperties2(QWidget* parent = nullptr);

    void EnableControls(bool enable) override;
    void ShowTweenSettings(bool tween, int moveKind, int moveEase, int rotateKind, int rotateEase, int turns,
                           int scaleKind, int scaleEase, int colorKind, int colorEase) override;
    void ShowFrameSound(const CFrameSound& sound) override;
    CTweenSettings ReadTweenSettings() const override;
    void SetTweenBox(bool ticked) override;
    int GetSelectedSoundId() const override;
    void UpdateTweenControls() override;

    // The sound list anew for the current movie, selecting that sound.
    void FillSoundList(int soundId);
    // Import Sound: the chosen files go to the library, the keyframe keeps
    // its sound.
    void ImportSound();
    // The panel's values into the movie.
    void Apply();

    CNumberEdit* GetEdit(UINT id) const;
    QComboBox* GetList(UINT id) const;
    QCheckBox* GetTweenBox() const { return m_tween; }
    QCheckBox* GetLoopBox() const { return m_loop; }
    QToolButton* GetImportButton() const { return m_import; }

private:
    CNumberEdit* AddEaseEdit(UINT id, int row, int column);
    QComboBox* AddList(UINT id, const QStringList& items);
    void EnableTweenControls(bool enable);
    // The ease edit (and its slider) follow the kind list.
    void EnableEase(QComboBox* kind, CNumberEdit* ease);
    void EnableRotate();
    void EnableSoundControls();
    void EnableEdit(CNumberEdit* edit, bool enable);
    void OnRotateChosen();

    QCheckBox* m_tween = nullptr;
    QCheckBox* m_loop = nullptr;
    QToolButton* m_import = nullptr;
    std::map<UINT, CNumberEdit*> m_edits;
    std::map<UINT, QComboBox*> m_lists;
};
