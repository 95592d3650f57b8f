#pragma once

#include <QLabel>

namespace ui {

// A picture (a pixmap shown as is, or scaled to fill when stretched).
class Image : public QLabel {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TImage")
public:
    explicit Image(QWidget* parent, const QString& name = {});
};

} // namespace ui
