#pragma once

#include <QByteArray>
#include <QString>

namespace sheet {

// The two encodings Brazilian spreadsheets save CSV in.
enum class TextEncoding { Utf8, Windows1252 };

QString decodeText(const QByteArray& bytes, TextEncoding encoding);

} // namespace sheet
