#pragma once

#include <string>
#include <string_view>

namespace tiko::text {

// The form in which texts are compared when one should be found inside another whatever the
// way it is written: compatibility forms become what they stand for (full-width "Ｉ" and
// mathematical bold "𝐈" are "i", "ﬁ" is "fi"), letters are case-folded, accents and other
// combining marks are dropped ("Incógnito" is "incognito"), and zero-width, bidi and control
// characters disappear, so that "Incog\u200Bnito" is "incognito". Every run of white space
// becomes one ASCII space, with none at either end. It is a key for matching only, never text to
// show: it drops more than Unicode NFKC does, which can only make a marker match more often.
std::string matchingForm(std::string_view text);

// The text without the characters that carry no letter but can change how it reads or what a
// terminal does with it: C0 and C1 controls other than white space (ESC, BEL, ...), the bidi
// marks, embeddings, overrides and isolates (so "gpj.exe" cannot read "exe.jpg"), and the
// invisible zero-width space, word joiner, byte-order mark, soft hyphen and Mongolian vowel
// separator. A terminal's escape sequence ("\033[31m", "\033]0;title\007") goes whole, not
// just its ESC. The zero-width joiner and non-joiner stay where they join something (emoji, Indic
// and Persian script) and go between two ASCII characters, where they only hide a word.
std::string withoutControlCharacters(std::string_view text);

} // namespace tiko::text
