#pragma once

#include <QString>

// The statements of request attachments, as the database runs them.
class AttachmentSql {
public:
    static QString list();
    static QString modify();
    static QString remove();
    static QString insert();
    static QString content();
};
