#pragma once

#include <string>
#include <string_view>

namespace tiko::activity {

// Takes the user's name out of a title: home folders become "~" ("/home/alice/notes" is
// "~/notes", "C:\Users\alice\Desktop" is "~\Desktop"; "/Users/Shared" and "C:\Users\Public"
// are nobody's home and stay), and a shell prompt's "alice@laptop:" or "[alice@laptop ~]"
// keeps only the host.
std::string removeUserNames(std::string_view text);

// Redacts passwords handed to command-line tools in a terminal's title: "mysql -pSECRET" and
// its relatives, "sshpass -p SECRET" and "redis-cli -a SECRET". Expects single spaces.
std::string redactCommandLinePasswords(std::string_view text);

// Redacts a PEM private-key block ("-----BEGIN ... PRIVATE KEY-----" up to its END line, or to
// the end of the text when the title was cut before it) as a whole.
std::string redactPrivateKeyBlocks(std::string_view text);

} // namespace tiko::activity
