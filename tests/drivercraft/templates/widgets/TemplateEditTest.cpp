// The import-template editor on screen: the two modes, the use box, the
// read-back timer, Enter and Escape from any control.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "config/JsonDocument.h"
#include "propertygrid/widgets/VirtualPropertyTree.h"
#include "support/QtApplication.h"
#include "support/WidgetScreenshot.h"
#include "templates/widgets/TemplateEdit.h"

namespace qrv::drivercraft {
namespace {

// Runs the real modal dialogs for creating and editing a template and drives them from inside.
// Each test registers a step with TUiSteps before it opens the dialog, because the call returns
// only when the dialog has closed; the step then inspects the form, changes it and ends it by
// button or key. Afterwards the test looks at the result, the template text and the use word,
// which the dialog hands back through its reference arguments.
class TemplateEdit : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object has to exist before a widget is created, so this comes first.
        TestApplication();
        DK::XML_N* prop = attributes.AddChild("prop");
        prop->SetAttribute("name", "Address");
        prop->SetAttribute("comment", "Адрес");
        devices.AddChild("devprop")->SetAttribute("name", "Port");
    }
    static void Press(QWidget* widget, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers the key at once, before Press returns, and needs no keyboard focus on
        // the widget.
        QApplication::sendEvent(widget, &press);
    }
    static void Wait(int ms) {
        QElapsedTimer timer;
        // Events are processed while the time passes; a plain sleep would block the thread and no
        // timer of the form could fire.
        timer.start();
        while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    static std::string Member(const std::string& text, const char* property, const char* member) {
        config::JsonPtr root = config::ParseJson(text);
        // cJSON gives null for a missing item and accepts null as the object, so a gap at whatever
        // level ends as "<missing>" and not as a crash. The returned string is copied before root
        // frees the document.
        const cJSON* p = cJSON_GetObjectItem(
            cJSON_GetObjectItem(cJSON_GetObjectItem(root.get(), "Template"), "Properties"), property);
        const cJSON* m = cJSON_GetObjectItem(p, member);
        return cJSON_IsString(m) ? m->valuestring : "<missing>";
    }

    TemplateEditorPorts ports;
    DK::XML_N attributes{"properties"};
    DK::XML_N devices{"devproperties"};
};

TEST_F(TemplateEdit, CreatesWithTheUseWordReadExactly) {
    TUiSteps steps;
    steps.OnModal<Ttemplateedit>([](Ttemplateedit* form) {
        EXPECT_EQ(form->windowTitle(), "Создание шаблона");
        EXPECT_FALSE(form->chbUseTemplate->isChecked());
        EXPECT_EQ(form->tedNameTemplate->text(), "Tag1");
        EXPECT_FALSE(form->Grid()->Fields().empty());
        EXPECT_TRUE(form->Grid()->isHeaderHidden()) << "no column titles \"1\" and \"2\"";
        qrvtest::SaveScreenshot(*form, "Ttemplateedit.png");
        form->chbUseTemplate->setChecked(true);
        form->btnOk->click();
    });
    // Only the exact word "true" ticks the use box, so "True" opens it unticked. The step ticks
    // it, and OK then writes "true".
    std::string text, use = "True";
    ASSERT_TRUE(RunCreateTemplateDialog(ports, "Tag1", text, use, attributes, devices, nullptr));
    EXPECT_EQ(use, "true");
    EXPECT_EQ(Member(text, "DATATYPE", "Value"), "int16");
    EXPECT_EQ(Member(text, "Address", "Field"), "Address");
    // The tab after the colon is how cJSON prints formatted text, so the search depends on that
    // layout.
    EXPECT_NE(text.find("\"Name\":\t\"Tag1\""), std::string::npos) << text;

    steps.OnModal<Ttemplateedit>([](Ttemplateedit* form) {
        EXPECT_EQ(form->windowTitle(), "Редактирование шаблона");
        EXPECT_TRUE(form->chbUseTemplate->isChecked());
        form->Comment->setText("changed");
        // The comment has been changed by now, so the unchanged text afterwards shows that Escape
        // in an input field discards edits and does not just close an untouched form.
        Press(form->Comment, Qt::Key_Escape);
    });
    const std::string before = text;
    EXPECT_FALSE(RunEditTemplateDialog(ports, "Tag1", text, use, attributes, devices, nullptr));
    EXPECT_EQ(text, before);
    EXPECT_EQ(use, "true");
    // Confirms that the registered steps were used up; otherwise the expectations inside them
    // could have been passed over unnoticed.
    EXPECT_TRUE(steps.Done());
}

TEST_F(TemplateEdit, LoadedLowerCaseSwitchSurvivesTheTimerAndEnterAccepts) {
    std::string text =
        R"({"Template":{"Name":"Tag1","Comment":"c","UseUtil":"true","Util":"u","DeviceProperty":"Port","Properties":{"DATATYPE":{"IsField":"true","Field":"Type","IsScript":"false","Script":"","IsValue":"True","Value":"int16"}}}})";
    std::string use = "false";
    TUiSteps steps;
    steps.OnModal<Ttemplateedit>([](Ttemplateedit* form) {
        EXPECT_TRUE(form->chbUseUtil->isChecked());
        EXPECT_FALSE(form->edUtil->isHidden());
        // Gives the read-back timer time to run on rows the user has not touched. A switch loaded
        // as "true" but shown as off would be overwritten here.
        Wait(250);
        // The key goes to the grid and not to a button, so the form must accept Enter from there
        // too.
        Press(form->Grid(), Qt::Key_Return);
    });
    ASSERT_TRUE(RunEditTemplateDialog(ports, "Tag1", text, use, attributes, devices, nullptr));
    EXPECT_EQ(Member(text, "DATATYPE", "IsField"), "True");
    EXPECT_EQ(Member(text, "DATATYPE", "Field"), "Type");
    // The loaded text has no COMMENT property, so the result carries the default, a single blank.
    EXPECT_EQ(Member(text, "COMMENT", "Value"), " ");
    EXPECT_NE(text.find("\"UseUtil\":\t\"true\""), std::string::npos);
    EXPECT_EQ(use, "false");
}

}  // namespace
}  // namespace qrv::drivercraft
