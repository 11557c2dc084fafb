#include "ai_commands.h"

#include "base/unicode/unicode_text.h"
#include "host/ai/keys/key_store.h"
#include "host/ai/prompt/comment_prompts.h"
#include "host/ai/prompt/comment_reply.h"
#include "host/ai/usage/daily_usage.h"

#include <algorithm>
#include <chrono>

namespace tiko::ai {

namespace {

// Serves both as the name of the argument to read and as the name under which its problems are
// reported.
constexpr const char* kRequestKey = "request";

// Reads the members of the request object the way the command layer reports them:
// "missing field `x`" and "invalid type: ..., expected ...".
class RequestReader {
public:
    // Keeps references only, so the arguments and the object must outlive the reader.
    RequestReader(const host::CommandArgs& args, const Json& object)
        : args_(args)
        , object_(object) {}

    const Json* find(const char* key) const {
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    const Json& require(const char* key) const {
        const Json* v = find(key);
        if (!v) {
            args_.fail(kRequestKey, std::string("missing field `") + key + "`");
        }
        return *v;
    }
    [[noreturn]] void wrong(const Json& v, const char* expected) const {
        args_.fail(kRequestKey,
                   "invalid type: " + host::describeJsonValue(v) + ", expected " + expected);
    }
    std::string string(const char* key) const {
        const Json& v = require(key);
        if (!v.is_string())
            wrong(v, "a string");
        return v.get<std::string>();
    }
    std::optional<std::string> optionalString(const char* key) const {
        const Json* v = find(key);
        if (!v || v->is_null())
            return std::nullopt;
        if (!v->is_string())
            wrong(*v, "a string");
        return v->get<std::string>();
    }
    std::uint32_t u32(const Json& v) const {
        Result<std::uint32_t> n = host::readU32(v);
        if (!n) {
            args_.fail(kRequestKey, n.error());
        }
        return n.value();
    }
    std::optional<std::uint32_t> optionalU32(const char* key) const {
        const Json* v = find(key);
        if (!v || v->is_null())
            return std::nullopt;
        return u32(*v);
    }
    std::optional<bool> optionalBool(const char* key) const {
        const Json* v = find(key);
        if (!v || v->is_null())
            return std::nullopt;
        if (!v->is_boolean())
            wrong(*v, "a boolean");
        return v->get<bool>();
    }
    std::vector<std::string> strings(const Json& v) const {
        if (!v.is_array())
            wrong(v, "a sequence");
        std::vector<std::string> out;
        for (const auto& item : v) {
            if (!item.is_string())
                wrong(item, "a string");
            out.push_back(item.get<std::string>());
        }
        return out;
    }
    [[noreturn]] void fail(const std::string& reason) const { args_.fail(kRequestKey, reason); }

private:
    const host::CommandArgs& args_;
    const Json& object_;
};

// Both members are written in either case; without a tail, "maskedTail" is null and not left out.
Json keyStatusJson(const AiKeyStatus& status) {
    Json j;
    j["hasKey"] = status.hasKey;
    j["maskedTail"] = status.maskedTail ? Json(*status.maskedTail) : Json(nullptr);
    return j;
}

Result<Json> failure(std::string text) {
    return Result<Json>::failure(std::move(text));
}

} // namespace

// Members are read one after the other and the first problem ends the reading, so the order here
// decides which error is reported when several members are bad.
ActivityCommentRequest readActivityCommentRequest(const host::CommandArgs& args) {
    const Json& object = args.object(kRequestKey, "struct ActivityCommentRequest");
    const RequestReader r(args, object);
    ActivityCommentRequest req;
    const std::string provider = r.string("provider");
    if (const auto id = parseProviderId(provider)) {
        req.provider = *id;
    } else {
        // Does not return, so the default provider of the structure never stands in for an unknown
        // name.
        r.fail(unknownProviderReason(provider));
    }
    req.model = r.string("model");
    req.baseUrl = r.string("baseUrl");
    req.maxTokens = r.optionalU32("maxTokens");
    req.maxCallsPerDay = r.optionalU32("maxCallsPerDay");
    req.localDate = r.optionalString("localDate");
    req.enforceDailyLimit = r.optionalBool("enforceDailyLimit");
    req.avatarName = r.string("avatarName");
    const std::string persona = r.string("persona");
    if (const auto p = parsePersona(persona)) {
        req.persona = *p;
    } else {
        r.fail(unknownPersonaReason(persona));
    }
    req.category = r.string("category");
    req.appName = r.string("appName");
    req.sanitizedTitle = r.optionalString("sanitizedTitle");
    req.streakMinutes = r.u32(r.require("streakMinutes"));
    req.timeOfDay = r.string("timeOfDay");
    req.recentMessages = r.strings(r.require("recentMessages"));
    // Unlike "recentMessages", this list may be missing or null, and both leave it empty. Any
    // other value must be an array of strings.
    if (const Json* poses = r.find("availablePoses"); poses && !poses->is_null()) {
        req.availablePoses = r.strings(*poses);
    }
    return req;
}

// For commands that take the provider as an argument of its own, so problems are reported under
// "provider" and not under the request.
AiProviderId readProvider(const host::CommandArgs& args) {
    const std::string text = args.string("provider");
    const auto id = parseProviderId(text);
    if (!id) {
        args.fail("provider", unknownProviderReason(text));
    }
    return *id;
}

// A missing limit gives 1500. A given one is forced into 128 to 8192: 0 becomes 128, 2000 stays
// and 10000 becomes 8192.
std::uint32_t clampMaxTokens(std::optional<std::uint32_t> maxTokens) {
    return maxTokens ? std::clamp<std::uint32_t>(*maxTokens, 128, 8192) : 1500;
}

namespace {

// Without a logger the message is dropped, so callers need no check of their own.
void logAi(const AiCommandContext& context, log::Level level, const std::string& message) {
    if (context.logger) {
        context.logger->log(level, log::target::kAi, message);
    }
}

// Steps from the key to the parsed reply; the caller has dealt with the daily count.
Result<Json> commentFromProvider(const ActivityCommentRequest& request,
                                 const AiCommandContext& context) {
    // The caller lets a missing directory through when the call is not counted or has no cap, so
    // it is caught here before the key store needs it.
    if (!context.appDataDir) {
        return failure("Could not resolve app data directory: " + context.appDataDir.error());
    }
    // `context.protector` is dereferenced without a check and must be set. A key that cannot be
    // read ends the request before anything is sent.
    const auto key =
        KeyStore(context.appDataDir.value(), *context.protector).readKey(request.provider);
    if (!key) {
        return failure(key.error());
    }

    const CommentPrompts prompts = build_comment_prompts(request);
    // The same budget goes into the request and into the call below, so both work with one limit.
    const std::uint32_t budget = clampMaxTokens(request.maxTokens);
    const auto built = build_provider_request(request.provider, request.model, request.baseUrl,
                                              budget, key.value(), prompts.system, prompts.user);
    if (const auto* err = std::get_if<ProviderError>(&built)) {
        return failure(err->toString());
    }
    const auto called =
        call_provider(std::get<ProviderRequest>(built), request.provider, budget, context.network);
    if (const auto* err = std::get_if<ProviderError>(&called)) {
        return failure(err->toString());
    }
    // Refers into `called`, which must stay alive until the result has been filled.
    const ProviderReply& reply = std::get<ProviderReply>(called);
    const ParsedComment parsed =
        parse_comment_reply(reply.text, request.persona, request.availablePoses);

    Json result;
    result["mood"] = std::string(moodName(parsed.mood));
    result["message"] = parsed.message;
    // "model" and "pose" are left out when there is no value, whereas the connection test writes a
    // null model.
    if (reply.model) {
        result["model"] = *reply.model;
    }
    if (parsed.pose) {
        result["pose"] = *parsed.pose;
    }
    return result;
}

} // namespace

Result<Json> generate_activity_comment(const ActivityCommentRequest& request,
                                       const AiCommandContext& context) {
    // A date that is missing or blank gives the key "unknown", and such a call is not counted.
    std::string usageKey = text::trimWhiteSpace(request.localDate.value_or(""));
    if (usageKey.empty()) {
        usageKey = "unknown";
    }
    // Counting is on unless the request turns it off.
    const bool counted = request.enforceDailyLimit.value_or(true) && usageKey != "unknown";
    // A cap of 0, also used when none is given, means that there is no limit. The call is still
    // counted.
    const std::uint32_t cap = request.maxCallsPerDay.value_or(0);

    // The call is counted before it is sent and given back if it fails, so that concurrent
    // requests (another thread, another process) see it while it is in flight.
    bool reserved = false;
    // A cap cannot be checked without the directory that holds the count, so the request is
    // refused. Without a cap it goes on and leaves `reserved` false.
    if (counted && !context.appDataDir && cap > 0) {
        return failure("provider_error: Could not resolve app data directory: " +
                       context.appDataDir.error());
    }
    if (counted && context.appDataDir) {
        using Outcome = DailyUsage::Reservation::Outcome;
        const auto reservation = DailyUsage(context.appDataDir.value()).reserve(usageKey, cap);
        switch (reservation.outcome) {
        case Outcome::Granted:
            reserved = true;
            break;
        // Nothing was reserved and nothing is sent. With 20 calls counted and a cap of 20 the text
        // ends in "(20/20 today)".
        case Outcome::LimitReached:
            return failure("daily_limit: Daily AI call limit reached (" +
                           std::to_string(reservation.countBefore) + "/" + std::to_string(cap) +
                           " today)");
        // Both outcomes mean that no count was taken, so `reserved` stays false. The cap then
        // decides between going on and refusing, and the prefix of the text tells the two refusals
        // apart.
        case Outcome::Unreadable:
        case Outcome::Unrecorded:
            if (cap == 0) {
                // Without a cap the count only informs; the comment goes ahead uncounted.
                logAi(context, log::Level::Warn, "AI call not counted: " + reservation.error);
            } else if (reservation.outcome == Outcome::Unreadable) {
                return failure("provider_error: " + reservation.error);
            } else {
                // Sending uncounted would lift the cap without anyone noticing.
                logAi(context, log::Level::Error,
                      "AI comment not sent, the daily usage cannot be recorded: " +
                          reservation.error);
                return failure("usage_unavailable: " + reservation.error);
            }
            break;
        }
    }

    auto answer = commentFromProvider(request, context);
    // Only a count taken by this call is given back; releasing without a reservation could take
    // away one that belongs to another call. The same key must be used as for reserving. If the
    // release fails, this is only logged and the caller still gets the original failure.
    if (!answer && reserved) {
        if (auto released = DailyUsage(context.appDataDir.value()).release(usageKey); !released) {
            logAi(context, log::Level::Warn, "A failed AI call stays counted: " + released.error());
        }
    }
    return answer;
}

// Failures before the provider request is built, a missing directory or an unreadable key, come
// back as a failed result. From then on a provider error gives a successful result with "ok" set
// to false. The daily usage is not touched.
Result<Json> test_ai_connection(AiProviderId provider, const std::string& model,
                                const std::string& baseUrl, std::optional<std::uint32_t> maxTokens,
                                const AiCommandContext& context) {
    if (!context.appDataDir) {
        return failure("Could not resolve app data directory: " + context.appDataDir.error());
    }
    const auto key = KeyStore(context.appDataDir.value(), *context.protector).readKey(provider);
    if (!key) {
        return failure(key.error());
    }
    const std::uint32_t budget = clampMaxTokens(maxTokens);
    // Started after the key has been read, so the latency covers building the request and the
    // call, but not the key store.
    const auto started = std::chrono::steady_clock::now();
    const auto built = build_provider_request(
        provider, model, baseUrl, budget, key.value(),
        "Reply with ONLY valid JSON: {\"mood\":\"funny\",\"message\":\"Hello from Tiko Mer!\"}",
        "Connection test. Say hello in one short sentence.");

    // Exactly one of the two is set by the branches below, which is why the code further down may
    // use `reply` whenever there is no error.
    std::optional<ProviderError> error;
    std::optional<ProviderReply> reply;
    if (const auto* err = std::get_if<ProviderError>(&built)) {
        error = *err;
    } else {
        auto called =
            call_provider(std::get<ProviderRequest>(built), provider, budget, context.network);
        if (auto* callErr = std::get_if<ProviderError>(&called)) {
            error = *callErr;
        } else {
            reply = std::get<ProviderReply>(called);
        }
    }

    Json result;
    if (error) {
        result["ok"] = false;
    } else {
        result["ok"] = true;
    }
    // Taken before the reply is parsed, so parsing does not add to the latency. The steady clock
    // keeps the difference from going negative when the system time is changed.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    result["latencyMs"] = static_cast<std::uint64_t>(elapsed.count());
    if (error) {
        result["code"] = error->code;
        result["model"] = nullptr;
        result["mood"] = nullptr;
        result["detail"] = error->message;
    } else {
        // Parsed with the Mix persona and an empty pose list. Only mood and message are used, and
        // the message becomes the "detail" that carries the error text in the other branch.
        const ParsedComment parsed = parse_comment_reply(reply->text, AiPersona::Mix, {});
        result["code"] = nullptr;
        result["model"] = reply->model ? Json(*reply->model) : Json(nullptr);
        result["mood"] = std::string(moodName(parsed.mood));
        result["detail"] = parsed.message;
    }
    return result;
}

Result<Json> get_ai_daily_usage(const std::string& localDate, const AiCommandContext& context) {
    if (!context.appDataDir) {
        return failure("Could not resolve app data directory: " + context.appDataDir.error());
    }
    // Trimmed in the same way as for counting, so " 2024-05-01 " finds the count kept under
    // "2024-05-01". The answer carries the trimmed date.
    const std::string date = text::trimWhiteSpace(localDate);
    const auto count = DailyUsage(context.appDataDir.value()).count(date);
    if (!count) {
        return failure(count.error());
    }
    Json result;
    result["date"] = date;
    result["count"] = count.value();
    return result;
}

namespace {

// Shared frame for the key commands: opens the store, runs `op` on it and turns the status or the
// error into the command result. `op` runs before this returns, so its lambdas may capture by
// reference. The store lives only for this call, and `op` must not keep a reference to it.
template <typename Op>
Result<Json> withKeyStore(const AiCommandContext& context, Op op) {
    if (!context.appDataDir) {
        return failure("Could not resolve app data directory: " + context.appDataDir.error());
    }
    KeyStore store(context.appDataDir.value(), *context.protector);
    const Result<AiKeyStatus> status = op(store);
    if (!status) {
        return failure(status.error());
    }
    return keyStatusJson(status.value());
}

} // namespace

Result<Json> save_ai_api_key(AiProviderId provider, const std::string& apiKey,
                             const AiCommandContext& context) {
    // The trimmed copy serves this test only; the key is handed to the store as given, with any
    // white space around it.
    if (text::trimWhiteSpace(apiKey).empty()) {
        return failure("API key cannot be empty");
    }
    return withKeyStore(context, [&](KeyStore& s) { return s.save(provider, apiKey); });
}

Result<Json> get_ai_key_status(AiProviderId provider, const AiCommandContext& context) {
    return withKeyStore(context, [&](KeyStore& s) { return s.status(provider); });
}

// Answers with the key status returned by the store, in the same form as saving and asking for the
// status.
Result<Json> clear_ai_key(AiProviderId provider, const AiCommandContext& context) {
    return withKeyStore(context, [&](KeyStore& s) { return s.clear(provider); });
}

} // namespace tiko::ai
