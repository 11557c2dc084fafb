/*
 * Carries the "Start with computer" switch from the page to the operating system's registration
 * and back. CommandLaunchAtLogin turns host replies into results. LaunchAtLoginSwitch chains those
 * calls: after a change it asks for the state again and settles with the answer, not with what the
 * user wanted. The replies may come later and the callbacks hold `this`, so the switch and its
 * facility must outlive a request under way.
 */
#include "launch_at_login_switch.h"

#include "ui/shared/page/page_surface.h"

namespace tiko::ui::settings_page {

void CommandLaunchAtLogin::isEnabled(std::function<void(Result<bool>)> done) {
    commands_.invoke(pageCommand("launch_at_login_is_enabled"), HostCommands::Json::object(),
                     [done = std::move(done)](Result<HostCommands::Json> reply) {
                         if (!reply) {
                             done(Result<bool>::failure(reply.error()));
                         } else if (!reply->is_boolean()) {
                             // An answer of another type, such as the string "true", becomes a
                             // failure here instead of being read as a state.
                             done(Result<bool>::failure("the answer is not a boolean"));
                         } else {
                             done(reply->get<bool>());
                         }
                     });
}

void CommandLaunchAtLogin::enable(std::function<void(Status)> done) {
    commands_.invoke(pageCommand("launch_at_login_enable"), HostCommands::Json::object(),
                     [done = std::move(done)](Result<HostCommands::Json> reply) {
                         // What the reply contains is ignored: success says that the command ran,
                         // not that the registration changed, which is why change() reads the
                         // state afterwards.
                         done(reply ? Status() : Status::failure(reply.error()));
                     });
}

void CommandLaunchAtLogin::disable(std::function<void(Status)> done) {
    commands_.invoke(pageCommand("launch_at_login_disable"), HostCommands::Json::object(),
                     [done = std::move(done)](Result<HostCommands::Json> reply) {
                         done(reply ? Status() : Status::failure(reply.error()));
                     });
}

LaunchAtLoginSwitch::LaunchAtLoginSwitch(LaunchAtLoginFacility& facility, PageLogSink& sink)
    : facility_(facility)
    , log_("APP", sink) {}

void LaunchAtLoginSwitch::read(Settle settle) {
    facility_.isEnabled([this, settle = std::move(settle)](Result<bool> state) {
        if (!state) {
            log_.warn("Could not read the autostart state", PageError{"Error", state.error()});
            settle(false);
            return;
        }
        settle(*state);
    });
}

void LaunchAtLoginSwitch::change(bool wanted, Settle settle) {
    // `settle` is copied, not moved, because both the failure path and the nested read below need
    // it.
    auto afterChange = [this, wanted, settle](Status changed) {
        if (!changed) {
            log_.error("Could not change the autostart setting",
                       PageError{"Error", changed.error()});
            readAfterFailure(settle);
            return;
        }
        facility_.isEnabled([this, wanted, settle](Result<bool> state) {
            if (!state) {
                log_.error("Could not change the autostart setting",
                           PageError{"Error", state.error()});
                readAfterFailure(settle);
                return;
            }
            // Being refused without an error is possible: with `wanted` true and a state of false,
            // this warns and settles with false, so the page goes back to off.
            if (*state != wanted) {
                log_.warn(wanted ? "Autostart could not be turned on"
                                 : "Autostart could not be turned off");
            } else {
                log_.info(wanted ? "Autostart turned on" : "Autostart turned off");
            }
            settle(*state);
        });
    };
    if (wanted) {
        facility_.enable(std::move(afterChange));
    } else {
        facility_.disable(std::move(afterChange));
    }
}

// The cause is already logged by the caller, so a second failure here is silent and settles as
// off. Settling even then keeps the page from waiting for an answer.
void LaunchAtLoginSwitch::readAfterFailure(Settle settle) {
    facility_.isEnabled(
        [settle = std::move(settle)](Result<bool> state) { settle(state ? *state : false); });
}

} // namespace tiko::ui::settings_page
