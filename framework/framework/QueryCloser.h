#pragma once

#include "db/Query.h"

// Closes a lookup's query however its Open ends; a failure while closing must not
// replace the one that ended the call.
struct QueryCloser {
    db::Query& query;
    ~QueryCloser()
    {
        try {
            query.close();
        } catch (...) {
        }
    }
};
