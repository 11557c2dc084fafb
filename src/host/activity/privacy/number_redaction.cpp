#include "number_redaction.h"

#include "base/unicode/text_fold.h"
#include "base/unicode/unicode_text.h"

#include <array>
#include <vector>

namespace tiko::activity {

namespace {

constexpr std::string_view kRedactedNumber = "[redacted-number]";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool isLetterOrDecimal(char c) {
    return isDigit(c) || isUpper(c) || (c >= 'a' && c <= 'z');
}
// A number stands on its own when no letter or digit touches it.
bool startsItem(std::string_view s, std::size_t at) {
    return at == 0 || !isLetterOrDecimal(s[at - 1]);
}
bool endsItem(std::string_view s, std::size_t at) {
    return at >= s.size() || !isLetterOrDecimal(s[at]);
}

std::size_t digitRunEnd(std::string_view s, std::size_t from) {
    while (from < s.size() && isDigit(s[from])) {
        ++from;
    }
    return from;
}

bool passesLuhn(const std::string& digits) {
    int sum = 0;
    bool twice = false;
    for (std::size_t i = digits.size(); i-- > 0;) {
        int d = digits[i] - '0';
        if (twice) {
            d = d * 2 > 9 ? d * 2 - 9 : d * 2;
        }
        sum += d;
        twice = !twice;
    }
    return sum % 10 == 0;
}

// Groups of digits joined by one space or one dash, starting at `at`: where each group ends.
std::vector<std::size_t> digitGroups(std::string_view s, std::size_t at) {
    std::vector<std::size_t> ends;
    std::size_t i = at;
    while (true) {
        const std::size_t end = digitRunEnd(s, i);
        if (end == i || end - i > 19) {
            break;
        }
        ends.push_back(end);
        if (end + 1 < s.size() && (s[end] == ' ' || s[end] == '-') && isDigit(s[end + 1])) {
            i = end + 1;
            continue;
        }
        break;
    }
    // A group glued to letters ("2024abc") is not part of a number.
    while (!ends.empty() && !endsItem(s, ends.back())) {
        ends.pop_back();
    }
    return ends;
}

std::string digitsBetween(std::string_view s, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (isDigit(s[i])) {
            out.push_back(s[i]);
        }
    }
    return out;
}

// End of a security code written right after a card ("123", "CVV 123", "cvc: 1234"), or `at`.
std::size_t securityCodeEnd(std::string_view s, std::size_t at) {
    std::size_t i = at;
    if (i < s.size() && s[i] == ' ') {
        ++i;
    }
    static constexpr std::array<std::string_view, 5> kLabels = {"cvv2", "cvv", "cvc", "csc", "cid"};
    for (const auto label : kLabels) {
        if (text::equalsIgnoringAsciiCase(s.substr(i, label.size()), label)) {
            i += label.size();
            if (i < s.size() && s[i] == ':') {
                ++i;
            }
            if (i < s.size() && s[i] == ' ') {
                ++i;
            }
            break;
        }
    }
    const std::size_t end = digitRunEnd(s, i);
    const std::size_t length = end - i;
    return length >= 3 && length <= 4 && endsItem(s, end) ? end : at;
}

// Length of a payment card number (and its security code) starting at `at`, or 0. Card numbers
// have 13 to 19 digits and start with 2 to 6; a run of groups may hold other numbers before or
// after the card, so every run of whole groups is tried, longest first.
std::size_t cardLength(std::string_view s, std::size_t at) {
    const std::vector<std::size_t> ends = digitGroups(s, at);
    for (std::size_t last = ends.size(); last-- > 0;) {
        const std::string digits = digitsBetween(s, at, ends[last]);
        if (digits.size() >= 13 && digits.size() <= 19 && digits[0] >= '2' && digits[0] <= '6' &&
            passesLuhn(digits)) {
            return securityCodeEnd(s, ends[last]) - at;
        }
    }
    return 0;
}

bool ibanCheckHolds(const std::string& iban) {
    // The first four characters go to the end; letters count as 10..35; the remainder mod 97
    // of that number is 1.
    const std::string moved = iban.substr(4) + iban.substr(0, 4);
    int remainder = 0;
    for (char c : moved) {
        const int value = isDigit(c) ? c - '0' : c - 'A' + 10;
        remainder = (value >= 10 ? remainder * 100 : remainder * 10) + value;
        remainder %= 97;
    }
    return remainder == 1;
}

// Length of an IBAN starting at `at` (two capital letters, two check digits, up to 30 capital
// letters or digits; written whole or in groups of four split by spaces), or 0.
std::size_t ibanLength(std::string_view s, std::size_t at) {
    if (at + 4 > s.size() || !isUpper(s[at]) || !isUpper(s[at + 1]) || !isDigit(s[at + 2]) ||
        !isDigit(s[at + 3])) {
        return 0;
    }
    auto ibanChar = [](char c) { return isDigit(c) || isUpper(c); };
    std::vector<std::size_t> ends;
    std::size_t i = at;
    while (true) {
        std::size_t end = i;
        while (end < s.size() && ibanChar(s[end])) {
            ++end;
        }
        if (!endsItem(s, end)) {
            break;
        }
        ends.push_back(end);
        // Only groups of four may be followed by another group.
        if (end - i == 4 && end + 1 < s.size() && s[end] == ' ' && ibanChar(s[end + 1])) {
            i = end + 1;
            continue;
        }
        break;
    }
    for (std::size_t last = ends.size(); last-- > 0;) {
        std::string iban;
        for (std::size_t k = at; k < ends[last]; ++k) {
            if (s[k] != ' ') {
                iban.push_back(s[k]);
            }
        }
        if (iban.size() >= 15 && iban.size() <= 34 && ibanCheckHolds(iban)) {
            return ends[last] - at;
        }
    }
    return 0;
}

// Area 000, 666 and 900-999, group 00 and serial 0000 are never issued.
bool isIssuableSsn(std::string_view area, std::string_view group, std::string_view serial) {
    return area != "000" && area != "666" && area[0] != '9' && group != "00" && serial != "0000";
}

// Length of a social security number written 123-45-6789 at `at`, or 0.
std::size_t ssnLength(std::string_view s, std::size_t at) {
    if (at + 11 > s.size() || s[at + 3] != '-' || s[at + 6] != '-' ||
        digitRunEnd(s, at) != at + 3 || digitRunEnd(s, at + 4) != at + 6 ||
        digitRunEnd(s, at + 7) != at + 11 || !endsItem(s, at + 11) ||
        (at + 11 < s.size() && s[at + 11] == '-')) {
        return 0;
    }
    return isIssuableSsn(s.substr(at, 3), s.substr(at + 4, 2), s.substr(at + 7, 4)) ? 11 : 0;
}

// After "SSN" (and a colon, "#" or "no."), nine digits, whole or as 123 45 6789.
std::size_t labelledSsnLength(std::string_view s, std::size_t at) {
    const std::string_view rest = s.substr(at);
    if (digitRunEnd(s, at) == at + 9 && endsItem(s, at + 9)) {
        return isIssuableSsn(rest.substr(0, 3), rest.substr(3, 2), rest.substr(5, 4)) ? 9 : 0;
    }
    if (rest.size() >= 11 && rest[3] == ' ' && rest[6] == ' ' && digitRunEnd(s, at) == at + 3 &&
        digitRunEnd(s, at + 4) == at + 6 && digitRunEnd(s, at + 7) == at + 11 &&
        endsItem(s, at + 11)) {
        return isIssuableSsn(rest.substr(0, 3), rest.substr(4, 2), rest.substr(7, 4)) ? 11 : 0;
    }
    return 0;
}

bool followsSsnLabel(std::string_view s, std::size_t at) {
    std::size_t i = at;
    while (i > 0 && (s[i - 1] == ' ' || s[i - 1] == ':' || s[i - 1] == '#' || s[i - 1] == '.')) {
        --i;
    }
    if (i >= 3 && text::asciiLower(s.substr(i - 3, 3)) == "no.") {
        i -= 3;
        while (i > 0 && s[i - 1] == ' ') {
            --i;
        }
    }
    return i >= 3 && text::equalsIgnoringAsciiCase(s.substr(i - 3, 3), "ssn") &&
           (i == 3 || !isLetterOrDecimal(s[i - 4]));
}

std::string redactIdentifyingNumbers(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t length = 0;
        if (startsItem(s, i)) {
            if (isDigit(s[i])) {
                length = cardLength(s, i);
                if (length == 0) {
                    length = ssnLength(s, i);
                }
                if (length == 0 && followsSsnLabel(s, i)) {
                    length = labelledSsnLength(s, i);
                }
            } else if (isUpper(s[i])) {
                length = ibanLength(s, i);
            }
        }
        if (length > 0) {
            out += kRedactedNumber;
            i += length;
        } else {
            out += s[i++];
        }
    }
    return out;
}

// Words for the balance of an account, in text::matchingForm.
constexpr std::array<std::string_view, 14> kBalanceWords = {
    "balance", "kontostand", "solde", "saldo", "guthaben", "kontosaldo", "bakiye",
    "остаток", "баланс",     "残高",  "余额",  "餘額",     "잔액",       "رصيد"};

bool isBalanceWord(const std::string& word) {
    std::string folded = text::matchingForm(word);
    while (!folded.empty() && (folded.back() == ':' || folded.back() == ',' ||
                               folded.back() == '=' || folded.back() == ')')) {
        folded.pop_back();
    }
    for (const auto balance : kBalanceWords) {
        if (folded == balance) {
            return true;
        }
    }
    return false;
}

// Currency symbols and codes that may be written against an amount.
constexpr std::array<std::string_view, 14> kCurrencySigns = {
    "$", "€", "£", "¥", "₹", "₽", "₩", "₺", "₴", "zł", "kr", "r$", "chf", "fr"};

bool isCurrencySign(std::string_view word) {
    const std::string lower = text::toLower(word);
    for (const auto sign : kCurrencySigns) {
        if (lower == sign) {
            return true;
        }
    }
    // ISO 4217 codes are three capital letters.
    return word.size() == 3 && isUpper(word[0]) && isUpper(word[1]) && isUpper(word[2]);
}

// A word shaped like an amount: digits with thousands and decimal separators, perhaps a sign
// and a currency glued on ("-$1,234.56", "1.234,56€"). `hasCents` tells whether it ends in a
// decimal part of two digits and `hasCurrency` whether a currency sign is glued to it.
struct AmountShape {
    bool isAmount = false;
    bool hasCents = false;
    bool hasCurrency = false;
};

AmountShape amountShape(std::string_view word) {
    AmountShape shape;
    std::size_t first = word.find_first_of("0123456789");
    if (first == std::string_view::npos) {
        return shape;
    }
    std::size_t last = word.find_last_of("0123456789");
    for (std::size_t i = first; i <= last; ++i) {
        const char c = word[i];
        if (!isDigit(c) && c != '.' && c != ',' && c != '\'') {
            return shape;
        }
    }
    std::string_view before = word.substr(0, first);
    std::string_view after = word.substr(last + 1);
    while (!before.empty() &&
           (before.front() == '-' || before.front() == '+' || before.front() == '(')) {
        before.remove_prefix(1);
    }
    while (!before.empty() && (before.back() == '-' || before.back() == '+')) {
        before.remove_suffix(1);
    }
    while (!after.empty() && (after.back() == ',' || after.back() == '.' || after.back() == ')' ||
                              after.back() == ';')) {
        after.remove_suffix(1);
    }
    if ((!before.empty() && !isCurrencySign(before)) ||
        (!after.empty() && !isCurrencySign(after))) {
        return shape;
    }
    shape.isAmount = true;
    shape.hasCurrency = !before.empty() || !after.empty();
    const std::string_view number = word.substr(first, last - first + 1);
    shape.hasCents = number.size() >= 4 &&
                     (number[number.size() - 3] == '.' || number[number.size() - 3] == ',');
    return shape;
}

// The amount that starts at word `from`: it may run over several words ("1 234,56 €", as
// French writes thousands). Returns how many words it takes, 0 when none is there. A bare
// whole number ("balance 2024") is not taken: an amount has cents or a currency.
std::size_t amountWords(const std::vector<std::string>& words, std::size_t from) {
    std::size_t end = from;
    bool money = false;
    if (end < words.size() && isCurrencySign(words[end]) && !amountShape(words[end]).isAmount) {
        ++end;
        money = true;
    }
    const std::size_t numberStart = end;
    while (end < words.size()) {
        const AmountShape shape = amountShape(words[end]);
        if (!shape.isAmount) {
            break;
        }
        money = money || shape.hasCents || shape.hasCurrency;
        ++end;
        if (shape.hasCents || shape.hasCurrency) {
            break;
        }
    }
    if (end == numberStart) {
        return 0;
    }
    // A currency written after the number ("1.234,56 EUR") goes with it.
    if (end < words.size() && isCurrencySign(words[end]) && !amountShape(words[end]).isAmount) {
        money = true;
        ++end;
    }
    return money ? end - from : 0;
}

constexpr std::size_t kWordsAfterBalance = 3;

std::string redactBalances(const std::string& text) {
    std::vector<std::string> words = text::splitWhiteSpace(text);
    std::vector<std::string> out;
    out.reserve(words.size());
    for (std::size_t i = 0; i < words.size();) {
        if (!isBalanceWord(words[i])) {
            out.push_back(words[i++]);
            continue;
        }
        out.push_back(words[i++]);
        for (std::size_t k = 0; k < kWordsAfterBalance && i < words.size(); ++k) {
            if (const std::size_t taken = amountWords(words, i)) {
                out.emplace_back(kRedactedNumber);
                i += taken;
                break;
            }
            out.push_back(words[i++]);
        }
    }
    return text::joinWords(out);
}

} // namespace

std::string redactPersonalNumbers(std::string_view text) {
    return redactBalances(redactIdentifyingNumbers(text));
}

} // namespace tiko::activity
