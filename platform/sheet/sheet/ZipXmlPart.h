#pragma once

#include <QString>
#include <QXmlStreamReader>

namespace sheet {

// One XML part of a zip archive read as it is inflated: the XML reader is fed a chunk
// at a time, so a sheet of any size is parsed in flat memory.
class ZipXmlPart {
public:
    // `zip` is minizip's unzFile; the part stays current in it until destruction, so
    // only one part of an archive is open at a time.
    ZipXmlPart(void* zip, const QString& name);
    ~ZipXmlPart();
    ZipXmlPart(const ZipXmlPart&) = delete;
    ZipXmlPart& operator=(const ZipXmlPart&) = delete;

    bool isOpen() const { return m_open; }
    // Stops on StartElement, EndElement, Characters, EndDocument or Invalid.
    QXmlStreamReader::TokenType readNext();
    // The text inside the current element and its children, up to its end element.
    QString readText();
    // Moves to the next start element named `name`; false at the end of the part.
    bool readToStart(QStringView name);
    bool hasError() const { return m_xml.hasError() || m_zipError; }
    QXmlStreamReader& xml() { return m_xml; }

private:
    void feed();

    void* m_zip = nullptr;
    QXmlStreamReader m_xml;
    bool m_open = false;
    bool m_eof = false;
    bool m_zipError = false;
};

} // namespace sheet
