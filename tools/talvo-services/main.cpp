// talvo-services: the module's web-service catalogue for integrators.
#include "ServicesTool.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // run() turns soap::SoapError into a message itself; other standard exceptions end here with
    // exit code 1 instead of terminating the program.
    try {
        return ServicesTool(out, err).run(application.arguments().mid(1));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "talvo-services: %s\n", error.what());
        return 1;
    }
}
