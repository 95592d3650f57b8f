#pragma once

#include <QByteArray>
#include <QString>

// The folder the viewed copies of attachments are written to: one folder per
// process, made under the system's temporary folder with rights for its owner
// only, so another user of the machine can neither read a copy nor plant a link
// where one will be written. Each attachment gets a subfolder named after its
// key, so two attachments with the same file name never share a copy.
//
// A stored name is reduced to its last part (after any '/' or '\'): "..", a
// drive or folders in NOME_ARQUIVO cannot lead a copy out of its subfolder.
// The copies stay while the module is loaded (the program showing one may
// still read it) and go with removeAll(), called when the module is released.
class AttachmentViewFolder {
public:
    // The name the copy of a stored name is written under.
    static QString fileNamePart(const QString& storedName);
    // Where the copy of that attachment goes; creates the folders.
    static QString pathFor(qint64 id, const QString& storedName);
    // Writes the copy, replacing an earlier one of the same attachment, and
    // returns its path; db::Exception naming the path when it cannot be written.
    static QString write(qint64 id, const QString& storedName, const QByteArray& bytes);
    // The process's folder ("" before the first copy).
    static QString root();
    static void removeAll();
};
