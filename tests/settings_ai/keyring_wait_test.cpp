/*
 * Checks the notice shown while a key command hangs, by holding back the host's answer and moving
 * the timers by hand. A command is started through the model, the clock is advanced past the
 * moment at which the notice appears, and the wait then ends either with an answer or with a
 * cancel. The panel view is read back after the steps, including the status line that tells the
 * user how the wait ended.
 */
#include "panel_rig.h"

#include <gtest/gtest.h>

using namespace tiko;
using namespace tiko::test;

namespace {

// A key command the keyring keeps waiting, for each way the section starts one.
struct KeyCommandCase {
    const char* name;
    const char* command;
    std::function<void(PanelRig&)> start;
    std::string_view afterCancel; // the status line once the user stopped waiting
};

std::vector<KeyCommandCase> keyCommandCases() {
    return {
        {"saving a key", "save_ai_api_key",
         [](PanelRig& rig) {
             rig.model->setKeyText("sk-waits-1234");
             rig.model->saveKey();
         },
         kKeyNotSaved},
        {"clearing the key", "clear_ai_key", [](PanelRig& rig) { rig.model->clearKey(); },
         kKeyNotCleared},
        {"reading the status at opening", "get_ai_key_status",
         [](PanelRig& rig) {
             // The tests install an answer for this command before they open the section. Without
             // it the read started below stays pending.
             rig.host.answers.erase("get_ai_key_status");
             rig.model->setProvider(AiProvider::Groq); // reads the new provider's status
         },
         kKeyringWaitStopped},
    };
}

TEST(AiKeyringWait, ShownOnlyOnceAKeyCommandWaitsLongerThanAMoment) {
    for (const auto& c : keyCommandCases()) {
        SCOPED_TRACE(c.name);
        PanelRig rig;
        // The read at opening is answered at once with this key, so a "prev" still in the hint at
        // the end would mean that the status was not replaced.
        rig.host.answers["get_ai_key_status"] = always(keyStatus(true, "••••prev"));
        rig.model->sectionOpened();
        c.start(rig);
        // The notice is due at exactly 1000 ms, so one millisecond earlier nothing may show.
        rig.timers.advanceTo(999);
        EXPECT_EQ(rig.view().key.waiting, "");
        rig.timers.advanceTo(1'000);
        EXPECT_EQ(rig.view().key.waiting, kKeyringWaiting);

        rig.host.answer(c.command, keyStatus(true, "••••done"));
        const PanelView view = rig.view();
        EXPECT_EQ(view.key.waiting, "");
        EXPECT_TRUE(view.key.clearEnabled);
        EXPECT_EQ(view.key.hint.find("••••prev"), std::string::npos) << view.key.hint;
    }
}

TEST(AiKeyringWait, CancelStopsWaitingAndTheLateAnswerIsIgnored) {
    // A late success could overwrite the key status and a late error the status line, so the
    // commands are run with both.
    for (const bool lateSuccess : {true, false}) {
        for (const auto& c : keyCommandCases()) {
            SCOPED_TRACE(std::string(c.name) + (lateSuccess ? ", late success" : ", late error"));
            PanelRig rig;
            rig.host.answers["get_ai_key_status"] = always(keyStatus(true, "••••prev"));
            rig.model->sectionOpened();
            c.start(rig);
            // Taken after the start, so that whatever the command does to the status right away is
            // not mistaken for an effect of the late answer.
            const KeyStatus before = rig.model->state().keyStatus;
            rig.timers.advanceTo(1'500);

            rig.model->cancelKeyringWait();
            PanelView view = rig.view();
            EXPECT_EQ(view.key.waiting, "");
            EXPECT_EQ(view.test.status, StatusLine::error(std::string(c.afterCancel)));
            EXPECT_TRUE(view.key.clearEnabled); // no longer busy: the user may try again

            rig.host.answer(c.command, lateSuccess ? Result<Json>(keyStatus(true, "••••late"))
                                                   : failure("The keyring answered at last"));
            view = rig.view();
            EXPECT_EQ(view.test.status, StatusLine::error(std::string(c.afterCancel)));
            EXPECT_EQ(rig.model->state().keyStatus, before);
        }
    }
}

// The host answers every key command within its own limit, also when the keyring does not:
// its error is what the status line shows after the wait.
TEST(AiKeyringWait, TheHostsKeyringErrorEndsTheWait) {
    PanelRig rig;
    rig.model->sectionOpened();
    rig.model->setKeyText("sk-waits-1234");
    rig.model->saveKey();
    // Ten seconds in, the notice still stands: up to here the model does not end the wait by
    // itself.
    rig.timers.advanceTo(10'000);
    EXPECT_EQ(rig.view().key.waiting, kKeyringWaiting);
    rig.host.answer("save_ai_api_key", failure("The system keyring did not answer within 10 s"));
    const PanelView view = rig.view();
    EXPECT_EQ(view.key.waiting, "");
    EXPECT_EQ(view.test.status, StatusLine::error("The system keyring did not answer within 10 s"));
    // The typed key is kept after a failure, so the user can save again without typing it anew.
    EXPECT_EQ(view.key.text, "sk-waits-1234");
    EXPECT_TRUE(view.key.saveEnabled);
}

} // namespace
