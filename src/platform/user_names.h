// Users and groups as the system knows them: the login name of a user, a
// group by its name or number, and whether this program is a member of one.
#pragma once

#include <sys/types.h>

#include <string>

namespace quillmere {

// The user this program runs as.
uid_t this_user();

// The login name of uid, or "" when the system has none.
std::string login_name(uid_t uid);

// The group that text names, by name or by number; false when there is none.
bool group_named(const char* text, gid_t& group);
// The name of a group, or its number when it has none.
std::string group_name(gid_t group);

// Whether this program runs with the group, as its own or one of its others.
bool in_group(gid_t group);

}  // namespace quillmere
