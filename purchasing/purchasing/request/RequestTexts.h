#pragma once

namespace lang {
class LangComponent;
}

// The captions and messages of the request detail form in Portuguese, Spanish and
// English. Messages are string constants keyed by name (MSG_...); the rules show
// them through the form's language component, so they follow the active language.
class RequestTexts {
public:
    static void addCaptions(lang::LangComponent& component);
    static void addMessages(lang::LangComponent& component);
};
