#pragma once

#include <QByteArray>
#include <QString>

// The attachments of purchase requests in talvo_mat.solicitacao_compra_anexos:
// a file goes in whole by one bound insert, and its bytes come back by key.
// The bytes are read only when an attachment is viewed, never with the list.
class AttachmentStore {
public:
    // The largest file accepted when the suite sets none (TAMANHO_MAXIMO_ANEXO,
    // in megabytes, of talvo.config_talvo).
    static constexpr qint64 kDefaultLimitMb = 100;
    static qint64 sizeLimitBytes();

    // Reading a chosen file: held whole in one buffer of its size.
    enum class ReadResult { Ok, Missing, Unreadable, TooLarge };
    static ReadResult readFile(const QString& path, qint64 limitBytes, QByteArray& bytes);

    // One insert of the file under the request: the next key of the sequence,
    // the name without its folder, sent to the supplier, the connected user and
    // the server's date. Returns the new key. Database errors propagate.
    static qint64 insert(double ano, double numero, const QString& fileName, const QByteArray& bytes);

    // The stored bytes; false when the attachment is no longer there.
    static bool content(qint64 id, QByteArray& bytes);
};
