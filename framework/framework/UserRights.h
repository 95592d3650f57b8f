#pragma once

namespace framework {

// The current user's missing rights for the current program, read from the
// server on every call (a missing value counts as 0).
struct UserRights {
    bool noInsert = false;
    bool noUpdate = false;
    bool noDelete = false;

    static UserRights read();
    // read(), put into a form's three flags.
    static void readInto(bool& noInsert, bool& noUpdate, bool& noDelete);
};

} // namespace framework
