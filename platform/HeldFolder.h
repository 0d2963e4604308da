// A folder held by the descriptor it was opened or made with: what it holds is made, read,
// listed, moved and removed relative to that descriptor, never through its name, so that a link
// or another folder put at its name since is never reached. The one way the program works in a
// folder that others may rearrange (the output folder of a build, the folder its old setup waits
// in).
#pragma once

#include "platform/FileStamp.h"

#include <optional>
#include <string>
#include <vector>

class CHeldFolder {
public:
    CHeldFolder() = default;
    ~CHeldFolder();
    CHeldFolder(const CHeldFolder&) = delete;
    CHeldFolder& operator=(const CHeldFolder&) = delete;

    // Holds the folder PATH (program text) names, links on the way followed: 0 or the errno.
    int Open(const std::string& path);
    // Holds the folder NAME in PARENT, a link at that name never followed: 0 or the errno
    // (ENOTDIR or ELOOP for a link or a file there).
    int OpenIn(const CHeldFolder& parent, const std::string& name);
    // Makes the folder NAME in PARENT with MODE (less the umask) and holds it: 0 or the errno
    // (EEXIST whatever stands there). The folder held is the one made only while no other user
    // could rearrange it between the two steps: one of another owner, or one that is not empty,
    // is refused with EEXIST.
    int MakeIn(const CHeldFolder& parent, const std::string& name, unsigned mode);
    void Close();

    // Whether the folder held belongs to this process's user.
    bool IsOwn() const;
    // Whether NAME in PARENT (a link not followed) is this very folder now.
    bool IsAt(const CHeldFolder& parent, const std::string& name) const;

    // The stamp of what NAME in this folder is, a link not followed: none when nothing stands
    // there; REGULAR and FOLDER (when given) say whether it is a regular file or a folder.
    std::optional<CFileStamp> StampOf(const std::string& name, bool* regular = nullptr,
                                      bool* folder = nullptr) const;
    // Whether NAME in this folder is a regular file or a symbolic link (not followed) of this
    // process's user: one this user made there, whose removal removes nothing of another's.
    bool IsOwnFileOrLink(const std::string& name) const;
    // The names the folder holds, "." and ".." aside; false with the errno when it cannot be
    // listed. A name the program's text cannot hold is left out.
    bool Names(std::vector<std::string>& names, int& error) const;
    // Makes the new file NAME (nothing may stand there) holding BYTES: 0 or the errno.
    int WriteNewFile(const std::string& name, const std::string& bytes) const;
    // Opens the regular file NAME (a link not followed) for reading: the descriptor, or -1 with
    // errno set (EINVAL for anything but a regular file).
    int OpenRegularFile(const std::string& name) const;
    // Reads the regular file NAME (a link not followed): false with the reason, errno set.
    bool ReadFile(const std::string& name, std::string& bytes, std::string& reason) const;
    // Removes the file or link NAME (a folder is not removed): 0 or the errno.
    int RemoveFile(const std::string& name) const;
    // Removes the empty folder NAME: 0 or the errno.
    int RemoveEmptyFolder(const std::string& name) const;
    // Gives the file NAME a second name TO_NAME in TO (a link at NAME is not followed): 0 or the
    // errno.
    int LinkInto(const std::string& name, const CHeldFolder& to, const std::string& toName) const;
    // Moves NAME of this folder to TO_NAME in TO, replacing a file there: 0 or the errno.
    int MoveInto(const std::string& name, const CHeldFolder& to, const std::string& toName) const;

private:
    int m_fd = -1;
};
