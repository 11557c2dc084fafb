// What the foreground probe reads of another program's window (its executable path and title,
// bytes as the system hands them over) through the privacy filter and the title sanitiser,
// and the Unicode helpers they stand on.

#include "base/unicode/text_fold.h"
#include "fuzz_support.h"
#include "host/activity/privacy/privacy_filter.h"
#include "host/activity/privacy/title_sanitizer.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace tiko;
using namespace tiko::activity;

namespace {

// Fuzz input has no expected output to compare with, so each check relates one helper's result to
// another's, or to its own on a second call.
void checkUnicodeHelpers(const std::string& input) {
    using fuzz::check;
    // Decoding may replace malformed bytes, so the round trips below compare with the re-encoded
    // text and not with the input itself.
    const std::u32string decoded = text::decodeUtf8(input);
    const std::string clean = text::encodeUtf8(decoded);
    check(text::decodeUtf8(clean) == decoded, "decoding the re-encoded text gives it back");
    check(text::codePointCount(input) == decoded.size(), "counting agrees with decoding");
    check(text::utf16ToUtf8(text::utf8ToUtf16(input)) == clean, "UTF-16 round trip");
    const std::string trimmed = text::trimWhiteSpace(input);
    check(text::trimWhiteSpace(trimmed) == trimmed, "trimming twice changes nothing");
    const std::string lower = text::toLower(input);
    check(fuzz::isUtf8(lower), "lower-cased text is UTF-8");
    // The first byte doubles as the limit, 0 to 255, so it can fall on either side of the text's
    // length: "Abc" asks for 65 and must keep 3, while a tab before twenty letters asks for 9 and
    // must keep 9.
    const std::size_t count = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
    check(text::codePointCount(text::firstCodePoints(input, count)) ==
              std::min(count, decoded.size()),
          "firstCodePoints keeps that many");
    const std::string folded = text::matchingForm(input);
    check(fuzz::isUtf8(folded) && text::matchingForm(folded) == folded,
          "the matching form is UTF-8 and folding it again changes nothing");
    for (const std::string& word : text::splitWhiteSpace(input)) {
        check(!word.empty() && text::collapseWhiteSpace(word) == word, "words hold no space");
    }
}

void checkTitle(const std::string& title, std::string_view raw) {
    using fuzz::check;
    check(fuzz::isUtf8(title), "the title is UTF-8", raw);
    check(text::codePointCount(title) <= 120, "at most 120 characters", title);
    check(text::collapseWhiteSpace(title) == title, "single spaces, none at the ends", title);
    check(text::withoutControlCharacters(title) == title, "no control or bidi characters", title);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // FuzzedDataProvider takes the flags from the end of the data and the strings from the front.
    // The order of these calls decides what a saved crash input means, and the title comes last
    // because it takes all that is left.
    const bool shareTitles = in.ConsumeBool();
    const bool ownProcess = in.ConsumeBool();
    const std::string imagePath = in.ConsumeRandomLengthString();
    const std::string blockEntry = in.ConsumeRandomLengthString();
    const std::string title = in.ConsumeRemainingBytesAsString();
    try {
        checkUnicodeHelpers(title);
        checkTitle(activity::sanitizeTitle(title), title);

        const auto window = makeForegroundWindow(imagePath, title, ownProcess);
        // The filter gets one fixed block entry beside one from the input, which may be empty.
        const ActiveWindowResult result =
            applyPrivacyFilter(window, shareTitles, {"keepass", blockEntry});
        if (result.status == WindowStatus::Ok) {
            // An Ok status must imply that there was a window; has_value() comes first so that an
            // empty one is reported, not read.
            fuzz::check(window.has_value() && !window->ownProcess, "own windows are never shown");
            if (result.title) {
                fuzz::check(shareTitles, "titles only when shared");
                // A title that passed the filter must meet the same rules as one straight from
                // sanitizeTitle.
                checkTitle(*result.title, title);
            }
        }
        // The page receives this as JSON text.
        (void)result.toJson().dump();
    } catch (const std::exception& e) {
        fuzz::fail("an exception escaped", e.what());
    }
    return 0;
}
