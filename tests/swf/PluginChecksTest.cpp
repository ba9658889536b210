#include "swf/PluginChecks.h"

#include "platform/MessageBox.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

void Touch(const std::string& folder, const char* relative)
{
    const QString path = QString::fromStdString(folder) + "/" + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(PluginChecks, ModulesArePresentOnlyWithEveryFile)
{
    const struct {
        const char* name;
        std::vector<const char*> files;
        bool templates, effects, runtime;
    } cases[] = {
        {"empty", {}, false, false, false},
        {"all", {"Wizard.so", "Templates/t.kvt", "Effects/EffectWizard.so", "Effects/Effects.so",
                 "Effects/EffectsConfig.xml"}, true, true, true},
        {"templates is a file", {"Wizard.so", "Templates"}, false, false, false},
        {"wizard in the templates folder", {"Templates/Wizard.so"}, false, false, false},
        {"no effect wizard", {"Effects/Effects.so", "Effects/EffectsConfig.xml"}, false, false, true},
        {"no configuration", {"Effects/EffectWizard.so", "Effects/Effects.so"}, false, false, false},
    };
    for (const auto& c : cases) {
        const std::string folder = MakeTestFolder();
        for (const char* file : c.files)
            Touch(folder, file);
        EXPECT_EQ(CheckTemplatesModuleIn(folder.c_str(), FALSE) != FALSE, c.templates) << c.name;
        EXPECT_EQ(CheckEffectsModulesIn(folder.c_str(), FALSE) != FALSE, c.effects) << c.name;
        EXPECT_EQ(CheckEffectsRuntimeIn(folder.c_str(), FALSE) != FALSE, c.runtime) << c.name;
    }
}

TEST(PluginChecks, AMissingModuleIsToldOnlyWhenAsked)
{
    const std::string folder = MakeTestFolder();
    CMessageBoxCapture boxes;
    EXPECT_FALSE(CheckTemplatesModuleIn(folder.c_str(), TRUE));
    EXPECT_FALSE(CheckEffectsRuntimeIn(folder.c_str(), TRUE));
    EXPECT_FALSE(CheckEffectsModulesIn(folder.c_str(), FALSE));
    ASSERT_EQ(boxes.Requests().size(), 2u);
    EXPECT_EQ(boxes.Texts()[0],
              "Kestrava cann't detect any templates modules, please install templates modules and try again.");
    EXPECT_EQ(boxes.Texts()[1],
              "Kestrava cann't detect any effects modules, please install effects modules and try again.");
    EXPECT_EQ(boxes.Requests()[0].type, UINT(MB_OK | MB_ICONEXCLAMATION));
}

} // namespace
