#pragma once

#include <string>
#include <string_view>

namespace tiko::ui::schedule_editors {

// How much room the speech bubble has. It wraps its text at 212 px in a 13 px font and cuts it
// after three lines with "…". Measured there, ordinary sentences fill three lines at about 90
// characters, sentences in capitals at about 74, and text of the widest letters ("W", "m") or
// of ideographs, which take two narrow letters' room each, at 48. A message is therefore kept to
// 60 narrow characters, a wide one (ideographs, emoji) counting as two: whatever is typed then
// shows whole but for runs of the very widest letters. A name is kept to 40, so that an alarm's
// lines built around its name ("{name} in 30 minutes.") fit as well.
inline constexpr int kMessageRoom = 60;
inline constexpr int kNameRoom = 40;

// The room a UTF-8 text takes, in narrow characters; malformed bytes count as one each.
int textRoom(std::string_view utf8);

// Whether a limited text may become `next`: when it fits, or when it is shorter than
// `current`, so that a text stored longer before there was a limit can be cut down step by step.
bool acceptable(std::string_view next, std::string_view current, int limit);

// Whether a text may be saved: it fits, or it is still what was stored (a text stored longer,
// before there was a limit, may be written back as it is).
bool savableText(std::string_view text, std::string_view stored, int limit);

// "42 / 60".
std::string roomCounter(std::string_view text, int limit);

// Nothing but white space, as the schedules trim it (the Unicode spaces included).
bool isBlank(std::string_view text);

} // namespace tiko::ui::schedule_editors
