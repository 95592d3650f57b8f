#pragma once

#include <QPixmap>

// The error window's pictures, drawn here rather than shipped as files: the
// background (479 x 209, a navy band on the left, white where the text sits)
// and the icon above the text (48 x 49).
namespace errorArtwork {

QPixmap background();
QPixmap icon();

} // namespace errorArtwork
