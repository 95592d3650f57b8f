/*
 * Declares a QLabel whose constructor sets parent, name and caption together.
 */
#pragma once

#include <QLabel>

namespace ui {

class Label : public QLabel {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TLabel")
public:
    explicit Label(QWidget* parent, const QString& name = {}, const QString& caption = {});
};

} // namespace ui
