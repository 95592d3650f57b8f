#pragma once

#include "purchasing/common/FileChooser.h"

#include <QString>
#include <deque>

// The file chooser of the attachment tests: each call takes the next scripted path
// ("" = the user cancelled), so no window of the system opens.
class ScriptedChooser final : public FileChooser {
public:
    std::deque<QString> answers;
    int calls = 0;
    QString chooseFile(QWidget*) override
    {
        ++calls;
        if (answers.empty())
            return {};
        QString next = answers.front();
        answers.pop_front();
        return next;
    }
};
