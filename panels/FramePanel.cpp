/*
 * Builds the frame pane and moves tween and sound settings between its controls and the current
 * key frame. The Show methods fill the controls and then set which are enabled; a user's change
 * updates the enabled state first and then goes through Apply, which hands the tween tick and the
 * sound to ApplyFrameSettings together. Lists and edits live in maps keyed by control id, filled
 * in the constructor and relied on by the other methods. A control's enabled state often depends
 * on another's, so the order of those calls matters.
 */
#include "panels/FramePanel.h"

#include "editing/CommandLayer.h"
#include "editing/PaneCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/FrameModel.h"
#include "model/movie/FrameSound.h"
#include "model/movie/SoundItem.h"
#include "model/movie/MovieModel.h"
#include "panels/ControlMap.h"
#include "panels/NumberEdit.h"
#include "panels/PanelStrings.h"
#include "panels/SliderStatic.h"
#include "platform/StringTable.h"
#include "platform/ui/FileDialogs.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include <functional>

namespace {

constexpr int kMaxEase = 100;
constexpr int kMaxTurns = 50;

// The sound list is filled anew each time it drops down.
class CSoundList : public QComboBox
{
public:
    CSoundList(QWidget* parent, std::function<void()> beforePopup)
        : QComboBox(parent), m_beforePopup(std::move(beforePopup))
    {
    }
    // The callback must run before the base opens the popup, or the user would see the old items.
    void showPopup() override
    {
        m_beforePopup();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_beforePopup;
};

} // namespace

CProperties2::CProperties2(QWidget* parent) : CPropertyPanel(parent)
{
    AddKindColumn(tr("Frame"), CPicture::Frame);
    m_tween = new QCheckBox(tr("Create motion twee&n"), this);
    m_grid->addWidget(m_tween, 0, 0, 1, 4);

    const QStringList noneAuto{tr("None"), tr("Auto")};
    // AddList puts the new list in m_lists while the label is being made, so the next statement
    // can fetch it from there.
    m_grid->addWidget(AddLabel(tr("Move&:"), AddList(kMoveList, noneAuto)), 1, 0);
    m_grid->addWidget(m_lists[kMoveList], 1, 1);
    AddEaseEdit(kEditMoveEase, 1, 2);
    m_grid->addWidget(AddLabel(tr("Rot&ate:"), AddList(kRotateList, {tr("None"), tr("Auto"), tr("CW"), tr("CCW")})),
                      1, 5);
    m_grid->addWidget(m_lists[kRotateList], 1, 6);
    AddEaseEdit(kEditRotateEase, 1, 7);
    auto* turns = AddIntEdit(kEditTurns, 0, kMaxTurns, 0);
    m_edits[kEditTurns] = turns;
    m_grid->addWidget(AddLabel(tr("Time&s:"), turns), 1, 10);
    m_grid->addWidget(turns, 1, 11);
    m_grid->addWidget(AddSlider(turns, 0, kMaxTurns, 0), 1, 12);

    m_grid->addWidget(AddLabel(tr("Sca&le:"), AddList(kScaleList, noneAuto)), 2, 0);
    m_grid->addWidget(m_lists[kScaleList], 2, 1);
    AddEaseEdit(kEditScaleEase, 2, 2);
    m_grid->addWidget(AddLabel(tr("Colo&r:"), AddList(kColorList, noneAuto)), 2, 5);
    m_grid->addWidget(m_lists[kColorList], 2, 6);
    AddEaseEdit(kEditColorEase, 2, 7);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_grid->addWidget(line, 3, 0, 1, 13);

    // The refill selects the key frame's sound again, or None when there is no key frame.
    auto* sound = new CSoundList(this, [this] {
        const CFrameModel* key = GetActiveKeyFrameOrLast();
        FillSoundList(key ? key->GetSound().m_soundId : 0);
    });
    // This entry stays at index 0 with id 0. FillSoundList never removes it, and both the enabling
    // code and Apply take it to mean no sound.
    sound->addItem(tr("None"), 0);
    sound->view()->setMinimumWidth(150);
    m_lists[kSoundList] = sound;
    m_grid->addWidget(AddLabel(tr("Soun&d:"), sound), 4, 0);
    m_grid->addWidget(sound, 4, 1, 1, 2);
    m_import = new QToolButton(this);
    m_import->setIcon(GetPictureIcon(CPicture::ImportSound));
    m_import->setToolTip(LoadResString(IDS_TIP_IMPORT_SOUND).ToQString());
    m_grid->addWidget(m_import, 4, 3);
    m_grid->addWidget(AddLabel(tr("S&ync:"), AddList(kSyncList, {tr("Event"), tr("Start"), tr("Stop"), tr("Stream")})),
                      4, 5);
    m_grid->addWidget(m_lists[kSyncList], 4, 6);
    m_loop = new QCheckBox(tr("Loo&p"), this);
    m_grid->addWidget(m_loop, 4, 7);
    auto* loops = AddIntEdit(kEditLoopCount, 1, kMaxLoops, 1);
    m_edits[kEditLoopCount] = loops;
    m_grid->addWidget(loops, 4, 8);
    m_grid->addWidget(AddSlider(loops, 1, kMaxLoops, 1), 4, 9);
    m_grid->addWidget(AddLabel(tr("Effe&ct:"),
                               AddList(kEffectList, {tr("None"), tr("Left channel"), tr("Right channel"),
                                                     tr("Fade left to right"), tr("Fade right to left"),
                                                     tr("Fade in"), tr("Fade out")})),
                      4, 10);
    m_grid->addWidget(m_lists[kEffectList], 4, 11, 1, 2);
    m_lists[kEffectList]->view()->setMinimumWidth(100);
    m_grid->setColumnStretch(13, 1);
    m_grid->setRowStretch(5, 1);

    // Only what the user does applies; the panel's own fills do not.
    connect(m_tween, &QCheckBox::clicked, this, [this] {
        EnableTweenControls(m_tween->isChecked());
        Apply();
    });
    for (UINT id : {kMoveList, kScaleList, kColorList})
        connect(m_lists[id], &QComboBox::activated, this, [this] {
            UpdateTweenControls();
            Apply();
        });
    connect(m_lists[kRotateList], &QComboBox::activated, this, &CProperties2::OnRotateChosen);
    connect(sound, &QComboBox::activated, this, [this] {
        EnableSoundControls();
        Apply();
    });
    for (UINT id : {kSyncList, kEffectList})
        connect(m_lists[id], &QComboBox::activated, this, &CProperties2::Apply);
    connect(m_loop, &QCheckBox::clicked, this, [this] {
        EnableSoundControls();
        Apply();
    });
    connect(m_import, &QToolButton::clicked, this, &CProperties2::ImportSound);
    // This loop has to follow the creation of the edits: one added to m_edits later would neither
    // move its slider nor apply its value.
    for (const auto& [id, edit] : m_edits)
        connect(edit, &CNumberEdit::valueChanged, this, [this] {
            SyncSliders();
            Apply();
        });
    // The panel starts with the tween controls off, and with None selected the sound controls go
    // off too.
    EnableTweenControls(false);
    EnableSoundControls();
}

// Fills three columns: label, edit and slider. The move ease starts at column 2 and ends at 4,
// which is why the rotate label sits at 5.
CNumberEdit* CProperties2::AddEaseEdit(UINT id, int row, int column)
{
    CNumberEdit* edit = AddIntEdit(id, -kMaxEase, kMaxEase, 0);
    m_edits[id] = edit;
    m_grid->addWidget(AddLabel(tr("Ease:"), edit), row, column);
    m_grid->addWidget(edit, row, column + 1);
    m_grid->addWidget(AddSlider(edit, -kMaxEase, kMaxEase, 0), row, column + 2);
    return edit;
}

QComboBox* CProperties2::AddList(UINT id, const QStringList& items)
{
    auto* list = new QComboBox(this);
    list->addItems(items);
    list->setCurrentIndex(0);
    m_lists[id] = list;
    return list;
}

CNumberEdit* CProperties2::GetEdit(UINT id) const
{
    return FindControl(m_edits, id);
}

QComboBox* CProperties2::GetList(UINT id) const
{
    return FindControl(m_lists, id);
}

void CProperties2::EnableEdit(CNumberEdit* edit, bool enable)
{
    edit->setEnabled(enable);
    if (CSliderStatic* slider = GetSliderFor(edit))
        slider->setEnabled(enable);
}

// Index 0 is None, which has nothing to ease. The list's own enabled state is read too, so it has
// to be set before this call.
void CProperties2::EnableEase(QComboBox* kind, CNumberEdit* ease)
{
    EnableEdit(ease, kind->isEnabled() && kind->currentIndex() != 0);
}

// A disabled list counts as kRotateNone. Any other kind enables the ease, but the number of turns
// needs kRotateCw or kRotateCcw.
void CProperties2::EnableRotate()
{
    const int kind = m_lists[kRotateList]->isEnabled() ? m_lists[kRotateList]->currentIndex() : kRotateNone;
    EnableEdit(m_edits[kEditRotateEase], kind != kRotateNone);
    EnableEdit(m_edits[kEditTurns], kind == kRotateCw || kind == kRotateCcw);
}

// The four lists come first, because the ease and rotate calls below read their enabled state.
void CProperties2::EnableTweenControls(bool enable)
{
    for (UINT id : {kMoveList, kRotateList, kScaleList, kColorList})
        m_lists[id]->setEnabled(enable);
    EnableEase(m_lists[kMoveList], m_edits[kEditMoveEase]);
    EnableEase(m_lists[kScaleList], m_edits[kEditScaleEase]);
    EnableEase(m_lists[kColorList], m_edits[kEditColorEase]);
    EnableRotate();
}

void CProperties2::OnRotateChosen()
{
    // A turning rotation makes at least one turn; the apply that follows
    // writes it, within the user's step.
    const int kind = m_lists[kRotateList]->currentIndex();
    // Only a count of 0 is replaced: 0 becomes 1, while 3 stays 3.
    if ((kind == kRotateCw || kind == kRotateCcw) && m_edits[kEditTurns]->GetValueText().ToQString().toInt() == 0)
        m_edits[kEditTurns]->SetInt(1, FALSE, FALSE);
    EnableRotate();
    Apply();
}

// The controls form a chain: a chosen sound enables sync, effect and the loop box, and the loop
// box must also be ticked for the count to be enabled.
void CProperties2::EnableSoundControls()
{
    const bool sound = m_lists[kSoundList]->isEnabled() && m_lists[kSoundList]->currentIndex() > 0;
    m_lists[kSyncList]->setEnabled(sound);
    m_lists[kEffectList]->setEnabled(sound);
    m_loop->setEnabled(sound);
    EnableEdit(m_edits[kEditLoopCount], sound && m_loop->isChecked());
}

void CProperties2::EnableControls(bool enable)
{
    m_tween->setEnabled(enable);
    m_lists[kSoundList]->setEnabled(enable);
    m_import->setEnabled(enable);
    // With enable false no frame is looked up, so key stays null and the tween controls are
    // disabled as well.
    const CFrameModel* record = enable ? GetFrameRecord(false) : nullptr;
    const CFrameModel* key = record ? FindLayerKeyFrame(GetCurrentLayer(), record) : nullptr;
    EnableTweenControls(key && key->IsTweened());
    // The sound's own controls wait for a sound to be shown.
    m_lists[kSyncList]->setEnabled(false);
    m_lists[kEffectList]->setEnabled(false);
    m_loop->setEnabled(false);
    EnableEdit(m_edits[kEditLoopCount], false);
}

// The kinds are used directly as list indexes, so the order of the list items must match the
// stored values. Setting them from code emits neither clicked nor activated, so those handlers do
// not write the shown values back.
void CProperties2::ShowTweenSettings(bool tween, int moveKind, int moveEase, int rotateKind, int rotateEase, int turns,
                                     int scaleKind, int scaleEase, int colorKind, int colorEase)
{
    m_tween->setChecked(tween);
    m_lists[kMoveList]->setCurrentIndex(moveKind);
    m_lists[kRotateList]->setCurrentIndex(rotateKind);
    m_lists[kScaleList]->setCurrentIndex(scaleKind);
    m_lists[kColorList]->setCurrentIndex(colorKind);
    m_edits[kEditMoveEase]->SetInt(moveEase, FALSE, FALSE);
    m_edits[kEditRotateEase]->SetInt(rotateEase, FALSE, FALSE);
    m_edits[kEditTurns]->SetInt(turns, FALSE, FALSE);
    m_edits[kEditScaleEase]->SetInt(scaleEase, FALSE, FALSE);
    m_edits[kEditColorEase]->SetInt(colorEase, FALSE, FALSE);
    SyncSliders();
    // This comes last because it reads the list indexes set above. A disabled tween box keeps the
    // settings visible but disabled.
    EnableTweenControls(tween && m_tween->isEnabled());
}

void CProperties2::ShowFrameSound(const CFrameSound& sound)
{
    // The list names the current movie's sounds as they are now.
    FillSoundList(sound.m_soundId);
    // Without a sound, effect, loop box and count go back to their defaults, while the sync list
    // keeps its last choice.
    if (sound.m_soundId < 1) {
        m_lists[kEffectList]->setCurrentIndex(0);
        m_loop->setChecked(false);
        m_edits[kEditLoopCount]->SetInt(1, FALSE, FALSE);
    } else {
        m_lists[kSyncList]->setCurrentIndex(sound.m_sync);
        // The box stands for more than one loop: 1 shows it unticked, 5 shows it ticked with 5 in
        // the edit.
        m_loop->setChecked(sound.m_loops > 1);
        m_edits[kEditLoopCount]->SetInt(sound.m_loops, FALSE, FALSE);
        m_lists[kEffectList]->setCurrentIndex(sound.m_effect);
    }
    SyncSliders();
    EnableSoundControls();
}

void CProperties2::FillSoundList(int soundId)
{
    QComboBox* list = m_lists[kSoundList];
    // Removing index 1 until one item is left clears the old sounds but keeps None. If the id
    // matches no sound, or there is no movie, None stays selected.
    while (list->count() > 1)
        list->removeItem(1);
    list->setCurrentIndex(0);
    const CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    for (const CSoundItem* item = movie->GetSounds().GetHead(); item; item = item->GetNext()) {
        list->addItem(item->m_name.ToQString(), item->m_id);
        if (item->m_id == soundId)
            list->setCurrentIndex(list->count() - 1);
    }
}

CFramePropertiesBase::CTweenSettings CProperties2::ReadTweenSettings() const
{
    // Text that is not a whole number, an empty edit included, reads as 0.
    const auto value = [this](UINT id) { return m_edits.at(id)->GetValueText().ToQString().toInt(); };
    CTweenSettings s;
    s.moveKind = m_lists.at(kMoveList)->currentIndex();
    s.moveEase = value(kEditMoveEase);
    s.rotateKind = m_lists.at(kRotateList)->currentIndex();
    s.rotateEase = value(kEditRotateEase);
    s.turns = value(kEditTurns);
    s.scaleKind = m_lists.at(kScaleList)->currentIndex();
    s.scaleEase = value(kEditScaleEase);
    s.colorKind = m_lists.at(kColorList)->currentIndex();
    s.colorEase = value(kEditColorEase);
    return s;
}

// Changing the tick from code emits no clicked signal, so this does not lead to Apply.
void CProperties2::SetTweenBox(bool ticked)
{
    m_tween->setChecked(ticked);
}

// The id comes from the item's data, not its index, since indexes shift as sounds come and go.
// None gives 0.
int CProperties2::GetSelectedSoundId() const
{
    return m_lists.at(kSoundList)->currentData().toInt();
}

// Goes by the key frame's stored tween state and not by the tick box. The lists call it after a
// new choice, so that an ease edit follows its list between None and another kind.
void CProperties2::UpdateTweenControls()
{
    const CFrameModel* record = GetFrameRecord(false);
    const CFrameModel* key = record ? FindLayerKeyFrame(GetCurrentLayer(), record) : nullptr;
    EnableTweenControls(key && key->IsTweened());
}

// Tween tick and sound are passed on together whichever control changed. With None chosen, the
// sound passed is a default-constructed one.
void CProperties2::Apply()
{
    CFrameSound sound;
    const int soundId = GetSelectedSoundId();
    if (soundId > 0) {
        // An unticked box means one loop, whatever number the disabled edit still holds.
        const int loops = m_loop->isChecked() ? m_edits[kEditLoopCount]->GetValueText().ToQString().toInt() : 1;
        sound.Set(soundId, m_lists[kSyncList]->currentIndex(), loops, m_lists[kEffectList]->currentIndex());
    }
    ApplyFrameSettings(m_tween->isChecked(), sound);
}

void CProperties2::ImportSound()
{
    CFileDialogRequest request;
    request.parent = this;
    request.title = LoadResString(IDS_IMPORT_SOUND_TITLE);
    request.filter = LoadResString(IDS_SOUND_FILES_FILTER);
    request.multiSelect = true;
    const std::vector<CString> paths = ShowFileDialogs(request);
    if (paths.empty())
        return;
    // The files go to the library pane and the frame's own sound is not changed here. The sound
    // list is refilled on its next drop-down, so it needs no refresh at this point.
    if (CLibraryPaneBase* library = GetEditingPanes().library)
        library->ImportFiles(paths, false);
}
