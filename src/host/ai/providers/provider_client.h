#pragma once

#include "host/ai/providers/provider_request.h"

#include <chrono>
#include <string>
#include <vector>

namespace tiko::ai {

struct ProviderCallOptions {
    std::chrono::milliseconds timeout{25000};
    std::vector<std::string> extraCaCertificatesPem; // tests only
};

// Sends the request once and reads the answer. Blocks the calling thread (see
// sendHttpRequest); meant for the host's background tasks. No error text repeats the key.
ProviderResult<ProviderReply> call_provider(const ProviderRequest& request, AiProviderId provider,
                                            std::uint32_t maxTokens,
                                            const ProviderCallOptions& options = {});

} // namespace tiko::ai
