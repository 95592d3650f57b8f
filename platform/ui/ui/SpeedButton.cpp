/*
 * Sets the flat button's look and leads clicks to onClick: a user's click goes through guarded, a
 * direct performClick does not.
 */
#include "ui/SpeedButton.h"

#include "ui/Application.h"
#include "ui/Component.h"

namespace ui {

SpeedButton::SpeedButton(QWidget* parent, const QString& name, const QString& caption) : QToolButton(parent)
{
    registerComponent(this);
    setObjectName(name);
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The getters give read-only references, so font and palette are copied, changed and set back.
    QFont font = this->font();
    font.setBold(true);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    setPalette(palette);
    connect(this, &QToolButton::clicked, this, [this] { guarded([this] { performClick(); }, this); });
}

void SpeedButton::performClick()
{
    // Without a handler the click does nothing.
    if (onClick)
        onClick(this);
}

} // namespace ui
