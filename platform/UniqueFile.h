// A new file under a name no other file has, for one writer: made with O_EXCL, so that it is
// never an existing file or a link planted under the name. The one way the program makes a file
// at a name of its own choosing beside others (a staged copy, a temporary file, a secret for
// another program), and the one reader of the names it makes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Creates "<prefix><8 random hex digits><suffix>" (program text) with MODE less the umask and
// opens it for reading and writing: its descriptor (close-on-exec) with the name in `path`, or
// -1 with errno. 0600 keeps a file that is not finished, or that holds a secret, from other
// users; 0666 gives the mode any new file gets.
int CreateUniqueFile(const std::string& prefix, const std::string& suffix, std::string& path, unsigned mode = 0666);

// The prefix of NAME when it has the shape CreateUniqueFile gives a name made with SUFFIX: the
// prefix, the random digits, the suffix. None for any other name.
std::optional<std::string> UniqueFilePrefix(std::string_view name, std::string_view suffix);
