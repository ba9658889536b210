#pragma once

// The entry points of the template wizard plug-in ("Wizard.so" in the
// program folder), in the order they are called.

class CWizardParams;

extern "C" {
// After loading, before the wizard runs.
using WizardStartProc = void (*)();
// The wizard itself; 0 when it produced a movie in the block.
using WizardRunProc = int (*)(CWizardParams*);
// Once the application has taken its copy of the movie.
using WizardFinishProc = void (*)();
}

constexpr const char* WIZARD_MODULE = "Wizard.so";
constexpr const char* WIZARD_START = "WizardStart";
constexpr const char* WIZARD_RUN = "WizardRun";
constexpr const char* WIZARD_FINISH = "WizardFinish";
