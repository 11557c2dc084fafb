#pragma once

#include <string>
#include <string_view>

namespace tiko::activity {

// Replaces numbers that identify a person's money or person by "[redacted-number]": payment
// card numbers that pass the Luhn check (plain, or in groups split by spaces or dashes), with a
// security code written after them; IBANs whose check digits hold (mod 97), plain or in groups
// of four; US social security numbers (123-45-6789, or nine digits after "SSN"); and amounts
// written next to a word for an account balance ("Balance: $1,234.56", "Kontostand 1.234,56 €").
// Expects text whose words are separated by single spaces.
std::string redactPersonalNumbers(std::string_view text);

} // namespace tiko::activity
