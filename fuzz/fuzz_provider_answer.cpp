// One HTTP answer of an AI provider: the first byte picks the provider and the status, the
// rest is the body. Every answer becomes trimmed reply text or one of the documented error
// codes, and the key can be scrubbed from any error text.

#include "fuzz_support.h"
#include "host/ai/providers/provider_request.h"

#include <algorithm>
#include <array>

using namespace tiko;
using namespace tiko::ai;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static constexpr std::array<int, 8> kStatuses = {200, 200, 200, 401, 403, 429, 500, 302};
    const auto provider = static_cast<AiProviderId>((data[0] & 0x0F) % 7);
    const int status = kStatuses[data[0] >> 5];
    const std::string body = fuzz::bytes(data + 1, size - 1);
    try {
        const auto result = readProviderAnswer(provider, status, body, 256);
        if (const auto* reply = std::get_if<ProviderReply>(&result)) {
            fuzz::check(status >= 200 && status <= 299, "text only from a success");
            fuzz::check(!reply->text.empty() && text::trimWhiteSpace(reply->text) == reply->text,
                        "reply text is trimmed and not empty", reply->text);
            fuzz::check(fuzz::isUtf8(reply->text), "reply text is UTF-8", reply->text);
            if (reply->model) {
                fuzz::check(!reply->model->empty() &&
                                text::trimWhiteSpace(*reply->model) == *reply->model,
                            "the model name is trimmed and not empty", *reply->model);
            }
        } else {
            const auto& error = std::get<ProviderError>(result);
            static const std::array<std::string_view, 4> kCodes = {"unauthorized", "rate_limited",
                                                                   "token_limit", "provider_error"};
            fuzz::check(std::find(kCodes.begin(), kCodes.end(), error.code) != kCodes.end(),
                        "a documented error code", error.code);
            fuzz::check(fuzz::isUtf8(error.message), "the message is UTF-8", error.message);
            // The key may be anything the user pasted, a piece of the answer included.
            const std::string key = body.substr(0, data[0] % 8 + 1);
            const std::string scrubbed = scrubSecret(error.message, key);
            fuzz::check(scrubbed.size() <= error.message.size() * 12 + 12, "scrubbing only masks",
                        scrubbed);
        }
    } catch (const std::exception& e) {
        fuzz::fail("an exception escaped", e.what());
    }
    return 0;
}
