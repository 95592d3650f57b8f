/*
 * Builds the code rows: lookupButton() makes the button, and build() moves it, the box and the
 * optional name under a new row widget, which then owns them as their Qt parent.
 */
#include "purchasing/common/CodeRow.h"

#include "ui/DBEdit.h"
#include "ui/SpeedButton.h"

#include <QHBoxLayout>

ui::SpeedButton* CodeRow::lookupButton(QWidget* parent, const QString& name)
{
    auto* button = new ui::SpeedButton(parent, name, QStringLiteral("..."));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFixedSize(26, 24);
    return button;
}

QWidget* CodeRow::build(QWidget* parent, ui::DBEdit* box, ui::SpeedButton* button, QWidget* name)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    box->setParent(row);
    button->setParent(row);
    box->setFixedWidth(90);
    layout->addWidget(box);
    layout->addWidget(button);
    // The name takes the spare width; without one, the stretch keeps box and button at the left.
    if (name) {
        name->setParent(row);
        layout->addWidget(name, 1);
    } else {
        layout->addStretch(1);
    }
    return row;
}
