#include "joined_check.h"

#include <exception>

namespace tiko::update {

struct JoinedVersionCheck::Flight {
    VersionCheckOptions options;
    std::once_flag once;
    Result<Json> answer = Result<Json>::failure("");
};

JoinedVersionCheck::JoinedVersionCheck(VersionCheckRunner run)
    : run_(std::move(run)) {}

std::function<Result<Json>()> JoinedVersionCheck::join(const VersionCheckOptions& options) {
    std::shared_ptr<Flight> flight;
    {
        std::lock_guard lock(mutex_);
        if (current_ == nullptr) {
            current_ = std::make_shared<Flight>();
            current_->options = options;
        }
        flight = current_;
    }
    return [self = shared_from_this(), flight] {
        // call_once makes the others wait for the first and see the answer it stored.
        std::call_once(flight->once, [&self, &flight] {
            try {
                flight->answer = self->run_(flight->options);
            } catch (const std::exception& e) {
                flight->answer = Result<Json>::failure(e.what());
            }
            self->landed(flight);
        });
        return flight->answer;
    };
}

void JoinedVersionCheck::landed(const std::shared_ptr<Flight>& flight) {
    std::lock_guard lock(mutex_);
    if (current_ == flight) {
        current_.reset();
    }
}

} // namespace tiko::update
