#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::ui::sheets {

// What the user typed into a prompt field: trimmed, and cut to the field's length in
// characters (not bytes), so a pasted essay cannot swamp the prompt.
inline constexpr std::size_t kPromptNameLimit = 40;
inline constexpr std::size_t kPromptNotesLimit = 200;
std::string promptField(std::string_view text, std::size_t limit);

// "{base}" or "{base} ("{name}")".
std::string subjectPhrase(std::string_view base, const std::string& name);

// A heading line followed by "- " bullets, one per line.
std::string bulletSection(std::string_view heading, std::initializer_list<std::string> bullets);
std::string bulletSection(std::string_view heading, const std::vector<std::string>& bullets);

// Sections joined by blank lines.
std::string joinSections(const std::vector<std::string>& sections);

// The bullets both prompts share.
std::string contentSafetySection();
// Character height, baseline, widest pose and margins with their shares and pixel amounts.
std::vector<std::string> cellGeometryBullets(std::string_view baselineNote);
std::string backgroundBullet();

// A number as short as it reads: 0.4, 1, 0.48.
std::string shortNumber(double value);

} // namespace tiko::ui::sheets
