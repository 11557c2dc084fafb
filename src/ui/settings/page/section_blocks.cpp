/*
 * Builds the rows a settings section displays from the current settings and the page's facts,
 * changing neither. sectionBlocks picks the section, a function per block reads its group of
 * settings, and the row helpers fill in the fields of each kind of control. The key of a row that
 * edits a setting names the group and field it is read from. Hidden rows, changing hints and
 * disabled buttons are worked out from other values during the call, so the blocks have to be
 * built again once a setting or fact changes.
 */
#include "settings_rows.h"

#include <algorithm>

namespace tiko::ui::settings_page {
namespace {

// Sets the fields a switch needs and leaves the others at Row's defaults. Callers adjust the
// returned row where that is not enough, as general() does with `action` and behavior() with
// `visible`.
Row switchRow(std::string key, std::string label, std::string hint, bool checked) {
    Row row;
    row.key = std::move(key);
    row.label = std::move(label);
    row.hint = std::move(hint);
    row.kind = ControlKind::Switch;
    row.checked = checked;
    return row;
}

// The row gets the value after snapToStep with its own spec, while the stored setting stays as it
// is until the user moves the slider.
Row sliderRow(std::string key, std::string label, std::string hint, double value, SliderSpec spec) {
    Row row;
    row.key = std::move(key);
    row.label = std::move(label);
    row.hint = std::move(hint);
    row.kind = ControlKind::Slider;
    row.slider = spec;
    row.value = snapToStep(value, spec);
    return row;
}

// Nothing here checks that `choice` is among `choices`, so display() and duo(), whose lists vary
// with the machine, settle on a listed value before calling.
Row choiceRow(std::string key, std::string label, std::string hint, std::string choice,
              std::vector<ChoiceEntry> choices) {
    Row row;
    row.key = std::move(key);
    row.label = std::move(label);
    row.hint = std::move(hint);
    row.kind = ControlKind::Choice;
    row.choice = std::move(choice);
    row.choices = std::move(choices);
    return row;
}

Row buttonRow(std::string key, std::string label, std::string hint,
              std::vector<RowButton> buttons) {
    Row row;
    row.key = std::move(key);
    row.label = std::move(label);
    row.hint = std::move(hint);
    row.kind = ControlKind::Buttons;
    row.buttons = std::move(buttons);
    return row;
}

std::string minutes(int n) {
    return std::to_string(n) + " min";
}

Block general(const settings::GeneralSettings& g) {
    Row start = switchRow("general.startWithComputer", "Start with computer",
                          "Launch the companion after you log in", g.startWithComputer);
    // Flipping this switch has to reach the operating system's registration as well as the stored
    // setting, so it carries an action of its own.
    start.action = RowAction::LaunchAtLogin;
    return {
        "General",
        {std::move(start),
         switchRow("general.launchMinimized", "Launch minimized",
                   "Start in the tray without showing the companion", g.launchMinimized),
         switchRow("general.soundEnabled", "Sound", "", g.soundEnabled),
         switchRow("general.companionVisible", "Show companion", "Hide it without quitting",
                   g.companionVisible),
         switchRow("general.hideDuringFullscreen", "Hide during full-screen apps",
                   "Step aside while a game, video or slides fill the screen",
                   g.hideDuringFullscreen),
         switchRow("general.checkForUpdates", "Check for updates",
                   "Ask the project's site whether a newer version is out", g.checkForUpdates)}};
}

Block character(const settings::CharacterSettings& c) {
    // Each slider spec gives the lowest value, the highest, the step and the format. Size, for
    // one, runs from 0.5 to 3 in steps of 0.1; the setting is a plain factor, and the percentage
    // is a matter of display.
    return {"Character",
            {sliderRow("character.scale", "Size", "", c.scale, {0.5, 3, 0.1, ValueFormat::Percent}),
             sliderRow("character.speedMultiplier", "Movement speed", "", c.speedMultiplier,
                       {0.25, 4, 0.25, ValueFormat::Percent}),
             sliderRow("character.animationSpeed", "Animation speed", "", c.animationSpeed,
                       {0.25, 4, 0.25, ValueFormat::Percent}),
             switchRow("character.autonomousBehavior", "Autonomous behavior",
                       "Wander and act on its own", c.autonomousBehavior)}};
}

Block display(const settings::DisplaySettings& d, const std::vector<DisplayChoice>& displays) {
    std::vector<ChoiceEntry> screens;
    for (const DisplayChoice& screen : displays) {
        // The primary mark goes into the label alone; the value stays the bare id, which is what
        // the saved setting is compared with.
        screens.push_back({screen.id, screen.primary ? screen.name + " (primary)" : screen.name});
    }
    // Starts from the first display, or from an empty string when none are known, since front()
    // may not be called on an empty list.
    std::string shown = screens.empty() ? std::string() : screens.front().value;
    // The saved display may be unplugged. With displays "A" and "B", a saved "B" is shown, while a
    // saved "C" leaves "A" showing; the setting itself is not rewritten.
    if (d.specificDisplayId &&
        std::any_of(screens.begin(), screens.end(),
                    [&](const ChoiceEntry& e) { return e.value == *d.specificDisplayId; })) {
        shown = *d.specificDisplayId;
    }
    // `shown` has to be settled before this line, because the list it is looked up in is moved
    // into the row.
    Row specific = choiceRow("display.specificDisplayId", "Display", "", shown, std::move(screens));
    // The row is built in every mode and merely hidden in the others.
    specific.visible = d.mode == "specific";
    return {
        "Companion location",
        {choiceRow("display.mode", "Where it lives", "", d.mode,
                   {{"follow-me", "Follow me"},
                    {"roam", "Roam across all displays"},
                    {"primary", "Primary display"},
                    {"specific", "A specific display"}}),
         std::move(specific),
         switchRow("display.allowMonitorTransitions", "Allow display switching", "",
                   d.allowMonitorTransitions),
         switchRow("display.remindersOnActiveMonitor", "Show reminders on the active display", "",
                   d.remindersOnActiveMonitor),
         switchRow("display.rememberPosition", "Remember last position", "", d.rememberPosition)}};
}

// The two restricted modes are tested by name; "always" and any value not known here get the
// wandering text.
std::string movingAboutHint(const std::string& roamMode) {
    if (roamMode == "reminders-only") {
        return "Stays hidden, peeks around a screen edge, steps into that corner with a "
               "reminder, then runs away.";
    }
    if (roamMode == "never") {
        return "Never moves by itself. You can still drag it anywhere.";
    }
    return "Wanders around your screen on its own.";
}

Block behavior(const settings::BehaviorSettings& b) {
    // In this mode the companion is hidden except for reminders, so the four rows about visits and
    // stepping out have no use and are hidden together.
    const bool remindersOnly = b.roamMode == "reminders-only";
    Row stepOut =
        switchRow("behavior.stepOutEnabled", "Step off-screen periodically",
                  "Walk off the screen edge between visits instead of staying visible all the time",
                  b.stepOutEnabled);
    stepOut.visible = !remindersOnly;
    Row visit = sliderRow("behavior.visitMinutes", "Stay on screen",
                          "How long each visit lasts before stepping away", b.visitMinutes,
                          {1, 30, 1, ValueFormat::Minutes});
    // A visit has a length only if stepping out is on, so this row needs both conditions. With
    // roamMode "never" and stepping out off, it is hidden while the step-out switch, the time
    // off-screen and the quick break remain.
    visit.visible = !remindersOnly && b.stepOutEnabled;
    // Stays visible with periodic stepping out switched off, because the quick break uses the same
    // duration; the hint then says so.
    Row away = sliderRow("behavior.awayMinutes", "Time off-screen",
                         b.stepOutEnabled ? "How long to stay hidden between visits"
                                          : "Duration used when you send it off-screen manually",
                         b.awayMinutes, {1, 120, 1, ValueFormat::Minutes});
    away.visible = !remindersOnly;
    // The hint repeats the setting of the row above: an awayMinutes of 15 reads "for 15 min". It
    // goes stale unless the block is rebuilt when that slider moves.
    Row quickBreak =
        buttonRow("behavior.quickBreak", "Quick break",
                  "Send Tiko Mer off-screen for " + minutes(b.awayMinutes) + " (or bring it back)",
                  {{"Step out / Come back", ButtonTone::Normal, true, RowAction::StepOut}});
    quickBreak.visible = !remindersOnly;
    return {"Behavior",
            {choiceRow("behavior.roamMode", "Moving about", movingAboutHint(b.roamMode), b.roamMode,
                       {{"always", "Roam freely"},
                        {"reminders-only", "Only when reminding me"},
                        {"never", "Stay put"}}),
             switchRow("behavior.sleepWhenIdle", "Sleep when idle", "", b.sleepWhenIdle),
             switchRow("behavior.mouseReactions", "React to the mouse", "", b.mouseReactions),
             switchRow("behavior.cursorTracking", "Look at the cursor", "", b.cursorTracking),
             choiceRow("behavior.intensity", "Activity",
                       "How often it acts on its own. Adaptive uses irregular pose chances.",
                       b.intensity,
                       {{"low", "Low"},
                        {"normal", "Normal"},
                        {"active", "Active"},
                        {"adaptive", "Adaptive"}}),
             std::move(stepOut), std::move(visit), std::move(away), std::move(quickBreak)}};
}

Block duo(const settings::DuoSettings& d, const std::string& characterId,
          const std::vector<AvatarChoice>& avatars) {
    // The first entry, with an empty value, stands for having no partner. It is there even without
    // other avatars, and the code below counts on it being first.
    std::vector<ChoiceEntry> partners{{"", "Select a partner"}};
    for (const AvatarChoice& avatar : avatars) {
        // The main character cannot visit itself, so it is left out of the list.
        if (avatar.id != characterId) {
            partners.push_back({avatar.id, avatar.name});
        }
    }
    // More than one, because the placeholder counts as an entry. This and the next flag are taken
    // before the list is moved into its row.
    const bool hasOthers = partners.size() > 1;
    // False when no partner is saved, when the saved one is no longer installed, and when it has
    // since become the main character. The search skips the placeholder, so a saved empty id does
    // not pass for a partner. The row shows the placeholder in all these cases.
    const bool partnerOffered =
        d.partnerCharacterId &&
        std::any_of(partners.begin() + 1, partners.end(),
                    [&](const ChoiceEntry& e) { return e.value == *d.partnerCharacterId; });
    // An invitation needs the mode on, at least one kind of activity and a partner from the list.
    // Chat alone with a listed partner is enough; with all three activities off the button is
    // disabled whoever is chosen.
    const bool canInvite =
        d.enabled && (d.allowChat || d.allowTeasing || d.allowFlyTogether) && partnerOffered;
    // Switching the mode off hides none of these rows, so a partner and times can be set up
    // beforehand; it does disable the invite button.
    return {
        "Duo Mode (Optional)",
        {switchRow("duo.enabled", "Enable Duo Companion Mode",
                   "A second character periodically drops by for a short playful visit", d.enabled),
         choiceRow("duo.partnerCharacterId", "Partner avatar",
                   hasOthers ? "Who visits your main companion"
                             : "Install or import another avatar to use Duo Mode",
                   partnerOffered ? *d.partnerCharacterId : std::string(), std::move(partners)),
         sliderRow("duo.intervalMinutes", "Visit interval", "How often your partner drops by",
                   d.intervalMinutes, {2, 120, 1, ValueFormat::Minutes}),
         sliderRow("duo.durationSeconds", "Visit duration", "How long each duo interaction lasts",
                   d.durationSeconds, {10, 90, 5, ValueFormat::Seconds}),
         switchRow("duo.allowChat", "Friendly chats & hangouts",
                   "Include casual chats, coffee breaks, and cozy hangouts", d.allowChat),
         switchRow("duo.allowTeasing", "Playful teasing & banter",
                   "Include cheeky teasing skits alongside friendly chats", d.allowTeasing),
         switchRow("duo.allowFlyTogether", "Fly / roam together",
                   "Allow flying together when at least one character has a fly pose",
                   d.allowFlyTogether),
         buttonRow("duo.testVisit", "Test visit", "Trigger an immediate duo visit on the desktop",
                   {{"Invite partner now", ButtonTone::Normal, canInvite, RowAction::InviteDuo}})}};
}

// Resetting takes two presses. The first button merely begins it; once `confirmingReset` is set,
// the block comes back with the dangerous button and a way out. That flag comes from the page's
// facts and not from the settings.
Block advanced(const settings::AdvancedSettings& a, bool confirmingReset) {
    std::vector<RowButton> reset;
    if (confirmingReset) {
        reset = {{"Reset everything", ButtonTone::Danger, true, RowAction::ConfirmReset},
                 {"Cancel", ButtonTone::Normal, true, RowAction::CancelReset}};
    } else {
        reset = {{"Reset…", ButtonTone::Normal, true, RowAction::BeginReset}};
    }
    // Frame rates go from 15 to 120 in steps of 15, so 60 is a stop on the slider and 50 is not.
    return {"Advanced",
            {switchRow("advanced.debugMode", "Debug mode", "Draw the hitbox and log verbosely",
                       a.debugMode),
             sliderRow("advanced.maxFps", "Frame rate limit", "Lower uses less battery", a.maxFps,
                       {15, 120, 15, ValueFormat::Fps}),
             buttonRow("advanced.reset", "Reset settings", "Put everything back to its default",
                       std::move(reset)),
             // Without a tray (none on this desktop, or its panel crashed) this is the only
             // way to end the program short of killing it.
             buttonRow("advanced.quit", "Quit",
                       "Close the companion and its settings; start it again from your "
                       "applications menu",
                       {{"Quit Tiko Mer", ButtonTone::Normal, true, RowAction::Quit}})}};
}

} // namespace

// The blocks come back in the order they are shown and own copies of their texts and values, so
// they do not follow later changes to `settings` or `facts`.
std::vector<Block> sectionBlocks(SectionId section, const settings::AppSettings& settings,
                                 const PageFacts& facts) {
    switch (section) {
    case SectionId::General:
        return {general(settings.general)};
    case SectionId::Character:
        return {character(settings.character)};
    case SectionId::Display:
        return {display(settings.display, facts.displays)};
    case SectionId::Behavior:
        // Duo shares the behavior section but also needs the current character's id, from another
        // group, to keep it out of the partner list.
        return {behavior(settings.behavior),
                duo(settings.duo, settings.character.characterId, facts.avatars)};
    case SectionId::Advanced:
        return {advanced(settings.advanced, facts.confirmingReset)};
    // These sections get no blocks from here, so the caller must take an empty list as a normal
    // answer. They are named instead of covered by a default, which lets a compiler warn when a
    // new section is not handled.
    case SectionId::Reminders:
    case SectionId::Alarms:
    case SectionId::Ai:
        break;
    }
    return {};
}

} // namespace tiko::ui::settings_page
