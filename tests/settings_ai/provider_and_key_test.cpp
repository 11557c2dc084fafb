/*
 * Drives the panel model with a fake host and checks what it stores, sends and shows. Provider,
 * model and base URL leave the model as settings patches, while the API key goes to the host in a
 * command and comes back as a status with a masked tail. Commands without a prepared answer stay
 * pending until the test answers them, which makes busy states and late answers visible. The last
 * test covers the subscribers that are told to redraw.
 */
#include "panel_rig.h"
#include "ui/settings/ai/key_status.h"
#include "ui/settings/ai/panel_texts.h"

#include <gtest/gtest.h>

using namespace tiko;
using namespace tiko::test;

namespace {

// Saved one by one, the three values would leave the store for a moment with the new provider
// beside the old one's model.
TEST(AiProvider, ChoosingAPresetSetsItsModelAndEndpointInOneSave) {
    struct Row {
        AiProvider provider;
        const char* model;
        const char* baseUrl;
        // True for Ollama and Custom, the two whose address the user can set.
        bool baseUrlShown;
        // The same as the preset model, except for Custom, which has no model to suggest.
        const char* modelPlaceholder;
    };
    const Row rows[] = {
        {AiProvider::Groq, "llama-3.3-70b-versatile", "", false, "llama-3.3-70b-versatile"},
        {AiProvider::OpenRouter, "openrouter/free", "", false, "openrouter/free"},
        {AiProvider::OpenAi, "gpt-4o-mini", "", false, "gpt-4o-mini"},
        {AiProvider::Anthropic, "claude-3-5-haiku-latest", "", false, "claude-3-5-haiku-latest"},
        {AiProvider::Ollama, "llama3.2", "http://127.0.0.1:11434", true, "llama3.2"},
        {AiProvider::Custom, "", "", true, "model-name"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(nameOf(row.provider)));
        // A new rig for each row, so that the patch count starts at zero and each row is a real
        // change of provider.
        PanelRig rig; // starts on "gemini"
        rig.model->setProvider(row.provider);
        ASSERT_EQ(rig.patches.size(), 1u);
        // Pasting the values into JSON text works because none of them holds a quote or a
        // backslash. For Groq it gives the provider "groq", the model "llama-3.3-70b-versatile"
        // and an empty baseUrl.
        EXPECT_EQ(rig.patches[0],
                  Json::parse(R"({"ai":{"provider":")" + std::string(nameOf(row.provider)) +
                              R"(","model":")" + row.model + R"(","baseUrl":")" + row.baseUrl +
                              R"("}})"));
        EXPECT_EQ(rig.stored().ai.model, row.model);
        const PanelView view = rig.view();
        EXPECT_EQ(view.provider, row.provider);
        EXPECT_EQ(view.baseUrlShown, row.baseUrlShown);
        EXPECT_EQ(view.modelPlaceholder, row.modelPlaceholder);
    }
}

TEST(AiProvider, SwitchingFromOllamaToOpenAiReplacesTypedValuesAndShowsTheOpenAiKey) {
    PanelRig rig(Json::parse(R"({"ai":{"provider":"ollama"}})"));
    // Only openai has a key here, so the hint checked below proves that the status was read for
    // the new provider.
    rig.host.answers["get_ai_key_status"] = [](const Json& args) {
        return Result<Json>(args["provider"] == "openai" ? keyStatus(true, "••••9xQz")
                                                         : keyStatus(false, nullptr));
    };
    rig.model->sectionOpened();
    rig.model->setModel("my-own-llama");
    rig.model->setBaseUrl("http://gpu-box:11434");
    // This text was typed for the old provider and must not be carried over to the new one.
    rig.model->setKeyText("half typed");
    rig.host.answers["test_ai_connection"] =
        always({{"ok", false}, {"latencyMs", 3}, {"code", "offline"}, {"detail", "No route"}});
    rig.model->testConnection();
    // The error has to be there first, or its absence after the switch would prove nothing.
    ASSERT_EQ(rig.view().test.status.tone, StatusTone::Error);

    rig.model->setProvider(AiProvider::OpenAi);

    EXPECT_EQ(rig.ai().provider, "openai");
    EXPECT_EQ(rig.ai().model, "gpt-4o-mini");
    EXPECT_EQ(rig.ai().baseUrl, "");
    EXPECT_EQ(rig.host.lastArgs("get_ai_key_status"), Json::parse(R"({"provider":"openai"})"));
    const PanelView view = rig.view();
    EXPECT_FALSE(view.baseUrlShown);
    EXPECT_EQ(view.key.text, "");
    EXPECT_EQ(view.key.hint,
              "Saved (••••9xQz) — kept on this computer, sent only to the chosen provider");
    EXPECT_FALSE(view.test.statusShown);

    // Choosing the provider already chosen changes nothing.
    const auto saves = rig.patches.size();
    rig.model->setProvider(AiProvider::OpenAi);
    EXPECT_EQ(rig.patches.size(), saves);
}

TEST(AiProvider, BaseUrlRowTextsFollowTheProvider) {
    EXPECT_EQ(baseUrlHint(AiProvider::Ollama), "Default: http://127.0.0.1:11434");
    EXPECT_EQ(baseUrlPlaceholder(AiProvider::Ollama), "http://127.0.0.1:11434");
    EXPECT_EQ(baseUrlHint(AiProvider::Custom), "OpenAI-compatible endpoint base URL");
    // Only the two ends are fixed; what stands between them may change without touching this test.
    EXPECT_TRUE(baseUrlPlaceholder(AiProvider::Custom).starts_with("https://"));
    EXPECT_TRUE(baseUrlPlaceholder(AiProvider::Custom).ends_with("/v1/chat/completions"));
}

TEST(AiProvider, ChoicesOfferEveryValueWithItsLabelInOrder) {
    std::vector<std::string> providers;
    // The order of the table is the order of the drop-down, where the keyboard moves entry by
    // entry: five steps down from gemini reach ollama. The name is what gets stored, the label is
    // what the user reads.
    for (const auto& p : table<AiProvider>()) {
        providers.push_back(std::string(p.name) + "=" + std::string(p.label));
    }
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(providers, (std::vector<std::string>{
                             "gemini=Google Gemini (Free tier)", "groq=Groq (Free tier)",
                             "openrouter=OpenRouter", "openai=OpenAI", "anthropic=Anthropic",
                             "ollama=Ollama (Local)", "custom=Custom OpenAI-compatible"}));
    EXPECT_EQ(labelOf(AiPersona::Mix), "Surprise Mix (funny / sad / extraordinary)");
    EXPECT_EQ(labelOf(AiPersona::Extraordinary), "Poetic / Extraordinary");
    EXPECT_EQ(labelOf(RuleTrigger::PlayingMedia), "Playing media");
    EXPECT_EQ(nameOf(RuleTrigger::OpenedNow), "opened-now");
    EXPECT_EQ(fromName<AiPersona>("caring"), AiPersona::Caring);
    // Names are matched exactly, capitals included. A stored provider "Groq" is refused in the
    // same way when settings are read.
    EXPECT_EQ(fromName<AiPersona>("Caring"), std::nullopt);

    PanelRig rig;
    rig.model->setPersona(AiPersona::Sad);
    EXPECT_EQ(rig.stored().ai.persona, "sad");
    EXPECT_EQ(rig.view().persona, AiPersona::Sad);
}

TEST(AiKey, HintAndPlaceholderFollowTheKeyStatus) {
    struct Row {
        bool hasKey;
        // Empty when a key exists but its ending is not known; the hint then shows the bare dots.
        std::optional<std::string> tail;
        // Matters in the rows without a key: for Ollama and Custom the hint calls the key
        // optional, for Anthropic it does not.
        AiProvider provider;
        const char* hint;
        const char* placeholder;
    };
    const Row rows[] = {
        {true, "••••abcd", AiProvider::Groq,
         "Saved (••••abcd) — kept on this computer, sent only to the chosen provider",
         "Enter new key to replace…"},
        {true, std::nullopt, AiProvider::Gemini,
         "Saved (••••) — kept on this computer, sent only to the chosen provider",
         "Enter new key to replace…"},
        {false, std::nullopt, AiProvider::Ollama, "Optional for this provider", "Paste API key…"},
        {false, std::nullopt, AiProvider::Custom, "Optional for this provider", "Paste API key…"},
        {false, std::nullopt, AiProvider::Anthropic, "Stored locally on your machine",
         "Paste API key…"},
    };
    for (const Row& row : rows) {
        const KeyStatus status{row.hasKey, row.tail};
        EXPECT_EQ(keyHint(status, row.provider), row.hint);
        EXPECT_EQ(keyPlaceholder(status), row.placeholder);
    }
}

TEST(AiKey, SavingSendsTheTrimmedKeyAndKeepsItOutOfSettingsAndLog) {
    PanelRig rig;
    rig.model->sectionOpened();
    const std::string secret = "sk-live-0123456789abcd";
    // The spaces and the line break around the key must be gone from the command, which carries
    // the bare key.
    rig.model->setKeyText("  " + secret + "\n");
    EXPECT_TRUE(rig.view().key.saveEnabled);

    rig.model->saveKey();
    EXPECT_EQ(rig.host.lastArgs("save_ai_api_key"),
              (Json{{"provider", "gemini"}, {"apiKey", secret}}));
    // Busy until the host answers: no second save, no clear.
    EXPECT_FALSE(rig.view().key.saveEnabled);
    // Called directly, past the disabled button, to show that the model itself refuses a second
    // save while the first is pending.
    rig.model->saveKey();
    EXPECT_EQ(rig.host.count("save_ai_api_key"), 1);

    rig.host.answer("save_ai_api_key", keyStatus(true, "••••abcd"));
    const PanelView view = rig.view();
    EXPECT_EQ(view.key.text, "");
    EXPECT_TRUE(view.key.clearShown);
    EXPECT_TRUE(view.key.clearEnabled);
    EXPECT_FALSE(view.key.saveEnabled); // the field is blank again
    EXPECT_EQ(view.key.placeholder, "Enter new key to replace…");

    // Events still queued could reach the store or the log, so they are delivered before both are
    // searched.
    rig.deliverEvents();
    EXPECT_EQ(settings::toStoredText(rig.stored()).find(secret), std::string::npos);
    // The key travels in the command alone, so saving it may not produce any settings patch.
    EXPECT_TRUE(rig.patches.empty());
    for (const auto& line : rig.log.lines) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST(AiKey, ABlankFieldCannotBeSaved) {
    PanelRig rig;
    rig.model->setKeyText(" \t ");
    EXPECT_FALSE(rig.view().key.saveEnabled);
    // The model repeats the check that disables the button, so a blank key does not reach the host
    // this way either.
    rig.model->saveKey();
    EXPECT_EQ(rig.host.count("save_ai_api_key"), 0);
}

TEST(AiKey, FailuresShowInTheStatusLineAndKeepTheField) {
    PanelRig rig;
    // A prepared answer arrives at once, so the failure is already in the view when saveKey
    // returns.
    rig.host.answers["save_ai_api_key"] = [](const Json&) {
        return failure("Could not save secrets file: disk full");
    };
    rig.model->setKeyText("sk-1234567");
    rig.model->saveKey();
    PanelView view = rig.view();
    EXPECT_EQ(view.test.status, StatusLine::error("Could not save secrets file: disk full"));
    EXPECT_TRUE(view.test.statusShown);
    // After a success the field is emptied; after a failure it keeps its text and can be saved
    // again at once.
    EXPECT_EQ(view.key.text, "sk-1234567");
    EXPECT_TRUE(view.key.saveEnabled);
}

TEST(AiKey, ClearingTakesTheNewStatusAndLeavesTheStatusLineAlone) {
    PanelRig rig;
    // This answer stays in place to the end. Were the status read again after clearing, the key
    // would seem to be back, so the hidden Clear button shows that the new status came with the
    // answer to the clear command.
    rig.host.answers["get_ai_key_status"] = always(keyStatus(true, "••••wxyz"));
    rig.host.answers["save_ai_api_key"] = [](const Json&) { return failure("earlier error"); };
    rig.model->sectionOpened();
    rig.model->setKeyText("x-key-1");
    rig.model->saveKey(); // leaves an error in the status line
    // Clearing must also empty a text that was typed but not saved.
    rig.model->setKeyText("not saved");

    rig.model->clearKey();
    EXPECT_EQ(rig.host.lastArgs("clear_ai_key"), Json::parse(R"({"provider":"gemini"})"));
    EXPECT_FALSE(rig.view().key.clearEnabled);
    rig.host.answer("clear_ai_key", keyStatus(false, nullptr));

    const PanelView view = rig.view();
    EXPECT_FALSE(view.key.clearShown);
    EXPECT_EQ(view.key.text, "");
    EXPECT_EQ(view.key.hint, "Stored locally on your machine");
    EXPECT_EQ(view.test.status, StatusLine::error("earlier error"));
}

TEST(AiKey, AFailedStatusReadCountsAsNoKeyAndALateOneIsDropped) {
    PanelRig rig;
    rig.host.answers.erase("get_ai_key_status");
    rig.model->sectionOpened();
    // With no status to go by, the panel behaves as if no key were stored, and the cause goes to
    // the log.
    rig.host.answer("get_ai_key_status", failure("Could not parse secrets file: EOF"));
    EXPECT_FALSE(rig.view().key.clearShown);
    EXPECT_TRUE(rig.log.contains("[AI] Could not read the AI key status"));

    // The answer for "groq" comes after the user already moved on to "anthropic".
    rig.model->setProvider(AiProvider::Groq);
    // Two reads are now pending, and the test relies on the rig answering the older one first.
    rig.model->setProvider(AiProvider::Anthropic);
    rig.host.answer("get_ai_key_status", keyStatus(true, "••••groq"));
    // Taking this answer would show the tail of the groq key under anthropic.
    EXPECT_FALSE(rig.view().key.clearShown);
    rig.host.answer("get_ai_key_status", keyStatus(true, "••••anth"));
    EXPECT_EQ(rig.view().key.hint,
              "Saved (••••anth) — kept on this computer, sent only to the chosen provider");
}

TEST(AiKey, TheStatusIsOnlyAskedForWhileTheSectionIsOpen) {
    PanelRig rig;
    rig.model->setProvider(AiProvider::Groq);
    EXPECT_EQ(rig.host.count("get_ai_key_status"), 0);
    // Opening asks once, for the provider chosen by then and not for the one the rig started with.
    rig.model->sectionOpened();
    EXPECT_EQ(rig.host.count("get_ai_key_status"), 1);
    EXPECT_EQ(rig.host.lastArgs("get_ai_key_status"), Json::parse(R"({"provider":"groq"})"));
    // The store's echo of an earlier save is no provider change.
    rig.deliverEvents();
    EXPECT_EQ(rig.host.count("get_ai_key_status"), 1);
}

// Closing the window from one view's redraw unsubscribes the others in the same round; a view
// already gone must not be drawn, because its widgets are being destroyed.
TEST(AiPanel, AViewUnsubscribedDuringARedrawIsNotToldAgain) {
    PanelRig rig;
    // Declared before the first subscription because that callback calls it. It must be filled
    // before the first redraw, since calling an empty std::function throws.
    std::function<void()> closeSecond;
    int secondRedraws = 0;
    auto closeFirst = rig.model->subscribe([&] { closeSecond(); });
    closeSecond = rig.model->subscribe([&] { ++secondRedraws; });
    rig.model->setKeyText("sk-1");
    // The first view is told first and removes the second within the same round, so the second
    // must be skipped although it was subscribed when the round began.
    EXPECT_EQ(secondRedraws, 0);
    // The first callback would call closeSecond again at the next redraw, so it is unsubscribed
    // before that.
    closeFirst();
    const int before = rig.redraws;
    rig.model->setKeyText("sk-2");
    // The rig's own count shows that a view still subscribed goes on being told, once for one
    // change.
    EXPECT_EQ(rig.redraws, before + 1);
    EXPECT_EQ(secondRedraws, 0);
}

} // namespace
