#pragma once
// The script editor windows as the tests open them: a fresh editors'
// context over a temporary data folder, boxes that record messages and
// answer questions from a script, a help viewer that records topics, and a
// run of an editor that acts on the shown window and then closes it.
#include <Qsci/qsciscintillabase.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <deque>
#include <filesystem>
#include <functional>

#include "app/core/WindowPorts.h"
#include "app/start/MessageBoxes.h"
#include "config/ConfigHooks.h"
#include "config/ScriptTextCodec.h"
#include "editors/ScriptEditorForm.h"
#include "editors/ScriptEditors.h"
#include "server/editors/core/ScriptsFixture.h"
#include "support/QtApplication.h"
#include "support/WidgetScreenshot.h"

namespace editors_test {

using namespace qrv::editors;
using Sci = QsciScintillaBase;

class TSameTexts : public qrv::config::TextTranslator {
public:
    std::string TranslateText(std::string_view literal) const override { return std::string(literal); }
};

class TScriptedBoxes : public qrv::app::IMessageBoxes {
public:
    void ShowServerMessage(const std::string& text) override { messages.push_back(text); }
    void ShowMessageBox(const std::string& text) override { messages.push_back(text); }
    bool AskYesNo(const std::string& question) override {
        questions.push_back(question);
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;
};

class TRecordingHelp : public qrv::app::IHelpViewer {
public:
    bool ShowHelpTopic(const std::string& topic) override {
        topics.push_back(topic);
        return true;
    }
    bool CanShowChm() const override { return chmViewer; }
    std::vector<std::string> topics;
    bool chmViewer = true;
};

class EditorTest : public ::testing::Test {
protected:
    EditorTest() { TestApplication(); }

    // Opens the editor on the stored text, runs act on the shown window and
    // closes it, saying Yes should it ask; the editor's result.
    std::string Run(TEditorKind kind, const std::string& stored, const std::function<void(TFORMProgramsyn&)>& act,
                    const std::vector<std::string>& fields = {"IDENT "}, const std::string& column = "Name") {
        TUiSteps steps;
        bool acted = false;
        steps.OnModal<TFORMProgramsyn>([&](TFORMProgramsyn* form) {
            form->activateWindow();
            QApplication::processEvents();
            act(*form);
            acted = true;
            if (!form->isVisible()) return;
            boxes.answers.assign(1, true);
            form->reject();
        });
        const std::string result = kind == TEditorKind::Program
                                       ? EditProgramScript(context, stored)
                                       : EditConvertScript(context, stored, fields, column);
        EXPECT_TRUE(acted);
        return result;
    }
    std::string RunProgram(const std::string& text, const std::function<void(TFORMProgramsyn&)>& act) {
        return Run(TEditorKind::Program, qrv::config::EncodeScriptText(text), act);
    }

    static void Type(TFORMProgramsyn& form, const char* keys) {
        QTest::keyClicks(form.Control().Window(), QString::fromUtf8(keys));
    }
    static std::string Message(const TFORMProgramsyn& form) { return form.lblMessage->text().toStdString(); }
    static bool Marked(TFORMProgramsyn& form, int line) {
        return (form.Control().SendEditor(Sci::SCI_MARKERGET, line) & 1) != 0;
    }
    static bool Expanded(TFORMProgramsyn& form, int line) {
        return form.Control().SendEditor(Sci::SCI_GETFOLDEXPANDED, line) != 0;
    }
    static void SaveScreenshot(QWidget& widget, const std::string& name) { qrvtest::SaveScreenshot(widget, name); }

    TScriptsFixture scripts;
    TSameTexts translator;
    TScriptedBoxes boxes;
    TRecordingHelp help;
    TEditorsContext context{*scripts.Scripts, translator, boxes};
};

}  // namespace editors_test
