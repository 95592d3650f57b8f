/*
 * Builds soap values in one expression: object() starts a builder, with() sets a member and hands
 * the same builder on, and value() moves the finished object out. with() and value() accept
 * rvalues only, and with() returns a reference, so a chain has to end within the full expression
 * that began it.
 */
#pragma once

#include "Catalogue.h"

#include "soap/Value.h"

#include <utility>
#include <vector>

// Short ways to build the values of the tests: objects of the catalogue's
// classes with their members assigned, and arrays.
class ObjectBuilder {
public:
    ObjectBuilder(const char* unit, const char* className)
        : m_object(Catalogue::create(QString::fromLatin1(unit), QString::fromLatin1(className)))
    {
    }

    ObjectBuilder&& with(const char* member, soap::Value value) &&
    {
        m_object->set(QString::fromLatin1(member), std::move(value));
        return std::move(*this);
    }

    soap::Value value() && { return soap::Value(std::move(m_object)); }

private:
    std::unique_ptr<soap::RemotableObject> m_object;
};

inline ObjectBuilder object(const char* unit, const char* className)
{
    return ObjectBuilder(unit, className);
}

template <typename... Values>
soap::Value arrayOf(Values&&... values)
{
    // Pushed one by one in argument order, since a braced list would copy each value; no arguments
    // give an empty array.
    std::vector<soap::Value> items;
    (items.push_back(std::forward<Values>(values)), ...);
    return soap::Value::array(std::move(items));
}

template <typename... Values>
std::vector<soap::Value> valuesOf(Values&&... values)
{
    std::vector<soap::Value> items;
    (items.push_back(std::forward<Values>(values)), ...);
    return items;
}
