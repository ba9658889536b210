// The effect wizard that ships with the program: a dialog in which the user
// picks one of the effects of Effects.so for the element and sets it up.
// It answers the frames the effect plays: the fade's length, or one frame
// for the highlight.

#include "model/effects/EffectWizardAbi.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include <algorithm>

namespace {

enum EffectKind { FadeIn = 1, Highlight = 2 };

constexpr int kMaxFadeFrames = 120;
constexpr int kDefaultPadding = 10;

} // namespace

extern "C" __attribute__((visibility("default"))) void Initialize(KvBuildPreviewFn)
{
}

extern "C" __attribute__((visibility("default"))) int CreateEffect(void*, void*, const KvEffectMovie*,
                                                                   KvEffectElement* element)
{
    if (!element)
        return 0;
    QDialog dialog;
    dialog.setWindowTitle("Create Effect");
    auto* effect = new QComboBox(&dialog);
    effect->addItem("Fade in", FadeIn);
    effect->addItem("Highlight", Highlight);
    auto* frames = new QSpinBox(&dialog);
    frames->setRange(1, kMaxFadeFrames);
    frames->setValue(std::clamp<int>(element->settings.p5, 1, kMaxFadeFrames));
    auto* padding = new QSpinBox(&dialog);
    padding->setRange(0, 100);
    padding->setValue(kDefaultPadding);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto* form = new QFormLayout(&dialog);
    form->addRow("&Effect:", effect);
    form->addRow("&Frames:", frames);
    form->addRow("&Padding:", padding);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto follow = [&] {
        frames->setEnabled(effect->currentData().toInt() == FadeIn);
        padding->setEnabled(effect->currentData().toInt() == Highlight);
    };
    QObject::connect(effect, &QComboBox::currentIndexChanged, &dialog, follow);
    follow();
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    KvEffectSettings& settings = element->settings;
    settings.kind = effect->currentData().toInt();
    settings.value = 1;
    if (settings.kind == FadeIn) {
        settings.p5 = frames->value();
        return settings.p5;
    }
    settings.p1 = padding->value();
    return 1;
}

extern "C" __attribute__((visibility("default"))) void Uninitialize(void)
{
}
