#pragma once

#include <QChar>
#include <QObject>
#include <functional>

namespace ui {

// Event slots of forms and controls. A slot holds one handler (or none); screens
// assign them, and a derived screen that extends a base handler calls the base
// one first (see Form.h). Every slot is run by the guarded dispatch when Qt's
// event loop triggers it, and directly (exceptions propagating) when code
// performs the action itself.
using NotifyEvent = std::function<void(QObject* sender)>;
// key: Qt key code; setting it to 0 swallows the key.
using KeyEvent = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)>;
// key: the character typed ('\r' Enter, '\x1b' Esc, '\b' Backspace); setting it to
// QChar() swallows it, another character replaces it.
using KeyPressEvent = std::function<void(QObject* sender, QChar& key)>;

} // namespace ui
