#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A program of the build run as an administrator runs it: its exit status and what
// it wrote.
struct AdminRun {
    int exitCode = -1;
    QString out;
    QString err;

    static AdminRun admin(const QStringList& arguments, const QProcessEnvironment& environment);
    static AdminRun host(const QStringList& arguments, const QProcessEnvironment& environment);
    static AdminRun program(const QString& path, const QStringList& arguments, const QProcessEnvironment& environment);
};
