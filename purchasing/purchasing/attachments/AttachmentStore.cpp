/*
 * Carries an attachment between a file on disk, a byte buffer and its database row. On the way in,
 * the limit from sizeLimitBytes is passed to readFile, and the buffer that it fills is what insert
 * binds. On the way back, content fetches the bytes by the key that insert returned. No state is
 * held between calls.
 */
#include "purchasing/attachments/AttachmentStore.h"

#include "purchasing/attachments/AttachmentSql.h"

#include "db/Field.h"
#include "db/Query.h"
#include "shared/U_TALVO.h"

#include <QFile>
#include <QFileInfo>

qint64 AttachmentStore::sizeLimitBytes()
{
    const QVariant setting = GetConfiguracao(QStringLiteral("TAMANHO_MAXIMO_ANEXO"));
    // Null, zero, negative or non-numeric settings (which convert to 0) fall back to the default.
    // A setting of 20 gives 20 * 1024 * 1024 = 20971520 bytes.
    const qint64 megabytes = setting.isNull() || setting.toLongLong() <= 0 ? kDefaultLimitMb : setting.toLongLong();
    return megabytes * 1024 * 1024;
}

// The buffer is sized from the file once; a file that grows or shrinks while it is
// read is refused rather than stored cut or padded.
AttachmentStore::ReadResult AttachmentStore::readFile(const QString& path, qint64 limitBytes, QByteArray& bytes)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return ReadResult::Missing;
    if (info.size() > limitBytes)
        return ReadResult::TooLarge;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    const qint64 size = file.size();
    // Checked again on the open file, because it may have grown since the first check and this
    // size decides the allocation.
    if (size > limitBytes)
        return ReadResult::TooLarge;
    bytes = QByteArray(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        // A read may return fewer bytes than asked, so the loop continues from done until the
        // buffer is full.
        const qint64 got = file.read(bytes.data() + done, size - done);
        if (got <= 0)
            break;
        done += got;
    }
    char extra;
    // The extra read must return 0: 1 means the file grew, -1 that reading failed.
    if (done != size || file.read(&extra, 1) != 0) {
        bytes.clear();
        return ReadResult::Unreadable;
    }
    return ReadResult::Ok;
}

qint64 AttachmentStore::insert(double ano, double numero, const QString& fileName, const QByteArray& bytes)
{
    const double id = GetProximoSequencial(QStringLiteral("TALVO_MAT.SQ_SOLICITACAO_COMPRA_ANEXOS"));
    const QString usuario = GetUsuarioBanco();
    // Only the server's day is kept, with the time set to midnight.
    const QDateTime today(GetDataHoraServidor().date(), QTime(0, 0));
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(AttachmentSql::insert());
    query.paramByName(QStringLiteral("id_solicitacao_compra_anexos")).setAsFloat(id);
    query.paramByName(QStringLiteral("ano_solicitacao")).setAsFloat(ano);
    query.paramByName(QStringLiteral("numero_solicitacao")).setAsFloat(numero);
    query.paramByName(QStringLiteral("nome_arquivo")).setAsString(fileName);
    query.paramByName(QStringLiteral("anexo")).setAsBlob(bytes);
    query.paramByName(QStringLiteral("usuario")).setAsString(usuario);
    query.paramByName(QStringLiteral("data")).setAsDateTime(today);
    query.execSql();
    return qint64(id);
}

bool AttachmentStore::content(qint64 id, QByteArray& bytes)
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(AttachmentSql::content());
    query.declareField(QStringLiteral("ANEXO"), db::FieldType::Blob);
    query.paramByName(QStringLiteral("id_solicitacao_compra_anexos")).setAsFloat(double(id));
    query.open();
    // With no row, the caller's buffer is left as it was.
    if (query.isEmpty())
        return false;
    // Reading to the end lets the engine free its own copy of the value before
    // the field hands out another.
    query.recordCount();
    bytes = query.fieldByName(QStringLiteral("ANEXO")).value().toByteArray();
    query.close();
    return true;
}
