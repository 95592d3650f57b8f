#pragma once

namespace db {

// Types a field or parameter can have. Unknown only for a computed column whose
// query declared nothing: its value keeps the storage class the driver gave.
enum class FieldType {
    Unknown,
    Integer,
    Float,
    Text,
    Memo,      // large text object
    DateTime,
    Blob,      // large binary object
};

} // namespace db
