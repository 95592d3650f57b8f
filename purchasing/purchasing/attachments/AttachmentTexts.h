#pragma once

namespace lang {
class LangComponent;
}

// The captions, hints and messages of a request's attachments in Portuguese,
// Spanish and English, added to the request form's language component.
// Grid column titles are strings (COL_...): the view's columns are not
// components the language component can find by name.
class AttachmentTexts {
public:
    static void add(lang::LangComponent& component);
};
