/*
 * Reads one entry of a zip archive as XML tokens, inflating more only when the parser runs dry.
 * readNext drives it: it asks the XML reader for a token and calls feed whenever the input ends
 * early, and readText and readToStart are loops over it. A failed open or inflate reaches the
 * caller as an Invalid token.
 */
#include "sheet/ZipXmlPart.h"

#include <unzip.h>

namespace sheet {

namespace {

constexpr int kChunk = 64 * 1024;

} // namespace

ZipXmlPart::ZipXmlPart(void* zip, const QString& name)
    : m_zip(zip)
{
    // Part names in the archive are case-sensitive (1).
    m_open = unzLocateFile(m_zip, name.toUtf8().constData(), 1) == UNZ_OK
             && unzOpenCurrentFile(m_zip) == UNZ_OK;
}

ZipXmlPart::~ZipXmlPart()
{
    if (m_open)
        unzCloseCurrentFile(m_zip);
}

void ZipXmlPart::feed()
{
    QByteArray chunk(kChunk, Qt::Uninitialized);
    const int n = unzReadCurrentFile(m_zip, chunk.data(), kChunk);
    if (n < 0)
        m_zipError = true;
    // minizip returns 0 at the end and a negative number on error; both set m_eof, which ends the
    // feeding.
    if (n <= 0) {
        m_eof = true;
        return;
    }
    chunk.truncate(n);
    m_xml.addData(chunk);
}

QXmlStreamReader::TokenType ZipXmlPart::readNext()
{
    if (!m_open || m_zipError)
        return QXmlStreamReader::Invalid;
    for (;;) {
        const auto token = m_xml.readNext();
        // Qt's reader can recover from this error: after addData it resumes where it stopped.
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !m_eof) {
            feed();
            continue;
        }
        switch (token) {
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement:
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::Invalid:
            return token;
        default:
            continue;
        }
    }
}

QString ZipXmlPart::readText()
{
    QString text;
    // Starts at 1 for the element already entered, so nested ends do not stop the loop.
    int depth = 1;
    while (depth > 0) {
        switch (readNext()) {
        case QXmlStreamReader::StartElement: ++depth; break;
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::Characters: text += m_xml.text(); break;
        default: return text;
        }
    }
    return text;
}

bool ZipXmlPart::readToStart(QStringView name)
{
    for (;;) {
        const auto token = readNext();
        if (token == QXmlStreamReader::StartElement && m_xml.name() == name)
            return true;
        if (token == QXmlStreamReader::EndDocument || token == QXmlStreamReader::Invalid)
            return false;
    }
}

} // namespace sheet
